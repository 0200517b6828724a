#include "stream_fixture.h"

#include "platform/streaming/datafile.h"
#include "platform/streaming/textform.h"
#include "platform/streaming/textform_parser.h"
#include "tiny_form.form.h"

namespace velmora::streaming_test {
namespace {

// The build compiled tiny_form.form into the stream its accessor hands out: the same bytes the
// parser gives, and its text form is the form file again.
TEST_F(StreamTest, BuildLinksTheCompiledFormStream) {
  const std::string FormText =
      ReadFileBytes(std::string(VELMORA_FIXTURES) + "/../streaming/tiny_form.form");
  const std::span<const std::uint8_t> Linked = FormResource_TTinyForm();
  const std::string Stream(Linked.begin(), Linked.end());
  EXPECT_EQ(Stream, ParseTextForm(FormText).Stream);
  EXPECT_EQ(Stream.substr(0, 4), "TPF0");
  EXPECT_EQ(DataFileToText(TextToDataFile(FormText)), FormText);
}

} // namespace
} // namespace velmora::streaming_test

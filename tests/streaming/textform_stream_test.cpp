// The text form written as the stream is read, against the text gathered whole.

#include "stream_fixture.h"

#include "platform/core/exceptions.h"
#include "platform/streaming/textform.h"

#include <sstream>

namespace velmora::streaming_test {
namespace {

// A record whose values need more text than one piece the writer hands on: a list, a set and
// a collection with an item, each long.
std::string LongFile() {
  std::string List, Set, Items;
  for (int I = 0; I < 20000; ++I) {
    List += Hex("06") + Short("line " + std::to_string(I));
    Set += Short("e" + std::to_string(I));
    Items += Hex("02") + std::string(1, char(I % 100)) + Hex("01") + Short("N") + Hex("02 07") +
             Hex("00");
  }
  return DataFile("X", Short("TThing") + Short("T") + Short("Lines") + Hex("01") + List +
                           Hex("00") + Short("Set") + Hex("0B") + Set + Hex("00") + Short("Items") +
                           Hex("0E") + Items + Hex("00") + Hex("00 00"));
}

TEST_F(StreamTest, TextWrittenAsReadEqualsTheTextGatheredWhole) {
  const std::string File = LongFile();
  std::ostringstream Out;
  WriteDataFileText(File, Out);
  ASSERT_GT(Out.str().size(), 200000u);
  EXPECT_EQ(Out.str(), DataFileToText(File));
}

TEST_F(StreamTest, ADamagedFileWritesNoTextBeforeItsError) {
  const std::string File = LongFile();
  std::ostringstream Out;
  EXPECT_THROW(WriteDataFileText(File.substr(0, File.size() - 10), Out), EReadError);
  EXPECT_EQ(Out.str(), "");
}

} // namespace
} // namespace velmora::streaming_test

// Holds the text form to its promise, from both sides. Arbitrary text: what parses is a stream
// the dump shows, and the dump parses back to the very same bytes. Arbitrary data files: what
// the dump shows, when it parses, dumps again as the same text.

#include "platform/core/exceptions.h"
#include "platform/streaming/textform.h"
#include "platform/streaming/textform_parser.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace velmora;

namespace {

void FromText(std::string_view Text) {
  std::string Bytes;
  try {
    Bytes = TextToDataFile(Text);
  } catch (const ETextFormError&) {
    return;
  }
  // Anything escaping from here is a fault, and the fuzzer reports it as one.
  if (TextToDataFile(DataFileToText(Bytes)) != Bytes)
    std::abort();
}

void FromDataFile(std::string_view Bytes) {
  std::string Text;
  try {
    Text = DataFileToText(Bytes);
  } catch (const EReadError&) {
    return;
  }
  std::string Parsed;
  try {
    // A file from elsewhere may hold names the text form cannot write.
    Parsed = TextToDataFile(Text);
  } catch (const ETextFormError&) {
    return;
  }
  if (DataFileToText(Parsed) != Text)
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string_view Input(reinterpret_cast<const char*>(Data), Size);
  if (Input.starts_with('\xFF'))
    FromDataFile(Input);
  else
    FromText(Input);
  return 0;
}

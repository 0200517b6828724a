// Parses arbitrary text as a text form. What parses must be a stream the dump shows, and the
// dump must parse back to the very same bytes: the text form loses nothing of what it can say.

#include "platform/core/exceptions.h"
#include "platform/streaming/textform.h"
#include "platform/streaming/textform_parser.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
  std::string Bytes;
  try {
    Bytes = TextToDataFile(Text);
  } catch (const ETextFormError&) {
    return 0;
  }
  // Anything else escaping from here is a fault, and the fuzzer reports it as one.
  if (TextToDataFile(DataFileToText(Bytes)) != Bytes)
    std::abort();
  return 0;
}

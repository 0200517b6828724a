// Reads arbitrary bytes as a data file into a fresh cabinet, shows them in the text form, and
// writes back what was read; the same bytes read with their texts decoded ahead must come out
// the same, failure for failure. The classes are the streaming tests' own: shaped like the library's,
// with a gadget that publishes every kind of property.

#include "platform/core/exceptions.h"
#include "platform/streaming/bytestream.h"
#include "platform/streaming/datafile.h"
#include "platform/streaming/decoded_texts.h"
#include "platform/streaming/reader.h"
#include "platform/streaming/textform.h"
#include "tests/streaming/stream_test_classes.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace velmora;
using namespace velmora::streaming_test;

namespace {

// A module that lives through the run, so that global references can resolve into it.
TCabinet* MakeShelf() {
  auto* Shelf = new TCabinet(nullptr);
  Shelf->SetName("Shelf");
  (new TBook(Shelf))->SetName("B1");
  (new TGadget(Shelf))->SetName("G1");
  return Shelf;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitializeStreamTestClasses();
  static TCabinet* const Shelf = MakeShelf();
  (void)Shelf;
  return 0;
}

// Reads Bytes into a fresh cabinet, every property error passed over, and tells what came of
// it: the bytes written back, or the error that ended the read. The cabinet is freed again, so
// that the next read finds its stored name free.
std::string ReadAndWriteBack(std::string_view Bytes, TDecodedTexts* Texts) {
  TOwned<TCabinet> Root = Make<TCabinet>();
  TMemorySource Source(Bytes);
  TStreamReader Reader(Source, Texts);
  Reader.SetOnError([](TReader&, const std::string&, bool& Handled) { Handled = true; });
  std::string Outcome;
  try {
    Reader.ReadResource(Root.get());
  } catch (const Exception& E) {
    Outcome = "read failed: " + E.Message() + "\n";
  }
  try {
    const std::string Written = WriteDataBytes(Root.get());
    TOwned<TCabinet> Copy = Make<TCabinet>();
    ReadDataBytes(Written, Copy.get());
    return Outcome + Written;
  } catch (const Exception& E) {
    return Outcome + "write failed: " + E.Message();
  }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string_view Bytes(reinterpret_cast<const char*>(Data), Size);
  ReadWarnings().clear();
  try {
    DataFileToText(Bytes);
  } catch (const Exception&) {
  }
  const std::string Plain = ReadAndWriteBack(Bytes, nullptr);
  TDecodedTexts Texts(Bytes);
  if (ReadAndWriteBack(Bytes, &Texts) != Plain)
    std::abort();
  return 0;
}

// Reads arbitrary bytes as a data file into a fresh cabinet, shows them in the text form, and
// writes back what was read. The classes are the streaming tests' own: shaped like the library's,
// with a gadget that publishes every kind of property.

#include "platform/core/exceptions.h"
#include "platform/streaming/bytestream.h"
#include "platform/streaming/datafile.h"
#include "platform/streaming/reader.h"
#include "platform/streaming/textform.h"
#include "tests/streaming/stream_test_classes.h"

#include <cstdint>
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string_view Bytes(reinterpret_cast<const char*>(Data), Size);
  ReadWarnings().clear();
  try {
    DataFileToText(Bytes);
  } catch (const Exception&) {
  }
  TOwned<TCabinet> Root = Make<TCabinet>();
  TMemorySource Source(Bytes);
  TStreamReader Reader(Source);
  Reader.SetOnError([](TReader&, const std::string&, bool& Handled) { Handled = true; });
  try {
    Reader.ReadResource(Root.get());
  } catch (const Exception&) {
  }
  try {
    TOwned<TCabinet> Copy = Make<TCabinet>();
    ReadDataBytes(WriteDataBytes(Root.get()), Copy.get());
  } catch (const Exception&) {
  }
  return 0;
}

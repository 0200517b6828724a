// Reads arbitrary bytes as a data file into a fresh object of the library, as the start-up
// reads its files, shows them in the text form, and writes back what was read; the same bytes
// read with their texts decoded ahead must come out the same, failure for failure. The classes
// are the program's own, registered by the units' start-up, so that what is fuzzed is what the
// program reads.

#include "library/Velmora1.h"
#include "platform/core/desktop.h"
#include "platform/core/exceptions.h"
#include "platform/streaming/bytestream.h"
#include "platform/streaming/datafile.h"
#include "platform/streaming/decoded_texts.h"
#include "platform/streaming/reader.h"
#include "platform/streaming/textform.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace velmora;

namespace {

// Takes the read's warning boxes and beeps; cleared after every input.
TRecordingDesktop Recorder;

// A library that lives through the run, so that the references of a lending file can resolve
// into its cabinet and its visitor list: "Shelf.B1" and "Visitors.V1".
void MakeLibrary() {
  LibraryRoot = new TVelmora(nullptr);
  LibraryRoot->VisitorList()->SetName("Visitors");
  auto* Shelf = new TCabinet(LibraryRoot->StackRoom());
  Shelf->SetName("Shelf");
  Shelf->SetCabinetName("Shelf");
  (new TBook(Shelf))->SetName("B1");
  (new TVisitor(LibraryRoot->VisitorList()))->SetName("V1");
}

// The class of the stream's root record, as far as the bytes tell it.
std::string_view RootClassName(std::string_view Bytes) {
  const std::size_t Signature = Bytes.find("TPF0");
  if (Signature == std::string_view::npos || Signature + 4 >= Bytes.size())
    return {};
  const std::size_t Length = static_cast<unsigned char>(Bytes[Signature + 4]);
  return Bytes.substr(Signature + 5, Length);
}

// A fresh object of the class the start-up would read the file into, a cabinet otherwise. It and
// the parts its constructor makes get fixed names in place of their generated ones, so that two
// reads of the same bytes that keep no stored name still write the same.
TOwned<TComponent> FreshRoot(std::string_view ClassName) {
  TComponent* Root;
  if (ClassName == "TVelmora")
    Root = new TVelmora(nullptr);
  else if (ClassName == "TVisitorList")
    Root = new TVisitorList(nullptr);
  else if (ClassName == "TLendInfoList")
    Root = new TLendInfoList(nullptr);
  else
    Root = new TCabinet(nullptr);
  Root->SetName("Fresh");
  for (int I = 0; I < Root->ComponentCount(); ++I)
    Root->Components(I)->SetName("Fresh" + std::to_string(I));
  return TOwned<TComponent>(Root);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetDesktop(&Recorder);
  InitializeDataCmpo();
  InitializeVelmora1();
  MakeLibrary();
  return 0;
}

// Reads Bytes into a fresh root, every property error passed over, and tells what came of it:
// the bytes written back, or the error that ended the read. The root is freed again, so that
// the next read finds its stored name free.
std::string ReadAndWriteBack(std::string_view Bytes, TDecodedTexts* Texts) {
  const std::string_view ClassName = RootClassName(Bytes);
  auto Root = FreshRoot(ClassName);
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
    Root.reset();
    auto Copy = FreshRoot(ClassName);
    ReadDataBytes(Written, Copy.get());
    return Outcome + Written;
  } catch (const Exception& E) {
    return Outcome + "write failed: " + E.Message();
  }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string_view Bytes(reinterpret_cast<const char*>(Data), Size);
  try {
    DataFileToText(Bytes);
  } catch (const Exception&) {
  }
  const std::string Plain = ReadAndWriteBack(Bytes, nullptr);
  TDecodedTexts Texts(Bytes);
  if (ReadAndWriteBack(Bytes, &Texts) != Plain)
    std::abort();
  Recorder.Clear();
  return 0;
}

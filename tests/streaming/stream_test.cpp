/*
 * Turns a component into stream bytes held in a string, builds a sample cabinet with one filled-in
 * book, and loads files from the streaming fixture folder.
 */
#include "stream_test.h"

#include "platform/core/convert.h"
#include "platform/streaming/bytestream.h"
#include "platform/streaming/datafile.h"
#include "platform/streaming/writer.h"
#include "tests/support/folder_files.h"

namespace velmora::streaming_test {

std::string StreamOf(TComponent* Root) {
  TStringSink Sink;
  TStreamWriter Writer(Sink);
  Writer.WriteRootComponent(Root);
  return Sink.Bytes();
}

TOwned<TCabinet> MakeWorkedExampleCabinet() {
  auto Cabinet = Make<TCabinet>();
  Cabinet->SetName("N11111111222233334444555555555555");
  Cabinet->SetCabinetName("Novels");
  // The cabinet passed as owner keeps the book, so a caller holds just the cabinet and must not
  // delete the book itself.
  auto* Book = new TBook(Cabinet.get());
  Book->SetName("N66666666777788889999AAAAAAAAAAAA");
  Book->SetBookName("星");
  Book->SetPrice(Currency::FromCount(1500 * 10000));
  Book->SetPurchasedDate(EncodeDate(2024, 4, 1));
  Book->SetRegistrationNo(1);
  Book->SetPage(320);
  Book->Contents()->Add("line 1");
  return Cabinet;
}

std::string Fixture(const std::string& Name) {
  return test::FixtureBytes("streaming/" + Name);
}

} // namespace velmora::streaming_test

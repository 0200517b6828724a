/*
 * Supplies data for the stream tests: StreamOf writes a component into a string in memory,
 * MakeWorkedExampleToolBox builds a box that owns one filled-in gear, and Fixture loads bytes from
 * the streaming fixture folder.
 */
#include "stream_fixture.h"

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

TOwned<TToolBox> MakeWorkedExampleToolBox() {
  auto ToolBox = Make<TToolBox>();
  ToolBox->SetName("N11111111222233334444555555555555");
  ToolBox->SetToolBoxName("Spanners");
  auto* Gear = new TGear(ToolBox.get());
  Gear->SetName("N66666666777788889999AAAAAAAAAAAA");
  Gear->SetGearName("星");
  // Currency counts ten-thousandths, so 1500 * 10000 = 15,000,000 counts are an amount of 1500.
  Gear->SetCost(Currency::FromCount(1500 * 10000));
  Gear->SetBoughtDate(EncodeDate(2024, 4, 1));
  Gear->SetSerialNo(1);
  Gear->SetTeeth(320);
  Gear->Notes()->Add("line 1");
  return ToolBox;
}

std::string Fixture(const std::string& Name) {
  return test::FixtureBytes("streaming/" + Name);
}

} // namespace velmora::streaming_test

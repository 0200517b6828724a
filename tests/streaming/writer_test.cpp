/*
 * Checks the bytes the writer produces for live components. Each test sets up a few objects,
 * streams them and compares the result with bytes put together by hand, so that tags, lengths,
 * order and end marks are all pinned down. A named gadget serves for single values, while racks
 * with gears and spindles show collections, references and nested children. The worked example
 * also compares a complete data file, header included, with a fixture, and the last test writes a
 * resource header by itself.
 */
#include "stream_fixture.h"

#include "platform/core/numbers.h"
#include "platform/streaming/bytestream.h"
#include "platform/streaming/datafile.h"
#include "platform/streaming/resource.h"

#include <climits>

namespace velmora::streaming_test {
namespace {

// Stores the double in the 80-bit form, tag 05 and ten bytes, because the expected streams hold
// Ratio, a double, in the same encoding as Precise.
std::string Extended(double Value) {
  auto Bytes = Extended80::FromDouble(Value).ToBytes();
  return Hex("05") + std::string(Bytes.begin(), Bytes.end());
}

// The record of a gadget named G whose only stored values are Entries (the always-written
// empty Rules collection comes last).
const std::string CountZero = Short("Count") + Hex("02 00");

// Entries must be in the order in which the gadget publishes its properties, as the comparison
// covers the whole stream. 0E 00 is the empty collection; the last two zeros end the properties
// and the children.
std::string GadgetStream(const std::string& Entries) {
  return "TPF0" + Short("TGadget") + Short("G") + Entries + Short("Rules") + Hex("0E 00") +
         Hex("00 00");
}

// Gives the name that GadgetStream expects in the record.
TOwned<TGadget> MakeGadget(TComponent* Owner = nullptr) {
  auto Gadget = Make<TGadget>(Owner);
  Gadget->SetName("G");
  return Gadget;
}

TEST_F(StreamTest, WorkedExampleIsWrittenByteForByte) {
  const std::string Expected = DataFile(
      "TTOOLBOX",
      Short("TToolBox") + Short("N11111111222233334444555555555555") + Short("PartClassName") +
          Hex("06") + Short("TGear") + Short("Fittings") + Hex("0E 00") + Short("ToolBoxName") +
          Hex("06") + Short("Spanners") + Hex("00") + Short("TGear") +
          Short("N66666666777788889999AAAAAAAAAAAA") + Short("GearName") + Hex("06 02 90 AF") +
          Short("Cost") + Hex("05 00 00 00 00 00 00 80 BB 09 40") + Short("BoughtDate") +
          Hex("05 00 00 00 00 00 00 47 B1 0E 40") + Short("SerialNo") + Hex("02 01") +
          Short("Teeth") + Hex("03 40 01") + Short("TurnCount") + Hex("02 00") +
          Short("Notes.Strings") + Hex("01 06") + Short("line 1") + Hex("00") + Hex("00 00 00"));
  // Checks the hand-made bytes themselves before the writer is measured against them. The header
  // takes 18 bytes: three for the type, eight for the name and its closing zero, two for the flags
  // and four for the size. The remaining 252 are FC in hexadecimal, the size found at offset 14.
  ASSERT_EQ(Expected.size(), 270u);
  ASSERT_EQ(Expected.substr(14, 4), Hex("FC 00 00 00"));

  auto ToolBox = MakeWorkedExampleToolBox();
  // The writer and the fixture are compared with the same expected bytes, so a failure shows which
  // of the two has moved away.
  EXPECT_EQ(WriteDataBytes(ToolBox.get()), Expected);
  EXPECT_EQ(Fixture("toolbox-worked-example.BOX"), Expected);
}

// Bytes is hexadecimal text, which the test converts with Hex.
struct TIntegerCase {
  std::int32_t Value;
  const char* Bytes;
};

// Test logs show the case rather than dumping its bytes.
void PrintTo(const TIntegerCase& Case, std::ostream* Out) {
  *Out << Case.Value << " as " << Case.Bytes;
}

class IntegerTagTest : public StreamTest, public ::testing::WithParamInterface<TIntegerCase> {};

TEST_P(IntegerTagTest, IntegerTakesTheSmallestTagThatHoldsIt) {
  auto Gadget = MakeGadget();
  // Count suits this test because it has no default: the row for 0 is written as well instead of
  // being left out.
  Gadget->SetCount(GetParam().Value);
  EXPECT_EQ(StreamOf(Gadget.get()), GadgetStream(Short("Count") + Hex(GetParam().Bytes)));
}

// Each limit comes with its neighbour, low byte first: 127 is 02 7F and 128 is 03 80 00; -32768 is
// still 03 00 80, while -32769 needs 04 FF 7F FF FF.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, IntegerTagTest,
    ::testing::Values(TIntegerCase{0, "02 00"}, TIntegerCase{127, "02 7F"},
                      TIntegerCase{128, "03 80 00"}, TIntegerCase{-128, "02 80"},
                      TIntegerCase{-129, "03 7F FF"}, TIntegerCase{32767, "03 FF 7F"},
                      TIntegerCase{32768, "04 00 80 00 00"}, TIntegerCase{-32768, "03 00 80"},
                      TIntegerCase{-32769, "04 FF 7F FF FF"},
                      TIntegerCase{INT_MIN, "04 00 00 00 80"}));

struct TStringCase {
  const char* What;
  std::string Text;
  std::string Bytes; // the value as stored
};

// Test logs name the case rather than dumping its bytes.
void PrintTo(const TStringCase& Case, std::ostream* Out) {
  *Out << Case.What;
}

class StringTagTest : public StreamTest, public ::testing::WithParamInterface<TStringCase> {};

TEST_P(StringTagTest, StringTagFollowsTheEncodedLength) {
  auto Gadget = MakeGadget();
  Gadget->SetText(GetParam().Text);
  // Count comes first because a gadget writes it even when it is 0.
  EXPECT_EQ(StreamOf(Gadget.get()), GadgetStream(CountZero + Short("Text") + GetParam().Bytes));
}

// The string constructor repeats a single char, but a kanji takes several bytes in UTF-8 and two
// in code page 932.
std::string Repeat(const std::string& Text, int Count) {
  std::string Out;
  for (int I = 0; I < Count; ++I)
    Out += Text;
  return Out;
}

// The tag depends on the length after encoding, not on the length in memory. 127 kanji of two
// bytes and one letter make 255 and keep the tag 06; 128 kanji make 256 and take 0C with the
// length 00 01 00 00.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, StringTagTest,
    ::testing::Values(TStringCase{"Ascii255", std::string(255, 'a'),
                                  Hex("06 FF") + std::string(255, 'a')},
                      TStringCase{"Ascii256", std::string(256, 'a'),
                                  Hex("0C 00 01 00 00") + std::string(256, 'a')},
                      // 127 kanji and one letter: 382 bytes of UTF-8 but 255 of code page 932.
                      TStringCase{"Kanji255", Repeat("星", 127) + "a",
                                  Hex("06 FF") + Repeat(Hex("90 AF"), 127) + "a"},
                      TStringCase{"Kanji256", Repeat("星", 128),
                                  Hex("0C 00 01 00 00") + Repeat(Hex("90 AF"), 128)}),
    ::testing::PrintToStringParamName());

TEST_F(StreamTest, ShortStringPropertyIsCutAt255Bytes) {
  auto Gadget = MakeGadget();
  // Unlike Text, which moves on to the long tag, this property stays with 06: of the 300
  // characters 255 are kept and the others are dropped.
  Gadget->SetCode({std::string(300, 'x')});
  EXPECT_EQ(StreamOf(Gadget.get()),
            GadgetStream(CountZero + Short("Code") + Hex("06 FF") + std::string(255, 'x')));
}

TEST_F(StreamTest, OrdinalsFloatsAndSetsTakeTheirEncodings) {
  auto Gadget = MakeGadget();
  Gadget->SetFlag(true);
  Gadget->SetLetter('Q');
  Gadget->SetColor(TTestColor::clBlue);
  // The set is written as its members' names, ended by an empty name, the 00. clGreen is not a
  // member and leaves no trace.
  Gadget->SetColors(TSet<TTestColor>().Include(TTestColor::clRed).Include(TTestColor::clBlue));
  Gadget->SetLevel(6);
  Gadget->SetRatio(0.5);
  Gadget->SetPrecise({-2.25});
  EXPECT_EQ(StreamOf(Gadget.get()),
            GadgetStream(Short("Flag") + Hex("09") + Short("Letter") + Hex("06 01") + "Q" +
                         Short("Color") + Hex("07") + Short("clBlue") + Short("Colors") +
                         Hex("0B") + Short("clRed") + Short("clBlue") + Hex("00") + Short("Count") +
                         Hex("02 00") + Short("Level") + Hex("02 06") + Short("Ratio") +
                         Extended(0.5) + Short("Precise") + Extended(-2.25)));
}

TEST_F(StreamTest, ValuesAtTheirDefaultsAreLeftOut) {
  auto Gadget = MakeGadget();
  // Count declares no default, so even its initial 0 is written.
  EXPECT_EQ(StreamOf(Gadget.get()), GadgetStream(CountZero));

  // Only the integers of a new gear appear, since they have no declared default; its empty
  // strings, zero amounts and empty notes are left out.
  auto Gear = Make<TGear>();
  Gear->SetName("B");
  EXPECT_EQ(StreamOf(Gear.get()), "TPF0" + Short("TGear") + Short("B") + Short("SerialNo") +
                                      Hex("02 00") + Short("Teeth") + Hex("02 00") +
                                      Short("TurnCount") + Hex("02 00") + Hex("00 00"));
}

TEST_F(StreamTest, IntegerWithDeclaredDefaultIsWrittenOnlyWhenItDiffers) {
  auto Spindle = Make<TSpindle>();
  Spindle->SetName("V");
  EXPECT_EQ(StreamOf(Spindle.get()), "TPF0" + Short("TSpindle") + Short("V") + Hex("00 00"));
  // Streams the same object a second time, so the new entry can come from nothing but the changed
  // value.
  Spindle->SetMaxTurns(5);
  EXPECT_EQ(StreamOf(Spindle.get()), "TPF0" + Short("TSpindle") + Short("V") + Short("MaxTurns") +
                                         Hex("02 05") + Hex("00 00"));
}

TEST_F(StreamTest, CollectionItemsAreWrittenInOrder) {
  auto Couplings = Make<TCouplingRack>();
  Couplings->SetName("L");
  for (const char* Prop : {"Gear", "Spindle"})
    Couplings->Fittings()->Add()->SetSocket(Prop);
  // One item: 01 opens its properties and 00 ends them. Fit is present although it was not set,
  // while the null Target is missing.
  auto Rule = [](const char* Prop) {
    return Hex("01") + Short("Fit") + Hex("07") + Short("ftPress") + Short("Socket") + Hex("06") +
           Short(Prop) + Hex("00");
  };
  EXPECT_EQ(StreamOf(Couplings.get()), "TPF0" + Short("TCouplingRack") + Short("L") +
                                           Short("Fittings") + Hex("0E") + Rule("Gear") +
                                           Rule("Spindle") + Hex("00") + Hex("00 00"));
}

TEST_F(StreamTest, ReferencesTakeTheirFourForms) {
  auto Root = Make<TCouplingRack>();
  Root->SetName("Root");
  // Made with a plain new because Root, as its owner, frees it. The same goes for the other
  // components created this way here.
  auto* Gadget = new TGadget(Root.get());
  Gadget->SetName("G");
  auto* Sibling = new TGear(Root.get());
  Sibling->SetName("Sibling");
  auto Other = Make<TToolBox>();
  Other->SetName("Other");
  auto* Far = new TGear(Other.get());
  Far->SetName("Far");
  auto Alone = Make<TGear>();
  Alone->SetName("Alone");

  // The form depends on where the target sits as seen from the root being written: a component the
  // root owns goes by its name, the root itself is "Owner", a part of another root carries that
  // root's name in front, and another root is its name with ".Owner".
  const std::pair<TComponent*, std::string> Cases[] = {{Sibling, "Sibling"},
                                                       {Root.get(), "Owner"},
                                                       {Far, "Other.Far"},
                                                       {Alone.get(), "Alone.Owner"}};
  for (const auto& [Target, Text] : Cases) {
    Gadget->SetPartner(Target);
    // Searches for the property name together with the value, since "Sibling" also occurs as the
    // name of a record. The length byte in Short(Text) keeps "Owner" from matching inside
    // "Alone.Owner".
    EXPECT_NE(StreamOf(Root.get()).find(Short("Partner") + Hex("07") + Short(Text)),
              std::string::npos)
        << Text;
  }
}

TEST_F(StreamTest, ChildrenAreNestedInOwnershipOrder) {
  auto ToolBox = Make<TToolBox>();
  ToolBox->SetName("C");
  // The constructor set this to TGear; emptied, it is left out of the stream, which keeps the
  // expected bytes short.
  ToolBox->SetPartClassName({});
  for (const char* Name : {"B1", "B2"}) {
    auto* Gear = new TGear(ToolBox.get());
    Gear->SetName(Name);
    (new TSpindle(Gear))->SetName(std::string(Name) + "V");
  }
  // The last 00 ends the gear's properties, so its children can follow directly.
  const std::string GearInts = Short("SerialNo") + Hex("02 00") + Short("Teeth") + Hex("02 00") +
                               Short("TurnCount") + Hex("02 00") + Hex("00");
  // The spindle's record lies inside the gear's: 00 00 ends the spindle's properties and children,
  // and the single 00 after it ends the gear's children.
  auto Gear = [&](const std::string& Name) {
    return Short("TGear") + Short(Name) + GearInts + Short("TSpindle") + Short(Name + "V") +
           Hex("00 00") + Hex("00");
  };
  EXPECT_EQ(StreamOf(ToolBox.get()), "TPF0" + Short("TToolBox") + Short("C") + Short("Fittings") +
                                         Hex("0E 00") + Hex("00") + Gear("B1") + Gear("B2") +
                                         Hex("00"));
}

TEST_F(StreamTest, ResourceNameIsUpperCasedAndCutAt63) {
  TStringSink Sink;
  // The name has 4 + 70 = 74 characters, of which 63 remain: TABC and 59 times X. The returned
  // position is where the size belongs, so it can be filled in later, once the length of the
  // content is known. 0x01020304 is stored lowest byte first.
  std::uint64_t SizeAt = WriteResourceHeader(Sink, "Tabc" + std::string(70, 'x'));
  PatchResourceSize(Sink, SizeAt, 0x01020304);
  EXPECT_EQ(Sink.Bytes(),
            Hex("FF 0A 00") + "TABC" + std::string(59, 'X') + Hex("00 30 10") + Hex("04 03 02 01"));
}

} // namespace
} // namespace velmora::streaming_test

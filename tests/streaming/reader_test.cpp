/*
 * Feeds data files, built by hand or taken from a fixture, to ReadDataBytes and checks the
 * components that come out. Tests join records from Short and Hex pieces, and ReadRecords wraps
 * them into a file and returns the error that ended the read. Faults that the reader passes over
 * land in ReadWarnings instead, and much of what is checked here is which of the two ways a fault
 * takes. Root names depend on the other roots alive at the time, so the lifetimes of the objects
 * matter. The last suite measures memory in a forked child and needs Linux's /proc.
 */
#include "stream_fixture.h"

#include "platform/core/convert.h"
#include "platform/core/exceptions.h"
#include "platform/streaming/datafile.h"

#include <climits>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora::streaming_test {
namespace {

using TWarnings = std::vector<std::string>;

// Reads a data file made of Records into Root and answers the message of the error that ended
// the read, or empty when it completed.
std::string ReadRecords(TComponent* Root, const std::string& Records) {
  try {
    // The resource name "X" fits no class here, which does no harm: HeaderTest shows that a file
    // is read whatever name it bears.
    ReadDataBytes(DataFile("X", Records), Root);
    // Empty says only that no exception ended the read. Faults passed over on the way have to be
    // looked up in ReadWarnings.
    return {};
  } catch (const Exception& E) {
    return E.Message();
  }
}

TEST_F(StreamTest, WorkedExampleReadsBack) {
  auto ToolBox = Make<TToolBox>();
  // Cleared first, so that the "TGear" expected below can only have come from the file.
  ToolBox->SetPartClassName({});
  ReadDataBytes(Fixture("toolbox-worked-example.BOX"), ToolBox.get());

  EXPECT_EQ(ToolBox->Name(), "N11111111222233334444555555555555");
  EXPECT_EQ(ToolBox->ToolBoxName(), "Spanners");
  EXPECT_EQ(ToolBox->PartClassName(), "TGear");
  EXPECT_EQ(ToolBox->Fittings()->Count(), 0);
  ASSERT_EQ(ToolBox->ComponentCount(), 1);
  auto* Gear = As<TGear>(ToolBox->Components(0));
  EXPECT_EQ(Gear->Name(), "N66666666777788889999AAAAAAAAAAAA");
  EXPECT_EQ(Gear->GearName(), "星");
  EXPECT_EQ(Gear->Cost(), Currency::FromCount(15000000));
  EXPECT_EQ(Gear->BoughtDate(), EncodeDate(2024, 4, 1));
  EXPECT_EQ(Gear->FittedDate(), TDateTime{});
  EXPECT_EQ(Gear->SerialNo(), 1);
  EXPECT_EQ(Gear->Teeth(), 320);
  EXPECT_EQ(Gear->TurnCount(), 0);
  EXPECT_EQ(Gear->Notes()->Text(), "line 1\n");
  // Loading must be over for the child as well as for the root once the read returns.
  EXPECT_FALSE(ToolBox->HasState(TComponentStateFlag::csLoading));
  EXPECT_FALSE(Gear->HasState(TComponentStateFlag::csLoading));
  EXPECT_EQ(ReadWarnings(), TWarnings{});
}

TEST_F(StreamTest, EveryKindOfPropertyRoundTrips) {
  auto Root = Make<TTestRack>();
  Root->SetName("Root");
  auto* Gadget = new TGadget(Root.get());
  Gadget->SetName("G");
  auto* Gear = new TGear(Root.get());
  Gear->SetName("Gear");
  Gadget->SetFlag(true);
  Gadget->SetLetter('z');
  Gadget->SetWide(u'星');
  Gadget->SetColor(TTestColor::clGreen);
  Gadget->SetColors(TSet<TTestColor>().Include(TTestColor::clBlue));
  // INT_MIN is the lowest value an int can hold, so a loss of width or sign on the way would show.
  Gadget->SetCount(INT_MIN);
  Gadget->SetLevel(0);
  Gadget->SetRatio(1.0 / 3);
  Gadget->SetPrecise({-1e300});
  Gadget->SetCode({"code"});
  // Over 255 bytes, so it cannot be stored as a short string, and it carries quotes and a
  // character outside ASCII.
  Gadget->SetText(std::string(300, 't') + "'星'");
  Gadget->SetWideText(u"wide 星");
  // A reference to the root itself, which has to come back as the new root and not as a child.
  Gadget->SetPartner(Root.get());
  // Gear was added after Gadget, so on reading, this reference is met before the component it
  // names exists.
  Gadget->SetFavourite(Gear);
  TTestFitting* Rule = Gadget->Rules()->Add();
  Rule->SetFit(TTestFit::ftSnug);
  Rule->SetSocket("Favourite");
  Rule->SetTarget(Gear);

  const std::string Bytes = WriteDataBytes(Root.get());
  // Copied out now, as the next step frees the gadget that owns it.
  const std::string Text = Gadget->Text();
  // Frees the name "Root" as well. If the first rack were still alive, the copy could be given a
  // suffix and would no longer write the same bytes.
  Root.reset();
  auto Copy = Make<TTestRack>();
  ReadDataBytes(Bytes, Copy.get());

  auto* Read = As<TGadget>(Copy->FindComponent("G"));
  ASSERT_NE(Read, nullptr);
  TGear* ReadGear = As<TGear>(Copy->FindComponent("Gear"));
  EXPECT_TRUE(Read->Flag());
  EXPECT_EQ(Read->Letter(), 'z');
  EXPECT_EQ(Read->Wide(), u'星');
  EXPECT_EQ(Read->Color(), TTestColor::clGreen);
  EXPECT_EQ(Read->Colors(), TSet<TTestColor>().Include(TTestColor::clBlue));
  EXPECT_EQ(Read->Count(), INT_MIN);
  EXPECT_EQ(Read->Level(), 0);
  EXPECT_EQ(Read->Ratio(), 1.0 / 3);
  EXPECT_EQ(Read->Precise().Value, -1e300);
  EXPECT_EQ(Read->Code().Value, "code");
  EXPECT_EQ(Read->Text(), Text);
  EXPECT_EQ(Read->WideText(), u"wide 星");
  EXPECT_EQ(Read->Partner(), Copy.get());
  EXPECT_EQ(Read->Favourite(), ReadGear);
  // Asserted rather than expected, because Items(0) below needs the item to be there.
  ASSERT_EQ(Read->Rules()->Count(), 1);
  EXPECT_EQ(Read->Rules()->Items(0)->Fit(), TTestFit::ftSnug);
  EXPECT_EQ(Read->Rules()->Items(0)->Socket(), "Favourite");
  EXPECT_EQ(Read->Rules()->Items(0)->Target(), ReadGear);
  EXPECT_EQ(ReadWarnings(), TWarnings{});
  // Writing the copy back also covers whatever the checks above do not compare one by one.
  EXPECT_EQ(WriteDataBytes(Copy.get()), Bytes);
}

TEST_F(StreamTest, StoredRootNameTakenByAnotherModuleGetsASuffix) {
  auto First = Make<TToolBox>();
  First->SetName("Shelf");
  auto Second = Make<TToolBox>();
  Second->SetName("Shelf_1");
  // The first zero ends the properties of the record and the second ends its children.
  const std::string Record = Short("TToolBox") + Short("Shelf") + Hex("00 00");

  auto Third = Make<TToolBox>();
  ReadDataBytes(DataFile("TTOOLBOX", Record), Third.get());
  // "Shelf" and "Shelf_1" are both borne by living roots, so the first free suffix is _2.
  EXPECT_EQ(Third->Name(), "Shelf_2");
}

TEST_F(StreamTest, RootsReadUnderOneStoredNameTakeTheNextSuffixesAndStartAgainOnceFreed) {
  const std::string File = DataFile("TTOOLBOX", Short("TToolBox") + Short("Twin") + Hex("00 00"));
  for (int Round = 0; Round < 2; ++Round) {
    // Declared inside the loop, so the four roots are freed at the end of a round. The second
    // round gets the plain "Twin" again only because of that.
    std::vector<TOwned<TToolBox>> Read;
    std::vector<std::string> Names;
    for (int I = 0; I < 4; ++I) {
      Read.push_back(Make<TToolBox>());
      ReadDataBytes(File, Read.back().get());
      Names.push_back(Read.back()->Name());
    }
    EXPECT_EQ(Names, (std::vector<std::string>{"Twin", "Twin_1", "Twin_2", "Twin_3"})) << Round;
  }
}

TEST_F(StreamTest, RootThatAlreadyBearsTheStoredNameKeepsIt) {
  auto ToolBox = Make<TToolBox>();
  ToolBox->SetName("SHELF");
  ReadDataBytes(DataFile("TTOOLBOX", Short("TToolBox") + Short("Shelf") + Hex("00 00")),
                ToolBox.get());
  // The root's own name does not count as taken, even in other letters, and the stored spelling
  // replaces the old one.
  EXPECT_EQ(ToolBox->Name(), "Shelf");
}

TEST_F(StreamTest, InvalidStoredRootNameFailsTheRead) {
  auto ToolBox = Make<TToolBox>();
  ToolBox->SetName("Before");
  EXPECT_EQ(ReadRecords(ToolBox.get(), Short("TToolBox") + Short("1st") + Hex("00 00")),
            "ｺﾝﾎﾟｰﾈﾝﾄ名に ''1st'' は使えません");
  // The stored name is refused before the root is renamed.
  EXPECT_EQ(ToolBox->Name(), "Before");
}

TEST_F(StreamTest, UnknownPropertyWarnsOnceAndTheRestIsRead) {
  auto Gear = Make<TGear>();
  // The unknown value is a list whose bytes look like property entries; it is skipped whole.
  const std::string Unknown =
      Short("Bogus") + Hex("01 07") + Short("GearName") + Hex("06") + Short("wrong") + Hex("00");
  EXPECT_EQ(ReadRecords(Gear.get(), Short("TGear") + Short("B") + Unknown + Short("GearName") +
                                        Hex("06") + Short("right") + Hex("00 00")),
            "");
  // Had the reader resumed inside the skipped list, it would have met the entry there that says
  // "wrong", or lost its place.
  EXPECT_EQ(Gear->GearName(), "right");
  EXPECT_EQ(ReadWarnings(), TWarnings{"B.Bogus の読み込み中のｴﾗｰ: ﾌﾟﾛﾊﾟﾃｨが存在しません"});
}

// Records of one class mostly store their properties in one order; one that does not, or that
// names them in other letter cases, or a record of another class, is read all the same.
TEST_F(StreamTest, EntriesAtOnePlaceOfTheirRecordsNameWhatEachRecordStores) {
  auto ToolBox = Make<TToolBox>();
  // Makes one string entry: the property name, the string tag and the value.
  auto Text = [](std::string_view Name, std::string_view Value) {
    return Short(Name) + Hex("06") + Short(Value);
  };
  // B1 and B2 store the same two properties in opposite order, and G puts another class between
  // them and B3. B3 then opens with Text, just as G did, although TGear has no such property. A
  // property remembered by its place alone, without checking name and class, would be the wrong
  // one here.
  const std::string Records = Short("TToolBox") + Short("C") + Hex("00") + //
                              Short("TGear") + Short("B1") + Text("GearName", "one") +
                              Text("Maker", "A1") + Hex("00") + Hex("00") + //
                              Short("TGear") + Short("B2") + Text("MAKER", "A2") +
                              Text("gearname", "two") + Hex("00") + Hex("00") + //
                              Short("TGadget") + Short("G") + Text("Text", "gadget") +
                              Text("Code", "x") + Hex("00") + Hex("00") + //
                              Short("TGear") + Short("B3") + Text("Text", "none") +
                              Text("GearName", "three") + Hex("00") + Hex("00") + Hex("00");
  EXPECT_EQ(ReadRecords(ToolBox.get(), Records), "");
  ASSERT_EQ(ToolBox->ComponentCount(), 4);
  auto Gear = [&](int I) { return As<TGear>(ToolBox->Components(I)); };
  EXPECT_EQ(Gear(0)->GearName(), "one");
  EXPECT_EQ(Gear(0)->Maker(), "A1");
  EXPECT_EQ(Gear(1)->GearName(), "two");
  EXPECT_EQ(Gear(1)->Maker(), "A2");
  EXPECT_EQ(As<TGadget>(ToolBox->Components(2))->Text(), "gadget");
  EXPECT_EQ(Gear(3)->GearName(), "three");
  // Only the entry that TGear does not know is reported; the different order and letter case in B2
  // are no fault.
  EXPECT_EQ(ReadWarnings(), TWarnings{"B3.Text の読み込み中のｴﾗｰ: ﾌﾟﾛﾊﾟﾃｨが存在しません"});
}

TEST_F(StreamTest, ChildOfUnregisteredClassIsLeftOutWithEverythingBelowIt) {
  auto ToolBox = Make<TToolBox>();
  // M has a property and a child of its own. That child is of a known class, yet it must vanish
  // with its parent instead of being attached to the tool box.
  const std::string Mystery = Short("TMystery") + Short("M") + Short("Size") + Hex("02 05") +
                              Hex("00") + Short("TGear") + Short("Inner") + Hex("00 00") +
                              Hex("00");
  const std::string Gear = Short("TGear") + Short("B") + Hex("00 00");
  EXPECT_EQ(ReadRecords(ToolBox.get(),
                        Short("TToolBox") + Short("C") + Hex("00") + Mystery + Gear + Hex("00")),
            "");
  // B follows the skipped record, so finding it proves that the skip ended at the right byte.
  ASSERT_EQ(ToolBox->ComponentCount(), 1);
  EXPECT_EQ(ToolBox->Components(0)->Name(), "B");
  EXPECT_EQ(ReadWarnings(), TWarnings{"ｸﾗｽ TMystery が見つかりません"});
}

TEST_F(StreamTest, ChildWithTakenNameIsLeftOut) {
  auto ToolBox = Make<TToolBox>();
  // The second record below is named "b", which collides with this "B" because component names are
  // compared without regard to case.
  const std::string Gear = Short("TGear") + Short("B") + Hex("00 00");
  EXPECT_EQ(ReadRecords(ToolBox.get(), Short("TToolBox") + Short("C") + Hex("00") + Gear +
                                           Short("TGear") + Short("b") + Short("Teeth") +
                                           Hex("02 07") + Hex("00 00") + Hex("00")),
            "");
  ASSERT_EQ(ToolBox->ComponentCount(), 1);
  // The rejected record stored 7. A value of 0 shows that its properties were not applied to the
  // gear already there.
  EXPECT_EQ(As<TGear>(ToolBox->Components(0))->Teeth(), 0);
  EXPECT_EQ(ReadWarnings().size(), 1u);
}

TEST_F(StreamTest, ChildErrorWithoutHandlerEndsTheRead) {
  // A plain component installs no handler.
  auto Root = Make<TComponent>();
  // The same unknown class is only a warning in a tool box; here the error leaves the read.
  EXPECT_EQ(ReadRecords(Root.get(), Short("TComponent") + Short("R") + Hex("00") +
                                        Short("TMystery") + Short("M") + Hex("00 00 00")),
            "ｸﾗｽ TMystery が見つかりません");
  // The loading state has to be cleared on the way out of a failed read too.
  EXPECT_FALSE(Root->HasState(TComponentStateFlag::csLoading));
}

// One faulty property entry, given as raw bytes, with the full text of the single warning it must
// cause. What also becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
struct TBadValueCase {
  const char* What;
  std::string Entry;
  std::string Warning;
};

// Test logs name the case rather than dumping its bytes.
void PrintTo(const TBadValueCase& Case, std::ostream* Out) {
  *Out << Case.What;
}

class BadValueTest : public StreamTest, public ::testing::WithParamInterface<TBadValueCase> {};

// The faulty entry stands directly before a good one. If the reader skipped a byte too few or too
// many, Text would not come out as "after".
TEST_P(BadValueTest, BadValueIsWarnedAndSkippedWhole) {
  auto Root = Make<TTestRack>();
  const std::string Gadget = Short("TGadget") + Short("G") + GetParam().Entry + Short("Text") +
                             Hex("06") + Short("after") + Hex("00 00");
  // Comes before the gadget, so that the case with a reference of the wrong class names a
  // component that really exists.
  const std::string Spindle = Short("TSpindle") + Short("V") + Hex("00 00");
  EXPECT_EQ(ReadRecords(Root.get(),
                        Short("TTestRack") + Short("R") + Hex("00") + Spindle + Gadget + Hex("00")),
            "");
  auto* Read = As<TGadget>(Root->FindComponent("G"));
  ASSERT_NE(Read, nullptr);
  EXPECT_EQ(Read->Text(), "after");
  // Matters most for the reference to V: a component of the wrong class must not be assigned, and
  // the property stays null.
  EXPECT_EQ(Read->Favourite(), nullptr);
  // Compares the whole list, so a second warning for the same entry would fail as well.
  EXPECT_EQ(ReadWarnings(), TWarnings{GetParam().Warning});
}

// The cases range from a wrong tag to a faulty entry inside a collection item. ListForInteger
// hides a Text entry in its list, to catch a skip that stops too soon. PathThroughNil relies on
// Partner never having been set. UnknownSetElement begins with a valid element, so the fault is
// met in the middle of the value and the rest still has to be passed over. In ItemEntry the
// warning names the class TTestFitting, not G, and the rest of the collection is read on.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadValueTest,
    ::testing::Values(
        TBadValueCase{"WrongTag", Short("Count") + Hex("06") + Short("x"),
                      "G.Count の読み込み中のｴﾗｰ: 不正なﾌﾟﾛﾊﾟﾃｨの値です"},
        TBadValueCase{"ListForInteger",
                      Short("Count") + Hex("01 07") + Short("Text") + Hex("06") + Short("in") +
                          Hex("00"),
                      "G.Count の読み込み中のｴﾗｰ: 不正なﾌﾟﾛﾊﾟﾃｨの値です"},
        TBadValueCase{"UnknownEnumName", Short("Color") + Hex("07") + Short("clPink"),
                      "G.Color の読み込み中のｴﾗｰ: 不正なﾌﾟﾛﾊﾟﾃｨの値です"},
        TBadValueCase{"UnknownSetElement",
                      Short("Colors") + Hex("0B") + Short("clRed") + Short("clPink") + Hex("00"),
                      "G.Colors の読み込み中のｴﾗｰ: 不正なﾌﾟﾛﾊﾟﾃｨの値です"},
        TBadValueCase{"ReadOnly", Short("ReadOnly") + Hex("06") + Short("x"),
                      "G.ReadOnly の読み込み中のｴﾗｰ: ﾌﾟﾛﾊﾟﾃｨは書き込み禁止です"},
        TBadValueCase{"PathThroughNonObject", Short("Text.Length") + Hex("02 01"),
                      "G.Text.Length の読み込み中のｴﾗｰ: 不正なﾌﾟﾛﾊﾟﾃｨのﾊﾟｽです"},
        TBadValueCase{"PathThroughNil", Short("Partner.Tag") + Hex("02 01"),
                      "G.Partner.Tag の読み込み中のｴﾗｰ: 不正なﾌﾟﾛﾊﾟﾃｨのﾊﾟｽです"},
        TBadValueCase{"PathThroughUnknown", Short("Nope.Tag") + Hex("02 01"),
                      "G.Nope.Tag の読み込み中のｴﾗｰ: ﾌﾟﾛﾊﾟﾃｨが存在しません"},
        TBadValueCase{"BooleanForFloat", Short("Precise") + Hex("09"),
                      "G.Precise の読み込み中のｴﾗｰ: 不正なﾌﾟﾛﾊﾟﾃｨの値です"},
        TBadValueCase{"ReferenceOfWrongClass", Short("Favourite") + Hex("07") + Short("V"),
                      "G.Favourite の読み込み中のｴﾗｰ: ﾌﾟﾛﾊﾟﾃｨの型が正しくありません"},
        TBadValueCase{"ItemEntry",
                      Short("Rules") + Hex("0E 01") + Short("Bogus") + Hex("02 01") + Hex("00 00"),
                      "TTestFitting.Bogus の読み込み中のｴﾗｰ: ﾌﾟﾛﾊﾟﾃｨが存在しません"}),
    ::testing::PrintToStringParamName());

TEST_F(StreamTest, ErrorInOwnStoredValuesEndsTheRead) {
  auto Gear = Make<TGear>();
  // The list holds an integer where the notes expect strings. The gear reads this value itself,
  // and a fault in such a value ends the read, unlike a fault in a published property.
  EXPECT_EQ(ReadRecords(Gear.get(), Short("TGear") + Short("B") + Short("Notes.Strings") +
                                        Hex("01 02 05 00") + Hex("00 00")),
            "B.Notes.Strings の読み込み中のｴﾗｰ: 不正なﾌﾟﾛﾊﾟﾃｨの値です");
  // The fault is reported once, by the exception, and not a second time as a warning.
  EXPECT_EQ(ReadWarnings(), TWarnings{});
  EXPECT_FALSE(Gear->HasState(TComponentStateFlag::csLoading));
}

TEST_F(StreamTest, ValueWhoseEndCannotBeFoundEndsTheRead) {
  auto Gear = Make<TGear>();
  // Skipping a bad value needs its length, and an unknown tag gives none. The start of GearName
  // cannot be found, so the read ends instead of going on with a warning.
  EXPECT_EQ(ReadRecords(Gear.get(), Short("TGear") + Short("B") + Short("Teeth") + Hex("20") +
                                        Short("GearName") + Hex("06") + Short("x") + Hex("00 00")),
            "B.Teeth の読み込み中のｴﾗｰ: 不正なﾌﾟﾛﾊﾟﾃｨの値です");
  // A collection item that does not open with its tag 1.
  EXPECT_EQ(ReadRecords(Gear.get(), Short("TGadget") + Short("B") + Short("Rules") + Hex("0E 06") +
                                        Short("x") + Hex("00 00 00")),
            "B.Rules の読み込み中のｴﾗｰ: 不正なﾌﾟﾛﾊﾟﾃｨの値です");
}

TEST_F(StreamTest, FileThatEndsEarlyFailsAndFreesTheChildBeingRead) {
  const std::string Whole = Fixture("toolbox-worked-example.BOX");
  // Tries each proper prefix of the file, from the empty one to the one that lacks a single byte.
  for (std::size_t Length = 0; Length < Whole.size(); ++Length) {
    auto ToolBox = Make<TToolBox>();
    try {
      ReadDataBytes(std::string_view(Whole).substr(0, Length), ToolBox.get());
      // A shortened file that reads without an error is itself the failure.
      ADD_FAILURE() << "read " << Length << " bytes";
    } catch (const EReadError& E) {
      // Wherever the cut falls, the message is the same plain read error, not one about the format
      // or a value.
      EXPECT_EQ(E.Message(), "ｽﾄﾘｰﾑからの読み込みｴﾗｰ") << Length;
    }
    // Only the last byte, which ends the tool box's children, comes after the whole gear.
    EXPECT_EQ(ToolBox->ComponentCount(), Length == Whole.size() - 1 ? 1 : 0) << Length;
    // Holds for each length, including those where the cut comes before any component data.
    EXPECT_FALSE(ToolBox->HasState(TComponentStateFlag::csLoading));
  }
}

// Bytes overwrite the fixture from Offset on, and What becomes the name of the test.
struct THeaderCase {
  const char* What;
  std::size_t Offset;
  std::string Bytes;
  const char* Error; // empty when the file is still read
};

// Test logs name the case rather than dumping its bytes.
void PrintTo(const THeaderCase& Case, std::ostream* Out) {
  *Out << Case.What;
}

class HeaderTest : public StreamTest, public ::testing::WithParamInterface<THeaderCase> {};

TEST_P(HeaderTest, HeaderIsCheckedOnlyWhereItMatters) {
  std::string File = Fixture("toolbox-worked-example.BOX");
  // Replaces as many bytes as it puts in, so everything behind the changed field keeps its place.
  File.replace(GetParam().Offset, GetParam().Bytes.size(), GetParam().Bytes);
  auto ToolBox = Make<TToolBox>();
  // Stays empty when the read completes, which is what the harmless cases expect.
  std::string Error;
  try {
    ReadDataBytes(File, ToolBox.get());
  } catch (const EReadError& E) {
    Error = E.Message();
  }
  EXPECT_EQ(Error, GetParam().Error);
  // A refused header must leave the tool box without children, while an accepted one brings the
  // single gear.
  EXPECT_EQ(ToolBox->ComponentCount(), Error.empty() ? 1 : 0);
}

// The first three changes are refused and the last three are read as if nothing had happened.
// DataSize in particular is not relied on: four FF bytes there neither stop the read nor make it
// run past the data.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderTest,
    ::testing::Values(THeaderCase{"TypeMarker", 0, Hex("FE"), "不正なｽﾄﾘｰﾑ ﾌｫｰﾏｯﾄ"},
                      THeaderCase{"ResourceType", 1, Hex("0B 00"), "不正なｽﾄﾘｰﾑ ﾌｫｰﾏｯﾄ"},
                      THeaderCase{"Signature", 18, "TPF1", "不正なｽﾄﾘｰﾑ ﾌｫｰﾏｯﾄ"},
                      THeaderCase{"ResourceName", 3, "XY", ""},
                      THeaderCase{"Flags", 12, Hex("00 00"), ""},
                      THeaderCase{"DataSize", 14, Hex("FF FF FF FF"), ""}),
    ::testing::PrintToStringParamName());

TEST_F(StreamTest, FirstByteIsCheckedBeforeAnythingElse) {
  auto ToolBox = Make<TToolBox>();
  try {
    // A single wrong byte is also a file that ends too soon. The format error, in place of the
    // read error that other short files give, shows that this byte is judged before more are asked
    // for.
    ReadDataBytes(Hex("00"), ToolBox.get());
    ADD_FAILURE();
  } catch (const EReadError& E) {
    EXPECT_EQ(E.Message(), "不正なｽﾄﾘｰﾑ ﾌｫｰﾏｯﾄ");
  }
}

TEST_F(StreamTest, LocalReferencesResolveAmongTheRootsComponents) {
  auto Root = Make<TTestRack>();
  // Makes a gadget whose only property is a reference to the component named Partner.
  auto Gadget = [](const std::string& Name, const std::string& Partner) {
    return Short("TGadget") + Short(Name) + Short("Partner") + Hex("07") + Short(Partner) +
           Hex("00 00");
  };
  // A names B before B has been read and in another letter case, and B names the root by the word
  // OWNER. C names nothing that exists, which leaves its reference null without ending the read.
  EXPECT_EQ(ReadRecords(Root.get(), Short("TTestRack") + Short("R") + Hex("00") + Gadget("A", "b") +
                                        Gadget("B", "OWNER") + Gadget("C", "Missing") + Hex("00")),
            "");
  EXPECT_EQ(As<TGadget>(Root->FindComponent("A"))->Partner(), Root->FindComponent("B"));
  EXPECT_EQ(As<TGadget>(Root->FindComponent("B"))->Partner(), Root.get());
  EXPECT_EQ(As<TGadget>(Root->FindComponent("C"))->Partner(), nullptr);
}

TEST_F(StreamTest, PrefixedRecordsAreRead) {
  auto Root = Make<TTestRack>();
  // Has to exist before the read, since the first prefixed record changes a component instead of
  // making one.
  auto* Existing = new TGear(Root.get());
  Existing->SetName("Old");
  const std::string Inherited =
      Hex("F1") + Short("TGear") + Short("Old") + Short("Teeth") + Hex("02 09") + Hex("00 00");
  // This prefix carries a value of its own, which must be consumed before the class name can be
  // read.
  const std::string Positioned = Hex("F2 02 05") + Short("TGear") + Short("New") + Hex("00 00");
  const std::string Missing =
      Hex("F1") + Short("TGear") + Short("Gone") + Short("Teeth") + Hex("02 01") + Hex("00 00");
  EXPECT_EQ(ReadRecords(Root.get(), Short("TTestRack") + Short("R") + Hex("00") + Inherited +
                                        Positioned + Missing + Hex("00")),
            "");
  // The existing gear and "New". The record for "Gone" finds nothing to change, so it adds no
  // component and only leaves a warning.
  EXPECT_EQ(Root->ComponentCount(), 2);
  EXPECT_EQ(Existing->Teeth(), 9);
  EXPECT_NE(Root->FindComponent("New"), nullptr);
  EXPECT_EQ(ReadWarnings(), TWarnings{"'Gone' の継承元が存在しません"});
}

TEST_F(StreamTest, DeeplyNestedValuesAreRefused) {
  auto Gear = Make<TGear>();
  // Each byte opens a list inside the one before it, 100000 deep. Following them by recursion
  // without a limit could exhaust the stack, so the reader has to give up at some depth. The
  // format error expected here, rather than the read error of a short file, shows that it stops
  // before the data runs out.
  const std::string Lists(100000, '\x01');
  EXPECT_EQ(ReadRecords(Gear.get(), Short("TGear") + Short("B") + Short("Teeth") + Lists),
            "不正なｽﾄﾘｰﾑ ﾌｫｰﾏｯﾄ");
}

// The growth of the peak resident memory, in bytes, while Work runs in a child process, so
// that what earlier tests touched does not count.
long PeakGrowthInChild(const std::function<void()>& Work) {
  // Finds the line that starts with Field and parses the number after it. std::stol skips the
  // blanks in front and stops at the unit behind, and -1 means that no such line was found.
  auto Kilobytes = [](const char* Field) {
    std::ifstream Status("/proc/self/status");
    for (std::string Line; std::getline(Status, Line);)
      if (Line.starts_with(Field))
        return std::stol(Line.substr(std::string_view(Field).size()));
    return -1L;
  };
  int Pipe[2];
  if (::pipe(Pipe) != 0)
    return -1;
  const pid_t Child = ::fork();
  // The child leaves through _exit, so it neither returns into the test runner nor runs the exit
  // handlers it shares with the parent.
  if (Child == 0) {
    ::close(Pipe[0]);
    // Taken in the child after the fork, so memory already resident at that point is part of the
    // base and not of the growth.
    const long Before = Kilobytes("VmRSS:");
    Work();
    // Peak minus starting size, turned from kilobytes into bytes: 50000 before and a peak of 50300
    // give 300 * 1024 = 307200.
    const long Growth = (Kilobytes("VmHWM:") - Before) * 1024;
    [[maybe_unused]] auto Written = ::write(Pipe[1], &Growth, sizeof Growth);
    ::_exit(0);
  }
  ::close(Pipe[1]);
  // Stays -1 if the child dies before it writes. The read then meets the end of the pipe, which it
  // can do only because the parent has closed its own writing end above; otherwise it would wait
  // forever.
  long Growth = -1;
  if (::read(Pipe[0], &Growth, sizeof Growth) != sizeof Growth)
    Growth = -1;
  ::close(Pipe[0]);
  // Filled in only to reap the child; how it ended is seen from whether a result arrived.
  int Status = 0;
  ::waitpid(Child, &Status, 0);
  return Growth;
}

// Records is a plain function pointer, so the lambdas given for it below cannot capture anything.
struct TSkippedListCase {
  const char* Name;
  // The records around a list value of 16 million one-byte values.
  std::string (*Records)(const std::string& List);
};

// Test logs name the case rather than dumping its bytes.
void PrintTo(const TSkippedListCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class SkippedListTest : public StreamTest,
                        public ::testing::WithParamInterface<TSkippedListCase> {};

TEST_P(SkippedListTest, IsNeverBuiltWhole) {
  // One opening byte, 16777216 values of one byte each and the closing zero.
  const std::string List = Hex("01") + std::string(16 * 1024 * 1024, '\x08') + Hex("00");
  // Built before the fork, so the file's own bytes are resident in the child from the start and do
  // not count as growth.
  const std::string File = DataFile("X", GetParam().Records(List));
  const long Growth = PeakGrowthInChild([&File] {
    auto ToolBox = Make<TToolBox>();
    try {
      ReadDataBytes(File, ToolBox.get());
    } catch (const Exception&) {
      // An own value that meets a value it cannot take ends the read; only memory counts here.
    }
  });
  // A negative result means that the measurement failed, which would otherwise pass the upper
  // limit below.
  ASSERT_GE(Growth, 0);
  // The limit is less than one byte of memory per byte of the file, so even a plain copy of the
  // list would exceed it, let alone an object for each value.
  EXPECT_LT(Growth, static_cast<long>(File.size())) << Growth;
}

// The four cases send the same list down different paths: an unknown property, a published one
// that takes no list, a value the gear reads itself, and a record whose class is unknown.
INSTANTIATE_TEST_SUITE_P(
    Hostile, SkippedListTest,
    ::testing::Values(TSkippedListCase{"OfAnUnknownProperty",
                                       [](const std::string& List) {
                                         return Short("TToolBox") + Short("C") + Short("Bogus") +
                                                List + Hex("00 00");
                                       }},
                      TSkippedListCase{"OfAPublishedProperty",
                                       [](const std::string& List) {
                                         // The zeros after the list close the gear's properties
                                         // and children, and the last one closes the children of
                                         // the tool box.
                                         return Short("TToolBox") + Short("C") + Hex("00") +
                                                Short("TGear") + Short("B") + Short("Teeth") +
                                                List + Hex("00 00") + Hex("00");
                                       }},
                      TSkippedListCase{"OfAnOwnValue",
                                       [](const std::string& List) {
                                         return Short("TToolBox") + Short("C") + Hex("00") +
                                                Short("TGear") + Short("B") +
                                                Short("Notes.Strings") + List + Hex("00 00") +
                                                Hex("00");
                                       }},
                      TSkippedListCase{"InARecordOfAnUnknownClass",
                                       [](const std::string& List) {
                                         // Here no component exists to take the list, so it is
                                         // passed over together with the rest of its record.
                                         return Short("TToolBox") + Short("C") + Hex("00") +
                                                Short("TMystery") + Short("M") + Short("Size") +
                                                List + Hex("00 00") + Hex("00");
                                       }}),
    ::testing::PrintToStringParamName());

} // namespace
} // namespace velmora::streaming_test

/*
 * Checks how a reference stored as a path such as Shelf.B1, which names a component in another
 * root, gets set, kept waiting or dropped. The tests build the bytes of a rack or gadget by hand,
 * read them into a live object, then look at the property and at the number of entries still
 * pending. A path is looked up when its read ends; if its root is not alive it waits, and a later
 * read, even of an unrelated root, tries it again. What a test expects therefore hangs on which
 * TLibrary is alive at each read.
 */
#include "stream_fixture.h"

#include "platform/core/exceptions.h"
#include "platform/streaming/datafile.h"
#include "platform/streaming/fixups.h"

namespace velmora::streaming_test {
namespace {

using TWarnings = std::vector<std::string>;

// A tool box "Shelf" with the gears B1 and B2, and a spindle rack "Spindles" with V1.
struct TLibrary {
  // The racks own the gears and the spindle made in the constructor, so B1 and V1 are plain
  // pointers that hold only while the library lives.
  TOwned<TToolBox> Shelf = Make<TToolBox>();
  TOwned<TSpindleRack> Spindles = Make<TSpindleRack>();
  TGear* B1;
  TSpindle* V1;

  TLibrary() {
    Shelf->SetName("Shelf");
    B1 = new TGear(Shelf.get());
    B1->SetName("B1");
    (new TGear(Shelf.get()))->SetName("B2");
    Spindles->SetName("Spindles");
    V1 = new TSpindle(Spindles.get());
    V1->SetName("V1");
  }
};

// A coupling rack "Couplings" whose record R refers to Gear and Spindle as stored.
std::string CouplingFile(const std::string& Gear, const std::string& Spindle) {
  // 0E opens the Fittings collection and the 00 after it closes it without items; the next 00 ends
  // the rack's properties. 07 marks an identifier, the form in which a component reference is
  // stored. The pair 00 00 ends R's properties and its child list, and the last 00 ends the rack's
  // child list.
  return DataFile("TCOUPLINGRACK", Short("TCouplingRack") + Short("Couplings") + Short("Fittings") +
                                       Hex("0E 00") + Hex("00") + Short("TCoupling") + Short("R") +
                                       Short("Gear") + Hex("07") + Short(Gear) + Short("Spindle") +
                                       Hex("07") + Short(Spindle) + Hex("00 00") + Hex("00"));
}

TCoupling* Record(TComponent* Couplings) {
  return As<TCoupling>(Couplings->FindComponent("R"));
}

// The library is alive before the read, so both paths resolve and nothing waits. The gear's path
// is stored in lower case and still has to reach B1.
TEST_F(StreamTest, GlobalReferenceResolvesAtTheEndOfTheRead) {
  TLibrary Library;
  auto Couplings = Make<TCouplingRack>();
  ReadDataBytes(CouplingFile("shelf.b1", "Spindles.V1"), Couplings.get());
  EXPECT_EQ(Record(Couplings.get())->Gear(), Library.B1);
  EXPECT_EQ(Record(Couplings.get())->Spindle(), Library.V1);
  EXPECT_EQ(PendingReferenceCount(), 0u);
}

TEST_F(StreamTest, ReferencePendsUntilALaterReadBringsItsRoot) {
  // The temporary library ends with this statement and only its bytes remain. No Shelf is alive
  // during the next read, so Gear has to wait as well as Spindle.
  const std::string ShelfFile = WriteDataBytes(TLibrary().Shelf.get());
  auto Couplings = Make<TCouplingRack>();
  ReadDataBytes(CouplingFile("Shelf.B1", "Nobody.V1"), Couplings.get());
  EXPECT_EQ(Record(Couplings.get())->Gear(), nullptr);
  EXPECT_EQ(PendingReferenceCount(), 2u);

  auto Shelf = Make<TToolBox>();
  ReadDataBytes(ShelfFile, Shelf.get());
  // Reading the shelf settles the gear alone, so two entries become one: no root called Nobody has
  // appeared.
  EXPECT_EQ(Record(Couplings.get())->Gear(), Shelf->FindComponent("B1"));
  EXPECT_EQ(Record(Couplings.get())->Spindle(), nullptr);
  EXPECT_EQ(PendingReferenceCount(), 1u);
  RemoveFixupReferences(Couplings.get());
  EXPECT_EQ(PendingReferenceCount(), 0u);
}

TEST_F(StreamTest, PendingReferenceWithAValueAlreadyLeavesWithoutChange) {
  TLibrary Library;
  auto Couplings = Make<TCouplingRack>();
  ReadDataBytes(CouplingFile("Shelf.B1", "Nobody.V1"), Couplings.get());
  // Shelf was alive during the read, so Gear is set and the one waiting entry is Spindle's. It now
  // finds its property filled by hand.
  Record(Couplings.get())->SetSpindle(Library.V1);
  auto Other = Make<TToolBox>();
  // An empty box, whose two 00 bytes end its properties and its children, is read just to have
  // waiting entries tried again. Nobody still does not exist, yet the entry leaves because Spindle
  // has a value.
  ReadDataBytes(DataFile("TTOOLBOX", Short("TToolBox") + Short("Other") + Hex("00 00")),
                Other.get());
  EXPECT_EQ(Record(Couplings.get())->Spindle(), Library.V1);
  EXPECT_EQ(PendingReferenceCount(), 0u);
}

TEST_F(StreamTest, PendingEntryLeavesWithItsObject) {
  auto Couplings = Make<TCouplingRack>();
  ReadDataBytes(CouplingFile("Shelf.B1", "Spindles.V1"), Couplings.get());
  ASSERT_EQ(PendingReferenceCount(), 2u);
  // Only the record goes, while its rack lives on. Its two entries must go with it, or the read
  // below, with both targets alive by then, would write into freed memory.
  Record(Couplings.get())->Free();
  EXPECT_EQ(PendingReferenceCount(), 0u);
  TLibrary Library; // a later read resolves nothing into the freed record
  auto Other = Make<TToolBox>();
  ReadDataBytes(DataFile("TTOOLBOX", Short("TToolBox") + Short("Other") + Hex("00 00")),
                Other.get());
}

TEST_F(StreamTest, PendingEntriesLeaveWithTheirOwnRecordsWhileOthersGo) {
  std::string Records;
  // Each record stores one Gear path, which makes four entries with the same root and the same
  // target; only the record tells them apart.
  for (const char* Name : {"R1", "R2", "R3", "R4"})
    Records += Short("TCoupling") + Short(Name) + Short("Gear") + Hex("07") + Short("Shelf.B1") +
               Hex("00 00");
  auto Couplings = Make<TCouplingRack>();
  ReadDataBytes(DataFile("TCOUPLINGRACK", Short("TCouplingRack") + Short("Couplings") +
                                              Short("Fittings") + Hex("0E 00") + Hex("00") +
                                              Records + Hex("00")),
                Couplings.get());
  ASSERT_EQ(PendingReferenceCount(), 4u);
  Couplings->FindComponent("R1")->Free();
  Couplings->FindComponent("R2")->Free();
  EXPECT_EQ(PendingReferenceCount(), 2u);
  // R4's entry, not R3's, goes with R4 after the entries that left made room.
  Couplings->FindComponent("R4")->Free();
  EXPECT_EQ(PendingReferenceCount(), 1u);
  TLibrary Library;
  auto Other = Make<TToolBox>();
  ReadDataBytes(DataFile("TTOOLBOX", Short("TToolBox") + Short("Other") + Hex("00 00")),
                Other.get());
  // One entry of the four is left and it must still belong to R3: this read sets R3's gear and
  // brings the count to zero.
  EXPECT_EQ(As<TCoupling>(Couplings->FindComponent("R3"))->Gear(), Library.B1);
  EXPECT_EQ(PendingReferenceCount(), 0u);
}

TEST_F(StreamTest, RemoveFixupReferencesDropsARootsEntriesOrThoseOfOneName) {
  auto Couplings = Make<TCouplingRack>();
  ReadDataBytes(CouplingFile("Shelf.B1", "Spindles.V1"), Couplings.get());
  // The same references read into another root stay that root's.
  auto Other = Make<TCouplingRack>();
  ReadDataBytes(CouplingFile("Shelf.B1", "Spindles.V1"), Other.get());
  // Four entries wait, two for each rack. The name selects paths that start at the root Spindles,
  // whatever the case, and only those of Couplings, so one entry leaves.
  RemoveFixupReferences(Couplings.get(), "SPINDLES");
  EXPECT_EQ(PendingReferenceCount(), 3u);
  // A root without entries of its own removes none.
  RemoveFixupReferences(Make<TToolBox>().get());
  EXPECT_EQ(PendingReferenceCount(), 3u);
  // Destroying a rack drops what it still has waiting: the last entry of Couplings here, then both
  // entries of Other.
  Couplings.reset();
  EXPECT_EQ(PendingReferenceCount(), 2u);
  Other.reset();
  EXPECT_EQ(PendingReferenceCount(), 0u);
}

TEST_F(StreamTest, FailedReadDropsItsPendingReferences) {
  std::string File = CouplingFile("Shelf.B1", "Spindles.V1");
  // The byte cut off is the one that ends the rack's child list, so both references have already
  // been read when the data runs out.
  File.pop_back();
  auto Couplings = Make<TCouplingRack>();
  EXPECT_THROW(ReadDataBytes(File, Couplings.get()), EReadError);
  EXPECT_EQ(PendingReferenceCount(), 0u);
}

TEST_F(StreamTest, GlobalReferenceToComponentOfWrongClassIsWarnedAndNotStored) {
  TLibrary Library;
  auto Couplings = Make<TCouplingRack>();
  // Both paths lead to live components of the wrong kind: V1 is a spindle and not a gear, and
  // Shelf.Owner does not lead to a spindle. Such a reference is settled by its warning and does
  // not wait for a later read.
  ReadDataBytes(CouplingFile("Spindles.V1", "Shelf.Owner"), Couplings.get());
  EXPECT_EQ(Record(Couplings.get())->Gear(), nullptr);
  EXPECT_EQ(Record(Couplings.get())->Spindle(), nullptr);
  EXPECT_EQ(ReadWarnings(),
            (TWarnings{"R.Gear の読み込み中のｴﾗｰ: ﾌﾟﾛﾊﾟﾃｨの型が正しくありません",
                       "R.Spindle の読み込み中のｴﾗｰ: ﾌﾟﾛﾊﾟﾃｨの型が正しくありません"}));
  EXPECT_EQ(PendingReferenceCount(), 0u);
}

TEST_F(StreamTest, ReferenceHeldByAnItemThatWentAwayIsNotSet) {
  TLibrary Library;
  auto Root = Make<TTestRack>();
  // An item is its entries between 01 and 00. The collection around the items starts with 0E and
  // ends with one more 00.
  auto Item = [](const std::string& Entries) { return Hex("01") + Entries + Hex("00"); };
  const std::string Target = Short("Target") + Hex("07");
  // Two items referring to B1, one globally and one locally; then a single item replaces both
  // before the references are resolved.
  const std::string Rules = Short("Rules") + Hex("0E") + Item({}) +
                            Item(Target + Short("Shelf.B1")) + Hex("00") + Short("Rules") +
                            Hex("0E") + Item({}) + Item(Target + Short("G")) + Hex("00");
  // The gadget's data stores Rules three times in a row. In the first two lists an empty item
  // comes first, so the references sit at index 1; the last list leaves only index 0.
  const std::string Replace =
      Short("Rules") + Hex("0E") + Item(Short("Socket") + Hex("06") + Short("x")) + Hex("00");
  ReadDataBytes(DataFile("X", Short("TTestRack") + Short("R") + Hex("00") + Short("TGadget") +
                                  Short("G") + Rules + Replace + Hex("00 00") + Hex("00")),
                Root.get());
  auto* Gadget = As<TGadget>(Root->FindComponent("G"));
  ASSERT_EQ(Gadget->Rules()->Count(), 1);
  // The socket shows that the item left is the one from the last list. It must not receive a
  // target that was read for an item before it.
  EXPECT_EQ(Gadget->Rules()->Items(0)->Socket(), "x");
  EXPECT_EQ(Gadget->Rules()->Items(0)->Target(), nullptr);
  EXPECT_EQ(PendingReferenceCount(), 0u);
}

// A waiting entry keeps what its site needs beyond the component's own property under its own
// name: the item's path, and the property path as stored for its message.
TEST_F(StreamTest, WaitingReferencesKeepTheirSitesDetails) {
  // Both libraries are temporaries that end with their statements, so neither root is alive when
  // the references below are read.
  const std::string ShelfFile = WriteDataBytes(TLibrary().Shelf.get());
  const std::string VisitorsFile = WriteDataBytes(TLibrary().Spindles.get());
  auto Root = Make<TTestRack>();
  // The first item is empty and the second refers to B1, so the waiting entry has to remember
  // index 1.
  const std::string Rules = Short("Rules") + Hex("0E") + Hex("01") + Hex("00") + Hex("01") +
                            Short("Target") + Hex("07") + Short("Shelf.B1") + Hex("00 00");
  ReadDataBytes(DataFile("X", Short("TTestRack") + Short("M") + Hex("00") + Short("TGadget") +
                                  Short("G") + Rules + Hex("00 00") + Hex("00")),
                Root.get());
  auto Couplings = Make<TCouplingRack>();
  ReadDataBytes(DataFile("TCOUPLINGRACK", Short("TCouplingRack") + Short("Couplings") + Hex("00") +
                                              Short("TCoupling") + Short("R") + Short("gear") +
                                              Hex("07") + Short("Spindles.V1") + Hex("00 00") +
                                              Hex("00")),
                Couplings.get());
  ASSERT_EQ(PendingReferenceCount(), 2u);

  auto Shelf = Make<TToolBox>();
  ReadDataBytes(ShelfFile, Shelf.get());
  auto* Gadget = As<TGadget>(Root->FindComponent("G"));
  EXPECT_EQ(Gadget->Rules()->Items(0)->Target(), nullptr);
  EXPECT_EQ(Gadget->Rules()->Items(1)->Target(), Shelf->FindComponent("B1"));
  auto Spindles = Make<TSpindleRack>();
  // V1 is now found but is no gear, so the entry ends in a warning. The message says gear, as
  // stored, and not Gear, as the class declares it.
  ReadDataBytes(VisitorsFile, Spindles.get());
  EXPECT_EQ(ReadWarnings(), TWarnings{"R.gear の読み込み中のｴﾗｰ: ﾌﾟﾛﾊﾟﾃｨの型が正しくありません"});
  EXPECT_EQ(PendingReferenceCount(), 0u);
}

} // namespace
} // namespace velmora::streaming_test

/*
 * Checks how references stored as dotted names, such as Shelf.B1, are matched with live
 * components: at the end of the same read, after a later read, or not at all. The tests read bytes
 * into a root, then look at the properties that hold the references and at the number still
 * pending. A module can be found as soon as it is alive and named, so the point at which a test
 * creates its library decides whether a name resolves or waits. The pending entries outlive a
 * single read and are shared by all roots, so they must leave with the object or root they belong
 * to.
 */
#include "stream_test.h"

#include "platform/core/exceptions.h"
#include "platform/streaming/datafile.h"
#include "platform/streaming/fixups.h"

namespace velmora::streaming_test {
namespace {

using TWarnings = std::vector<std::string>;

// A cabinet "Shelf" with the books B1 and B2, and a visitor list "Visitors" with V1.
struct TLibrary {
  TOwned<TCabinet> Shelf = Make<TCabinet>();
  TOwned<TVisitorList> Visitors = Make<TVisitorList>();
  // Owned by Shelf, as V1 is by Visitors, so neither pointer is freed here and neither may be used
  // once the library is gone.
  TBook* B1;
  TVisitor* V1;

  // The modules join the lookup while they are being constructed, still unnamed. Shelf.B1 can be
  // found only after both the root and the component have their names.
  TLibrary() {
    Shelf->SetName("Shelf");
    B1 = new TBook(Shelf.get());
    B1->SetName("B1");
    (new TBook(Shelf.get()))->SetName("B2");
    Visitors->SetName("Visitors");
    V1 = new TVisitor(Visitors.get());
    V1->SetName("V1");
  }
};

// A lending list "Lending" whose record R refers to Book and Visitor as stored.
std::string LendingFile(const std::string& Book, const std::string& Visitor) {
  // 0E 00 is a collection without items, and the next 00 ends the list's own properties. In R, 07
  // marks a value stored as an identifier, which is how references are written. 00 00 ends R's
  // properties and its children, and the last 00 ends the list's children.
  return DataFile("TLENDINFOLIST", Short("TLendInfoList") + Short("Lending") +
                                       Short("RestrictionTypes") + Hex("0E 00") + Hex("00") +
                                       Short("TLendInfo") + Short("R") + Short("Book") + Hex("07") +
                                       Short(Book) + Short("Visitor") + Hex("07") + Short(Visitor) +
                                       Hex("00 00") + Hex("00"));
}

TLendInfo* Record(TComponent* Lending) {
  return As<TLendInfo>(Lending->FindComponent("R"));
}

TEST_F(StreamTest, GlobalReferenceResolvesAtTheEndOfTheRead) {
  TLibrary Library;
  auto Lending = Make<TLendInfoList>();
  // The library is already alive, so nothing has to wait. The lower-case shelf.b1 shows that
  // neither part of the name depends on case.
  ReadDataBytes(LendingFile("shelf.b1", "Visitors.V1"), Lending.get());
  EXPECT_EQ(Record(Lending.get())->Book(), Library.B1);
  EXPECT_EQ(Record(Lending.get())->Visitor(), Library.V1);
  EXPECT_EQ(PendingReferenceCount(), 0u);
}

TEST_F(StreamTest, ReferencePendsUntilALaterReadBringsItsRoot) {
  // The temporary library is destroyed at the end of this statement, so only its bytes remain and
  // Shelf cannot be found by the next read.
  const std::string ShelfFile = WriteDataBytes(TLibrary().Shelf.get());
  auto Lending = Make<TLendInfoList>();
  ReadDataBytes(LendingFile("Shelf.B1", "Nobody.V1"), Lending.get());
  EXPECT_EQ(Record(Lending.get())->Book(), nullptr);
  EXPECT_EQ(PendingReferenceCount(), 2u);

  // Created without a name: Shelf comes from the stream, so the waiting reference can match only
  // once this read has set it.
  auto Shelf = Make<TCabinet>();
  ReadDataBytes(ShelfFile, Shelf.get());
  EXPECT_EQ(Record(Lending.get())->Book(), Shelf->FindComponent("B1"));
  EXPECT_EQ(Record(Lending.get())->Visitor(), nullptr);
  // No root called Nobody turns up, so that entry outlasts the read that resolved the other one.
  EXPECT_EQ(PendingReferenceCount(), 1u);
  RemoveFixupReferences(Lending.get());
  EXPECT_EQ(PendingReferenceCount(), 0u);
}

TEST_F(StreamTest, PendingReferenceWithAValueAlreadyLeavesWithoutChange) {
  TLibrary Library;
  auto Lending = Make<TLendInfoList>();
  ReadDataBytes(LendingFile("Shelf.B1", "Nobody.V1"), Lending.get());
  // Shelf.B1 was resolved at once and Nobody.V1 waits. A value set by hand settles the matter: the
  // next read drops the entry and keeps the value.
  Record(Lending.get())->SetVisitor(Library.V1);
  auto Other = Make<TCabinet>();
  // An empty cabinet under an unrelated name; it is read only so that the pending entries are gone
  // through again.
  ReadDataBytes(DataFile("TCABINET", Short("TCabinet") + Short("Other") + Hex("00 00")),
                Other.get());
  EXPECT_EQ(Record(Lending.get())->Visitor(), Library.V1);
  EXPECT_EQ(PendingReferenceCount(), 0u);
}

TEST_F(StreamTest, PendingEntryLeavesWithItsObject) {
  auto Lending = Make<TLendInfoList>();
  ReadDataBytes(LendingFile("Shelf.B1", "Visitors.V1"), Lending.get());
  ASSERT_EQ(PendingReferenceCount(), 2u);
  // Only the record goes, while its list lives on. Both entries must leave with it, or the read
  // below, by which time both names exist, would write into freed memory.
  Record(Lending.get())->Free();
  EXPECT_EQ(PendingReferenceCount(), 0u);
  TLibrary Library; // a later read resolves nothing into the freed record
  auto Other = Make<TCabinet>();
  ReadDataBytes(DataFile("TCABINET", Short("TCabinet") + Short("Other") + Hex("00 00")),
                Other.get());
}

TEST_F(StreamTest, PendingEntriesLeaveWithTheirOwnRecordsWhileOthersGo) {
  std::string Records;
  // Each record stores a single reference, so the pending count equals the number of records still
  // waiting.
  for (const char* Name : {"R1", "R2", "R3", "R4"})
    Records += Short("TLendInfo") + Short(Name) + Short("Book") + Hex("07") + Short("Shelf.B1") +
               Hex("00 00");
  auto Lending = Make<TLendInfoList>();
  ReadDataBytes(DataFile("TLENDINFOLIST", Short("TLendInfoList") + Short("Lending") +
                                              Short("RestrictionTypes") + Hex("0E 00") + Hex("00") +
                                              Records + Hex("00")),
                Lending.get());
  ASSERT_EQ(PendingReferenceCount(), 4u);
  Lending->FindComponent("R1")->Free();
  Lending->FindComponent("R2")->Free();
  EXPECT_EQ(PendingReferenceCount(), 2u);
  // R4's entry, not R3's, goes with R4 after the entries that left made room.
  Lending->FindComponent("R4")->Free();
  EXPECT_EQ(PendingReferenceCount(), 1u);
  TLibrary Library;
  auto Other = Make<TCabinet>();
  ReadDataBytes(DataFile("TCABINET", Short("TCabinet") + Short("Other") + Hex("00 00")),
                Other.get());
  // The count of 1 above would also hold if R3's entry had been dropped in place of R4's. Only the
  // book arriving in R3 proves which one stayed.
  EXPECT_EQ(As<TLendInfo>(Lending->FindComponent("R3"))->Book(), Library.B1);
  EXPECT_EQ(PendingReferenceCount(), 0u);
}

TEST_F(StreamTest, RemoveFixupReferencesDropsARootsEntriesOrThoseOfOneName) {
  auto Lending = Make<TLendInfoList>();
  ReadDataBytes(LendingFile("Shelf.B1", "Visitors.V1"), Lending.get());
  // The same references read into another root stay that root's.
  auto Other = Make<TLendInfoList>();
  ReadDataBytes(LendingFile("Shelf.B1", "Visitors.V1"), Other.get());
  // Two roots with two entries each make 4. Of Lending's two, only the one that names the root
  // Visitors leaves, whatever its case, so 3 remain.
  RemoveFixupReferences(Lending.get(), "VISITORS");
  EXPECT_EQ(PendingReferenceCount(), 3u);
  // The temporary cabinet has no entries, so neither this call nor its destruction changes the
  // count.
  RemoveFixupReferences(Make<TCabinet>().get());
  EXPECT_EQ(PendingReferenceCount(), 3u);
  // Destroying the root takes its last entry along and leaves the two that belong to Other.
  Lending.reset();
  EXPECT_EQ(PendingReferenceCount(), 2u);
  Other.reset();
  EXPECT_EQ(PendingReferenceCount(), 0u);
}

TEST_F(StreamTest, FailedReadDropsItsPendingReferences) {
  std::string File = LendingFile("Shelf.B1", "Visitors.V1");
  // Cuts off the byte that ends the list's children, so R and both its references have been read
  // before the stream runs out.
  File.pop_back();
  auto Lending = Make<TLendInfoList>();
  EXPECT_THROW(ReadDataBytes(File, Lending.get()), EReadError);
  // Lending is still alive here, so it is the failed read that dropped the entries and not the end
  // of the root.
  EXPECT_EQ(PendingReferenceCount(), 0u);
}

TEST_F(StreamTest, GlobalReferenceToComponentOfWrongClassIsWarnedAndNotStored) {
  TLibrary Library;
  auto Lending = Make<TLendInfoList>();
  // The first name leads to a visitor where a book is wanted. No component is named Owner, yet the
  // second is reported as a wrong type instead of being left to wait, so it does lead to a
  // component, just not to a TVisitor.
  ReadDataBytes(LendingFile("Visitors.V1", "Shelf.Owner"), Lending.get());
  EXPECT_EQ(Record(Lending.get())->Book(), nullptr);
  EXPECT_EQ(Record(Lending.get())->Visitor(), nullptr);
  EXPECT_EQ(ReadWarnings(),
            (TWarnings{"R.Book の読み込み中のｴﾗｰ: ﾌﾟﾛﾊﾟﾃｨの型が正しくありません",
                       "R.Visitor の読み込み中のｴﾗｰ: ﾌﾟﾛﾊﾟﾃｨの型が正しくありません"}));
  EXPECT_EQ(PendingReferenceCount(), 0u);
}

TEST_F(StreamTest, ReferenceHeldByAnItemThatWentAwayIsNotSet) {
  TLibrary Library;
  auto Root = Make<TTestModule>();
  // 01 opens an item and 00 ends its properties, so Item({}) is an item that keeps its initial
  // values.
  auto Item = [](const std::string& Entries) { return Hex("01") + Entries + Hex("00"); };
  const std::string Target = Short("Target") + Hex("07");
  // Two items referring to B1, one globally and one locally; then a single item replaces both
  // before the references are resolved.
  const std::string Rules = Short("Rules") + Hex("0E") + Item({}) +
                            Item(Target + Short("Shelf.B1")) + Hex("00") + Short("Rules") +
                            Hex("0E") + Item({}) + Item(Target + Short("G")) + Hex("00");
  // Storing Rules again replaces the items instead of adding to them: two, two and one leave a
  // count of 1. The 06 marks a string with a length byte.
  const std::string Replace =
      Short("Rules") + Hex("0E") + Item(Short("PropName") + Hex("06") + Short("x")) + Hex("00");
  ReadDataBytes(DataFile("X", Short("TTestModule") + Short("R") + Hex("00") + Short("TGadget") +
                                  Short("G") + Rules + Replace + Hex("00 00") + Hex("00")),
                Root.get());
  auto* Gadget = As<TGadget>(Root->FindComponent("G"));
  ASSERT_EQ(Gadget->Rules()->Count(), 1);
  EXPECT_EQ(Gadget->Rules()->Items(0)->PropName(), "x");
  // B1 and G both exist, so either reference could have been resolved. Null shows that the new
  // item did not inherit one from an item that is gone.
  EXPECT_EQ(Gadget->Rules()->Items(0)->Target(), nullptr);
  EXPECT_EQ(PendingReferenceCount(), 0u);
}

// A waiting entry keeps what its site needs beyond the component's own property under its own
// name: the item's path, and the property path as stored for its message.
TEST_F(StreamTest, WaitingReferencesKeepTheirSitesDetails) {
  // Both files come from libraries that are gone after their statement, so the references read
  // below find no root and have to wait.
  const std::string ShelfFile = WriteDataBytes(TLibrary().Shelf.get());
  const std::string VisitorsFile = WriteDataBytes(TLibrary().Visitors.get());
  auto Root = Make<TTestModule>();
  // Item 0 is empty and item 1 refers to Shelf.B1. With the reference in the second item, an entry
  // that lost its index would set the wrong item or none.
  const std::string Rules = Short("Rules") + Hex("0E") + Hex("01") + Hex("00") + Hex("01") +
                            Short("Target") + Hex("07") + Short("Shelf.B1") + Hex("00 00");
  ReadDataBytes(DataFile("X", Short("TTestModule") + Short("M") + Hex("00") + Short("TGadget") +
                                  Short("G") + Rules + Hex("00 00") + Hex("00")),
                Root.get());
  auto Lending = Make<TLendInfoList>();
  // The property name is stored as book and leads to a visitor where a book is wanted, so the late
  // message must show the stored spelling and not the published Book.
  ReadDataBytes(DataFile("TLENDINFOLIST", Short("TLendInfoList") + Short("Lending") + Hex("00") +
                                              Short("TLendInfo") + Short("R") + Short("book") +
                                              Hex("07") + Short("Visitors.V1") + Hex("00 00") +
                                              Hex("00")),
                Lending.get());
  ASSERT_EQ(PendingReferenceCount(), 2u);

  auto Shelf = Make<TCabinet>();
  ReadDataBytes(ShelfFile, Shelf.get());
  auto* Gadget = As<TGadget>(Root->FindComponent("G"));
  EXPECT_EQ(Gadget->Rules()->Items(0)->Target(), nullptr);
  EXPECT_EQ(Gadget->Rules()->Items(1)->Target(), Shelf->FindComponent("B1"));
  auto Visitors = Make<TVisitorList>();
  ReadDataBytes(VisitorsFile, Visitors.get());
  // The class can be checked only once Visitors is there. The mismatch is then reported, and the
  // entry leaves all the same.
  EXPECT_EQ(ReadWarnings(), TWarnings{"R.book の読み込み中のｴﾗｰ: ﾌﾟﾛﾊﾟﾃｨの型が正しくありません"});
  EXPECT_EQ(PendingReferenceCount(), 0u);
}

} // namespace
} // namespace velmora::streaming_test

/*
 * Checks that no reference or Referrers entry is left pointing at a destroyed component, whichever
 * way it goes. A Discard is refused with a message if a registered deny-delete reference from
 * outside protects something in the subtree, whereas a direct Free clears such a reference. A
 * deny-delete reference that was never registered raises EDestructionRefused instead, before
 * anything is destroyed. The tests vary the order, depth and means of destruction, mostly on a
 * TLentBook, and then look at the surviving side.
 */
#include "framework_fixture.h"

#include "platform/core/exceptions.h"

#include <functional>
#include <initializer_list>
#include <memory>

namespace velmora::test {
namespace {

using ProtectedSubtrees = FrameworkTest;

// The shelf itself has no referrer; what protects it is a book somewhere below. The check must
// therefore search the whole subtree, and do so before a component is marked as being destroyed.
TEST_F(ProtectedSubtrees, DiscardOfAModuleHoldingALentBookIsRefusedAtAnyDepth) {
  for (bool Nested : {false, true}) {
    SCOPED_TRACE(Nested ? "book on an inner shelf" : "book on the shelf");
    // The desktop lives as long as the test, so the first pass would leave its message for the
    // second.
    Desk.Clear();
    TLentBook Library;
    TTestShelf* Discarded = Library.Shelf;
    if (Nested) {
      auto* Inner = new TTestShelf(Library.Shelf);
      auto* Book = new TTestBook(Inner);
      // This moves the reference away from Lent, whose entry goes stale, so the refusal can come
      // only from the book on the inner shelf.
      Library.Record->SetBook(Book);
    }

    TDataComponent::Discard(Discarded);
    EXPECT_EQ(Messages(), std::vector<std::string>{RefusalText});
    // The record list and the shelf are both still there.
    EXPECT_EQ(Library.Root->ComponentCount(), 2);
    EXPECT_NE(Library.Record->Book(), nullptr);
    EXPECT_FALSE(Discarded->HasState(TComponentStateFlag::csDestroying));
  }
}

// Record and the books it refers to go together with the root, so its deny-delete references
// protect nothing that would outlive them.
TEST_F(ProtectedSubtrees, ReferrerInsideTheDiscardedSubtreeDoesNotBlock) {
  TLentBook Library;
  auto* Visitor = new TTestBook(Library.Shelf);
  Library.Record->SetVisitor(Visitor);
  // Ownership is given up first, because Discard destroys the root and the owner would otherwise
  // free it again.
  TDataComponent::Discard(Library.Root.release());
  EXPECT_TRUE(Messages().empty());
}

using DirectFrees = FrameworkTest;

// Free does not ask the way Discard does: though the record is registered with a deny-delete rule,
// the book goes, directly or with its shelf, and the surviving record is left with no book.
TEST_F(DirectFrees, FreeingALentBookClearsTheRecordsBookThroughItsSetter) {
  struct TFreeCase {
    const char* Name;
    std::function<void(TLentBook&)> Free;
  };
  const TFreeCase Cases[] = {
      {"book freed directly", [](TLentBook& L) { L.Lent->Free(); }},
      {"shelf freed directly", [](TLentBook& L) { L.Shelf->Free(); }},
  };
  for (const TFreeCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TLentBook Library;
    Case.Free(Library);
    EXPECT_EQ(Library.Record->Book(), nullptr);
    EXPECT_EQ(Library.Records->ComponentCount(), 1);
  }
}

// One record holds the same book in two properties. Clearing just the first that FindReferenceProp
// reports would leave the other pointing at freed memory.
TEST_F(DirectFrees, RecordHoldingTheFreedBookTwiceHoldsItNowhere) {
  TLentBook Library;
  SetRule(*Library.Records, "Book", TRestrictionType::rtNone);
  Library.Record->SetBook(Library.Lent);
  Library.Record->SetVisitor(Library.Lent);

  TDataComponent::Discard(Library.Lent);
  EXPECT_EQ(Library.Record->Book(), nullptr);
  EXPECT_EQ(Library.Record->Visitor(), nullptr);
}

// Every order in which the two modules, a referrer and its target can go.
struct TOrderCase {
  const char* Name;
  std::function<void(TLentBook&)> Destroy;
};

// Test logs name the case rather than dumping its bytes.
void PrintTo(const TOrderCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class DestructionOrders : public FrameworkTest, public ::testing::WithParamInterface<TOrderCase> {};

// Sets up live and stale entries side by side: Record refers to Lent and Visitor, while Moved
// refers to Lent and has left a stale entry with Visitor. Each case destroys parts in its own
// order, and the cleanup then frees the rest.
TEST_P(DestructionOrders, NoReferenceOrReferrerListOutlivesItsComponent) {
  TLentBook Library;
  auto* Visitor = new TTestBook(Library.Shelf);
  Library.Record->SetVisitor(Visitor);
  auto* Moved = new TTestRecord(Library.Records);
  Moved->SetBook(Visitor);
  Moved->SetBook(Library.Lent);

  GetParam().Destroy(Library);
  // Whatever is left is checked by freeing it; the sanitizers catch any freed component used.
  if (Library.Root)
    TDataComponent::Discard(Library.Root.release());
  EXPECT_TRUE(Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    EachOrder, DestructionOrders,
    ::testing::Values(TOrderCase{"RecordsBeforeShelf",
                                 [](TLentBook& L) {
                                   L.Records->Free();
                                   // Both records have withdrawn from the book before its shelf is
                                   // freed.
                                   EXPECT_TRUE(L.Lent->Referrers().empty());
                                   L.Shelf->Free();
                                 }},
                      TOrderCase{"ShelfBeforeRecords",
                                 [](TLentBook& L) {
                                   L.Shelf->Free();
                                   EXPECT_EQ(L.Record->Book(), nullptr);
                                   EXPECT_EQ(L.Record->Visitor(), nullptr);
                                   L.Records->Free();
                                 }},
                      TOrderCase{"ReferrerBeforeTarget",
                                 [](TLentBook& L) {
                                   L.Record->Free();
                                   // The remaining entry is Moved, which still refers to Lent when
                                   // the book goes.
                                   EXPECT_EQ(L.Lent->Referrers().size(), 1u);
                                   L.Lent->Free();
                                 }},
                      TOrderCase{"TargetBeforeReferrer",
                                 [](TLentBook& L) {
                                   L.Lent->Free();
                                   L.Record->Free();
                                 }},
                      TOrderCase{"WholeRootAtExit", [](TLentBook& L) { L.Root.release()->Free(); }},
                      TOrderCase{"WholeRootDiscarded",
                                 [](TLentBook& L) { TDataComponent::Discard(L.Root.release()); }}),
    ::testing::PrintToStringParamName());

// Rules come from the module that holds a component. The root is held by none, so its own
// references to its shelf and record list cannot block; they are simply cleared when the target
// goes.
TEST_F(DirectFrees, RootWithoutOwnerTreatsItsReferencesAsRtNone) {
  TLentBook Library;
  TDataComponent::Discard(Library.Record);
  Library.Shelf->Free();
  EXPECT_EQ(Library.Root->Shelf(), nullptr);
  EXPECT_EQ(Library.Root->GetRestriction(Library.Records), TRestrictionType::rtNone);

  TDataComponent::Discard(Library.Records);
  EXPECT_EQ(Library.Root->Records(), nullptr);
  EXPECT_EQ(Library.Root->ComponentCount(), 0);
}

// A deny-delete reference that was never registered: set while the rule was rtNone, within
// one module (where nothing is registered) or across modules (a free notification).
struct TUnregisteredCase {
  const char* Name;
  bool AcrossModules;
  std::function<void(TLentBook&, TTestRecord& Target)> Free;
};

// Test logs name the case rather than dumping its bytes.
void PrintTo(const TUnregisteredCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

// Runs each way of freeing against a reference that became deny-delete only after it was set, so
// the target's Referrers knows nothing of it.
class UnregisteredDenyDelete : public FrameworkTest,
                               public ::testing::WithParamInterface<TUnregisteredCase> {};

TEST_P(UnregisteredDenyDelete, ErrorIsRaisedBeforeAnythingIsDestroyed) {
  const TUnregisteredCase& Case = GetParam();
  TLentBook Library;
  // The fixture's record is registered with Lent and would distort the case, so it goes first.
  TDataComponent::Discard(Library.Record);
  auto* Target = new TTestRecord(Library.Records);
  auto* Referrer = new TTestRecord(Library.Records);
  auto* Bystander = new TTestRecord(Library.Records);
  // Target sits in the same list as Referrer, whereas Lent sits in another module; the two kinds
  // of link are announced in different ways.
  TDataComponent* Referred = Case.AcrossModules ? static_cast<TDataComponent*>(Library.Lent)
                                                : static_cast<TDataComponent*>(Target);
  // With both rules at rtNone the two references below are set without being registered. Putting
  // Visitor back to deny-delete afterwards does not register them later, which the assertion
  // confirms.
  SetRule(*Library.Records, "Visitor", TRestrictionType::rtNone);
  SetRule(*Library.Records, "Book", TRestrictionType::rtNone);
  Referrer->SetVisitor(Referred);
  // The bystander's rtNone reference would be cleared by a notice sent before the error.
  Bystander->SetBook(Library.Lent);
  SetRule(*Library.Records, "Visitor", TRestrictionType::rtDenyDelete);
  ASSERT_TRUE(Referred->Referrers().empty());

  // The try block is used instead of EXPECT_THROW because the message is checked too.
  try {
    Case.Free(Library, *Target);
    FAIL() << "no error";
  } catch (const EDestructionRefused& E) {
    EXPECT_EQ(E.Message(), "参照制約エラー");
  }
  EXPECT_EQ(Library.Shelf->ComponentCount(), 1);
  // Target, Referrer and Bystander are all still there. Bystander keeping its Book shows that the
  // search for objections ran before the first notice was sent.
  EXPECT_EQ(Library.Records->ComponentCount(), 3);
  EXPECT_EQ(Referrer->Visitor(), Referred);
  EXPECT_EQ(Bystander->Book(), Library.Lent);
  // A component left in this state after a refusal would count as dying although it lives on.
  EXPECT_FALSE(Referred->HasState(TComponentStateFlag::csDestroying));
  // The error is raised to the caller, not shown as a message, even when the way was Discard.
  EXPECT_TRUE(Messages().empty());

  // Once the rule allows it, the same free goes through and clears the reference.
  SetRule(*Library.Records, "Visitor", TRestrictionType::rtNone);
  Case.Free(Library, *Target);
  EXPECT_EQ(Referrer->Visitor(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    EachWay, UnregisteredDenyDelete,
    ::testing::Values(TUnregisteredCase{"SiblingFreedDirectly", false,
                                        [](TLentBook&, TTestRecord& Target) { Target.Free(); }},
                      TUnregisteredCase{"SiblingDiscarded", false,
                                        [](TLentBook&, TTestRecord& Target) {
                                          TDataComponent::Discard(&Target);
                                        }},
                      TUnregisteredCase{"PartnerFreedDirectly", true,
                                        [](TLentBook& L, TTestRecord&) { L.Lent->Free(); }},
                      TUnregisteredCase{"PartnerFreedWithItsModule", true,
                                        [](TLentBook& L, TTestRecord&) { L.Shelf->Free(); }}),
    ::testing::PrintToStringParamName());

using CascadeNotices = FrameworkTest;

// Cascading makes the record list shrink while the notices are still being sent, so the walk must
// cope with entries vanishing under it. Of seven records, three and Chained refer to the book,
// Middle refers to Chained and one more to Middle; these six go and Unrelated stays.
TEST_F(CascadeNotices, EveryCascadingReferrerGoesWhileTheNoticesAreSent) {
  TLentBook Library;
  SetRule(*Library.Records, "Book", TRestrictionType::rtCascadeDelete);
  SetRule(*Library.Records, "Visitor", TRestrictionType::rtCascadeDelete);
  // This record was registered under the default deny-delete rule, so it is replaced by records
  // made under the cascade rule.
  TDataComponent::Discard(Library.Record);
  // Partners of the book in another module, and a chain of siblings in the record list.
  for (int I = 0; I < 3; ++I)
    (new TTestRecord(Library.Records))->SetBook(Library.Lent);
  auto* Chained = new TTestRecord(Library.Records);
  Chained->SetBook(Library.Lent);
  auto* Middle = new TTestRecord(Library.Records);
  Middle->SetVisitor(Chained);
  (new TTestRecord(Library.Records))->SetVisitor(Middle);
  auto* Unrelated = new TTestRecord(Library.Records);

  TDataComponent::Discard(Library.Lent);
  ASSERT_EQ(Library.Records->ComponentCount(), 1);
  EXPECT_EQ(Library.Records->Components(0), Unrelated);
  EXPECT_EQ(Library.Shelf->ComponentCount(), 0);
}

// Visitor keeps its deny-delete rule, so Protector guards Cascading. The cascade from the book is
// refused for that record, with a message, but the book itself still goes.
TEST_F(CascadeNotices, RefusedCascadeKeepsTheReferrerButDropsItsReference) {
  TLentBook Library;
  SetRule(*Library.Records, "Book", TRestrictionType::rtCascadeDelete);
  TDataComponent::Discard(Library.Record);
  auto* Cascading = new TTestRecord(Library.Records);
  Cascading->SetBook(Library.Lent);
  auto* Protector = new TTestRecord(Library.Records);
  Protector->SetVisitor(Cascading);

  TDataComponent::Discard(Library.Lent);
  EXPECT_EQ(Messages(), std::vector<std::string>{RefusalText});
  EXPECT_EQ(Library.Shelf->ComponentCount(), 0);
  EXPECT_EQ(Library.Records->ComponentCount(), 2);
  // The kept record may not go on pointing at the destroyed book, so its reference is cleared
  // although the cascade failed.
  EXPECT_EQ(Cascading->Book(), nullptr);
  EXPECT_EQ(Protector->Visitor(), Cascading);
}

// A component may be destroyed without Free: by delete, by a std::unique_ptr with the default
// deleter, or at the end of its scope. Its referrers must still let go of it.
struct TNoFreeCase {
  const char* Name;
  std::function<void(TTestRecordList& Records, TTestRecord& Referrer)> LendAndDestroy;
};

// Test logs name the case rather than dumping its bytes.
void PrintTo(const TNoFreeCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class DestructionWithoutFree : public FrameworkTest,
                               public ::testing::WithParamInterface<TNoFreeCase> {};

// Each case lends a book from a shelf of its own to Referrer and destroys it without calling Free,
// so the clean-up has to hang on the destructors.
TEST_P(DestructionWithoutFree, LeavesNoReferenceToTheDestroyedBook) {
  TLentBook Library;
  TDataComponent::Discard(Library.Record);
  auto* Referrer = new TTestRecord(Library.Records);
  GetParam().LendAndDestroy(*Library.Records, *Referrer);
  // Read after the case has returned, when book and shelf are gone.
  EXPECT_EQ(Referrer->Book(), nullptr);
  // The referrer's withdrawal from the destroyed book's list would touch freed memory.
  TDataComponent::Discard(Referrer);
  EXPECT_EQ(Library.Records->ComponentCount(), 0);
  EXPECT_TRUE(Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    EachWay, DestructionWithoutFree,
    ::testing::Values(TNoFreeCase{"LentBookDeleted",
                                  [](TTestRecordList& Records, TTestRecord& Referrer) {
                                    // Records.Owner() is the root, so this is an extra shelf
                                    // beside the fixture's; deleting it below must also take it
                                    // off the root.
                                    auto* Shelf = new TTestShelf(Records.Owner());
                                    auto* Book = new TTestBook(Shelf);
                                    Referrer.SetBook(Book);
                                    delete Book;
                                    // A deleted book must leave its owner's list, or deleting the
                                    // shelf would destroy it a second time.
                                    EXPECT_EQ(Shelf->ComponentCount(), 0);
                                    delete Shelf;
                                  }},
                      TNoFreeCase{"ShelfInADefaultUniquePtr",
                                  [](TTestRecordList&, TTestRecord& Referrer) {
                                    auto Shelf = std::make_unique<TTestShelf>(nullptr);
                                    Referrer.SetBook(new TTestBook(Shelf.get()));
                                    // Makes sure the link is registered, so the case really covers
                                    // a referrer that has to be told. The shelf goes when the
                                    // lambda ends.
                                    ASSERT_FALSE(Referrer.Book()->Referrers().empty());
                                  }},
                      TNoFreeCase{"ShelfOutOfScope",
                                  [](TTestRecordList&, TTestRecord& Referrer) {
                                    // The shelf is on the stack, but the book it owns is on the
                                    // heap and goes in the shelf's destructor.
                                    TTestShelf Shelf(nullptr);
                                    Referrer.SetBook(new TTestBook(&Shelf));
                                  }}),
    ::testing::PrintToStringParamName());

// The free starts at a component that is no data component, so the search for objections has to
// reach the book through it, the root and the shelf before a state is changed.
TEST_F(DirectFrees, ARefusedFreeLeavesNoComponentInTheDestroyingState) {
  // A library held by a plain component (as a form holds its parts) and a record outside it
  // whose deny-delete reference to the book was never registered.
  TOwned<TComponent> Holder(new TComponent(nullptr));
  auto* Root = new TTestRoot(Holder.get());
  auto* Book = new TTestBook(Root->Shelf());
  TLentBook Outside;
  // Switching the rule off and on around SetBook leaves the reference deny-delete but
  // unregistered, so the free is met by an error and not by an entry in Referrers.
  SetRule(*Outside.Records, "Book", TRestrictionType::rtNone);
  Outside.Record->SetBook(Book);
  SetRule(*Outside.Records, "Book", TRestrictionType::rtDenyDelete);

  try {
    Holder->Free();
    FAIL() << "freed";
  } catch (const EDestructionRefused& E) {
    EXPECT_EQ(E.Message(), "参照制約エラー");
  }
  // Checks each level from the holder down to the book, the record list beside it and the outside
  // record: a mark set on the way down and not taken back would show here.
  for (TComponent* Stays : std::initializer_list<TComponent*>{
           Holder.get(), Root, Root->Shelf(), Root->Records(), Book, Outside.Record})
    EXPECT_FALSE(Stays->HasState(TComponentStateFlag::csDestroying)) << Stays->ClassName();
  // Ends the objection, so that no deny-delete reference to the book is left when the holder goes
  // at the end of the test.
  Outside.Record->SetBook(nullptr);
}

} // namespace
} // namespace velmora::test

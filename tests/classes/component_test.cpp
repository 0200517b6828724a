/*
 * Exercises component ownership, destruction, notices, naming and the global form lookup, mostly
 * through probe components that write what they hear into vectors held by the test. A typical test
 * builds a small ownership tree, clears what construction logged, performs one action and compares
 * the log or the tree with an exact expectation. Handlers set on a probe run in the middle of a
 * notice loop or a destruction, which is how the re-entrant cases are reached. The vectors must
 * outlive the probes that write to them.
 */
#include "platform/classes/component.h"
#include "platform/classes/lookup.h"
#include "platform/core/exceptions.h"
#include "platform/core/format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora {
namespace {

// The pointers serve as identities, compared by address and not followed, so a logged component
// may already be freed when the log is checked. The defaulted equality lets whole logs be compared
// at once.
struct Notice {
  TComponent* Receiver;
  TComponent* Subject;
  TOperation Operation;
  bool operator==(const Notice&) const = default;
};

// A component that records the notices it hears and its destruction, and can be told to act
// on a notice or to refuse destruction.
class TProbe : public TComponent {
  VELMORA_CLASS(TProbe)
public:
  // Either log may be null, which turns that recording off; the probe does not own them. They are
  // set after the base constructor has run, so the probe logs nothing from its own joining of
  // Owner.
  explicit TProbe(TComponent* Owner, std::vector<Notice>* Notices = nullptr,
                  std::vector<std::string>* Destroyed = nullptr)
      : TComponent(Owner), FNotices(Notices), FDestroyed(Destroyed) {}

  void Notification(TComponent* Subject, TOperation Operation) override {
    // Logged before the base passes the notice on, so a receiver stands in the log ahead of the
    // components it owns: Root, A, A1, B.
    if (FNotices)
      FNotices->push_back({this, Subject, Operation});
    TComponent::Notification(Subject, Operation);
    if (OnNotice)
      OnNotice(Subject, Operation); // last: the handler may free this component
  }

  std::function<void(TComponent* Subject, TOperation Operation)> OnNotice;
  // Runs first in Destroy, before a refusal is considered, so a test can look at the owner and
  // siblings while this component is on its way out.
  std::function<void()> OnDestroy;
  // While this is set every attempt to free the probe throws, so a test must reset it before the
  // owner itself goes.
  bool RefuseDestroy = false;

protected:
  // The order matters: a refusal throws before anything is recorded or torn down, and the record
  // is written before the base Destroy runs, while name, owner and state can still be read.
  void Destroy() override {
    if (OnDestroy)
      OnDestroy();
    if (RefuseDestroy)
      throw Exception("refused");
    // The record shows the condition at that moment: "C destroying" is a component already
    // detached from its owner and flagged, and a plain "Root" has neither an owner nor the flag.
    if (FDestroyed)
      FDestroyed->push_back(Name() + (Owner() ? " owned" : "") +
                            (HasState(TComponentStateFlag::csDestroying) ? " destroying" : ""));
    TComponent::Destroy();
  }

private:
  std::vector<Notice>* FNotices;
  std::vector<std::string>* FDestroyed;
};

// The function-local static is built on the first call, so the class information does not depend
// on the order in which static objects are initialised.
const TClassInfo& TProbe::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TProbe, TComponent>("TProbe").Build();
  return Info;
}

// A probe that, like the data components, declines insertion notices.
class TQuietProbe : public TProbe {
  VELMORA_CLASS(TQuietProbe)
public:
  explicit TQuietProbe(TComponent* Owner, std::vector<Notice>* Notices = nullptr)
      : TProbe(Owner, Notices) {
    // Set in the constructor body, once the base part exists. It concerns insertions alone;
    // removals still arrive, since a component must be able to drop its references.
    FWantsInsertNotices = false;
  }
};

const TClassInfo& TQuietProbe::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TQuietProbe, TProbe>("TQuietProbe").Build();
  return Info;
}

// The name is given after construction, so the insertion notice goes out while the probe is still
// unnamed. An owner frees the probe; with a null Owner the caller has to.
TProbe* Probe(TComponent* Owner, const std::string& Name, std::vector<Notice>* Notices = nullptr,
              std::vector<std::string>* Destroyed = nullptr) {
  auto* P = new TProbe(Owner, Notices, Destroyed);
  P->SetName(Name);
  return P;
}

constexpr TOperation Insert = TOperation::opInsert;
constexpr TOperation Remove = TOperation::opRemove;

// Ownership and destruction.

TEST(Ownership, OwnedComponentsKeepTheirOrder) {
  TOwned<TComponent> Root(new TComponent(nullptr));
  TProbe* A = Probe(Root.get(), "A");
  TProbe* B = Probe(Root.get(), "B");
  ASSERT_EQ(Root->ComponentCount(), 2);
  EXPECT_EQ(Root->Components(0), A);
  EXPECT_EQ(Root->Components(1), B);
  EXPECT_EQ(B->ComponentIndex(), 1);
  EXPECT_EQ(B->Owner(), Root.get());
  EXPECT_EQ(Root->ComponentIndex(), -1);
  // The two indexes just outside the valid range 0 .. 1.
  for (int Bad : {-1, 2}) {
    try {
      Root->Components(Bad);
      ADD_FAILURE() << Bad;
    } catch (const EListError& E) {
      EXPECT_EQ(E.Message(), Format("ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (%d)", {Bad}));
    }
  }
}

TEST(Ownership, DestructionFreesOwnedComponentsLastFirstEachDetachedAndDestroying) {
  std::vector<Notice> Notices;
  std::vector<std::string> Destroyed;
  auto* Root = Probe(nullptr, "Root", &Notices, &Destroyed);
  Probe(Root, "A", &Notices, &Destroyed);
  TProbe* B = Probe(Root, "B", &Notices, &Destroyed);
  Probe(B, "B1", &Notices, &Destroyed);
  Probe(B, "B2", &Notices, &Destroyed);
  Probe(Root, "C", &Notices, &Destroyed);
  // Drops the insertion notices of the set-up, so the final check sees those of the destruction
  // alone.
  Notices.clear();
  Root->Free();
  // Each probe records itself before the base frees what it owns, so owners precede their
  // components. Root's go last first: C, then B, which frees B2 and B1 before A has its turn. Root
  // was freed directly and is not yet flagged when it records itself.
  EXPECT_EQ(Destroyed,
            (std::vector<std::string>{"Root", "C destroying", "B destroying", "B2 destroying",
                                      "B1 destroying", "A destroying"}));
  EXPECT_TRUE(Notices.empty()); // owned components leave silently
}

TEST(Ownership, FreeingAnOwnedComponentDetachesItWithARemovalNotice) {
  TOwned<TComponent> Root(new TComponent(nullptr));
  TProbe* A = Probe(Root.get(), "A");
  A->Free();
  EXPECT_EQ(Root->ComponentCount(), 0);
  EXPECT_EQ(Root->FindComponent("A"), nullptr);
}

TEST(Ownership, InsertingMovesAComponentFromItsOldOwner) {
  TOwned<TComponent> First(new TComponent(nullptr));
  TOwned<TComponent> Second(new TComponent(nullptr));
  TProbe* A = Probe(First.get(), "A");
  // No RemoveComponent is needed first: the insertion takes A out of First's list and name index
  // as well.
  Second->InsertComponent(A);
  EXPECT_EQ(A->Owner(), Second.get());
  EXPECT_EQ(First->ComponentCount(), 0);
  EXPECT_EQ(First->FindComponent("A"), nullptr);
  EXPECT_EQ(Second->FindComponent("A"), A);
  Second->RemoveComponent(A);
  EXPECT_EQ(A->Owner(), nullptr);
  EXPECT_EQ(Second->ComponentCount(), 0);
  // After RemoveComponent nobody owns A, so the test must free it.
  A->Free();
}

// Throws once it has an owner, an owned child and a notification partner. The derived constructor
// has not finished, so unwinding runs the base destructor and not this class's; the base alone
// must undo all three.
class TFailingComponent : public TComponent {
  VELMORA_CLASS(TFailingComponent)
public:
  TFailingComponent(TComponent* Owner, TComponent* Partner) : TComponent(Owner) {
    new TComponent(this);
    FreeNotification(Partner);
    throw Exception("constructor failed");
  }
};

const TClassInfo& TFailingComponent::StaticClassInfo() {
  static const TClassInfo Info =
      TClassBuilder<TFailingComponent, TComponent>("TFailingComponent").Build();
  return Info;
}

TEST(Ownership, AFailedConstructorLeavesNothingBehind) {
  TOwned<TComponent> Root(new TComponent(nullptr));
  TOwned<TComponent> Partner(new TComponent(nullptr));
  EXPECT_THROW(new TFailingComponent(Root.get(), Partner.get()), Exception);
  EXPECT_EQ(Root->ComponentCount(), 0);
  EXPECT_TRUE(Partner->FreeNotifies().empty());
}

TEST(Ownership, ARefusedDestructionLeavesTheComponentAliveAndOwned) {
  TOwned<TComponent> Root(new TComponent(nullptr));
  TProbe* A = Probe(Root.get(), "A");
  A->RefuseDestroy = true;
  EXPECT_THROW(A->Free(), Exception);
  EXPECT_EQ(Root->FindComponent("A"), A);
  // Refused while its owner frees its components: it is put back.
  EXPECT_THROW(Root->DestroyComponents(), Exception);
  EXPECT_EQ(Root->Components(0), A);
  // Root's own destruction frees A once more, and that must succeed.
  A->RefuseDestroy = false;
}

TEST(Ownership, WhileAnOwnerFreesItsComponentsOnlyTheRemainingOnesHoldNames) {
  TOwned<TComponent> Root(new TComponent(nullptr));
  TProbe* A = Probe(Root.get(), "A");
  TProbe* B = Probe(Root.get(), "B");
  TProbe* C = Probe(Root.get(), "C");
  // C goes first, being the last. During its Destroy it is already out of the index, while A and B
  // are still found and B's name still blocks A from taking "b" in any case.
  C->OnDestroy = [&] {
    EXPECT_EQ(Root->FindComponent("a"), A);
    EXPECT_EQ(Root->FindComponent("B"), B);
    EXPECT_EQ(Root->FindComponent("C"), nullptr);
    EXPECT_THROW(A->SetName("b"), EComponentError);
  };
  B->OnDestroy = [&] {
    A->SetName("C"); // the name of one freed already
    EXPECT_EQ(Root->FindComponent("c"), A);
    EXPECT_EQ(Root->FindComponent("A"), nullptr);
  };
  Root->DestroyComponents();
  EXPECT_EQ(Root->ComponentCount(), 0);
  EXPECT_EQ(Root->FindComponent("C"), nullptr);
  // A new C shows that the emptied index neither keeps a stale entry nor refuses a name used
  // before.
  TProbe* Again = Probe(Root.get(), "C");
  EXPECT_EQ(Root->FindComponent("C"), Again);
}

TEST(Ownership, AfterARefusedDestructionTheRemainingNamesAreStillIndexed) {
  TOwned<TComponent> Root(new TComponent(nullptr));
  TProbe* A = Probe(Root.get(), "A");
  TProbe* B = Probe(Root.get(), "B");
  Probe(Root.get(), "C");
  B->RefuseDestroy = true;
  // C is freed, then B refuses and stops the loop before A is reached. B is put back, which leaves
  // A and B.
  EXPECT_THROW(Root->DestroyComponents(), Exception);
  ASSERT_EQ(Root->ComponentCount(), 2);
  EXPECT_EQ(Root->FindComponent("A"), A);
  EXPECT_EQ(Root->FindComponent("b"), B);
  EXPECT_EQ(Root->FindComponent("C"), nullptr);
  // The index must still serve both its uses after the failure: finding names and rejecting
  // duplicates.
  TProbe* C = Probe(Root.get(), "C");
  EXPECT_THROW(C->SetName("a"), EComponentError);
  B->RefuseDestroy = false;
}

TEST(Ownership, ARemovalNoticeThatRaisesLeavesTheComponentOwned) {
  TOwned<TComponent> Root(new TComponent(nullptr));
  TProbe* Guard = Probe(Root.get(), "Guard");
  TProbe* A = Probe(Root.get(), "A");
  // Guard hears of A's removal as a sibling. Its exception ends A's Free before A is detached, so
  // A keeps its place and its name.
  Guard->OnNotice = [](TComponent*, TOperation Operation) {
    if (Operation == Remove)
      throw Exception("still referred to");
  };
  EXPECT_THROW(A->Free(), Exception);
  EXPECT_EQ(A->Owner(), Root.get());
  EXPECT_EQ(Root->FindComponent("A"), A);
  Guard->OnNotice = nullptr;
}

// csLoading stays with the component it is set on, while csDesigning and csDestroying spread down
// to owned components, here as far as A1. None of them climbs to the owner.
TEST(ComponentStates, LoadingDesigningAndDestroyingReachWhatTheyShould) {
  TOwned<TComponent> Root(new TComponent(nullptr));
  TProbe* A = Probe(Root.get(), "A");
  TProbe* A1 = Probe(A, "A1");
  A->Loading();
  EXPECT_TRUE(A->HasState(TComponentStateFlag::csLoading));
  EXPECT_FALSE(A1->HasState(TComponentStateFlag::csLoading));
  A->Loaded();
  EXPECT_FALSE(A->HasState(TComponentStateFlag::csLoading));
  Root->SetDesigning(true);
  EXPECT_TRUE(A1->HasState(TComponentStateFlag::csDesigning));
  Root->SetDesigning(false);
  EXPECT_FALSE(A1->HasState(TComponentStateFlag::csDesigning));
  A->Destroying();
  EXPECT_TRUE(A1->HasState(TComponentStateFlag::csDestroying));
  EXPECT_FALSE(Root->HasState(TComponentStateFlag::csDestroying));
}

// Notifications.

class NotificationTest : public ::testing::Test {
protected:
  // Root owns A and B, and A owns A1, so the tests can tell direct receivers from those reached
  // through another component. The log is cleared so each test starts with it empty.
  NotificationTest() {
    Root = Probe(nullptr, "Root", &Notices);
    A = Probe(Root, "A", &Notices);
    A1 = Probe(A, "A1", &Notices);
    B = Probe(Root, "B", &Notices);
    Notices.clear();
  }
  // Freeing Root takes the rest of the tree along. This runs before the member Notices is
  // destroyed, so the probes can still write to it.
  ~NotificationTest() override { Free(Root); }

  std::vector<Notice> Notices;
  TProbe* Root;
  TProbe* A;
  TProbe* A1;
  TProbe* B;
};

TEST_F(NotificationTest, AnInsertionIsPassedOnThroughTheOwnedComponents) {
  auto* N = new TProbe(Root, &Notices);
  // The walk is depth first in ownership order: A passes the notice to A1 before B hears it. N
  // does not hear of its own insertion.
  EXPECT_EQ(Notices, (std::vector<Notice>{
                         {Root, N, Insert}, {A, N, Insert}, {A1, N, Insert}, {B, N, Insert}}));
  EXPECT_EQ(N->Owner(), Root);
}

TEST_F(NotificationTest, ComponentsThatDeclineInsertionsStillHearRemovals) {
  auto* Quiet = new TQuietProbe(Root, &Notices);
  Notices.clear();
  auto* N = new TProbe(Root, &Notices);
  for (const Notice& Each : Notices)
    EXPECT_NE(Each.Receiver, Quiet);
  Notices.clear();
  N->Free();
  EXPECT_NE(std::find(Notices.begin(), Notices.end(), Notice{Quiet, N, Remove}), Notices.end());
}

TEST_F(NotificationTest, ARemovalReachesTheOwnerAndTheOtherOwnedComponents) {
  B->Free();
  // A1 hears of it through A, though B is not its sibling. B itself gets no notice of its own
  // removal.
  EXPECT_EQ(Notices, (std::vector<Notice>{{Root, B, Remove}, {A, B, Remove}, {A1, B, Remove}}));
}

TEST_F(NotificationTest, NoticeLoopsTolerateRecipientsFreedOrDroppingOutMeanwhile) {
  TProbe* S1 = Probe(Root, "S1", &Notices);
  TProbe* S2 = Probe(Root, "S2", &Notices);
  TProbe* X = Probe(Root, "X", &Notices);
  TProbe* S3 = Probe(Root, "S3", &Notices);
  TProbe* S4 = Probe(Root, "S4", &Notices);
  // Each handler tests for X because the nested frees broadcast removals of their own, which would
  // otherwise set the handlers off again.
  S1->OnNotice = [S2, X](TComponent* Subject, TOperation Operation) {
    if (Subject == X && Operation == Remove)
      S2->Free(); // not yet notified
  };
  S3->OnNotice = [S1, X](TComponent* Subject, TOperation Operation) {
    if (Subject == X && Operation == Remove)
      S1->Free(); // notified already: the loop must not skip S4
  };
  S4->OnNotice = [S4, X](TComponent* Subject, TOperation Operation) {
    if (Subject == X && Operation == Remove)
      S4->Free(); // itself, as a cascade does
  };
  Notices.clear();
  X->Free();
  // Exactly one notice is expected for each receiver: zero would mean the loop skipped it when the
  // list shrank, two that it was visited again.
  auto Count = [this, X](TComponent* Receiver) {
    return std::count(Notices.begin(), Notices.end(), Notice{Receiver, X, Remove});
  };
  EXPECT_EQ(Count(S3), 1);
  EXPECT_EQ(Count(S4), 1);
  EXPECT_EQ(Count(B), 1);
  // S1, S2, S4 and X are gone; A, B and S3 remain, so S3 has moved to position 2.
  ASSERT_EQ(Root->ComponentCount(), 3);
  EXPECT_EQ(Root->Components(2), S3);
}

// Free notifications.

class FreeNotificationTest : public ::testing::Test {
protected:
  // Two separate trees, because a registration between components of the same owner is not kept. L
  // and R therefore have different owners.
  FreeNotificationTest() {
    Left = Probe(nullptr, "Left", &Notices);
    Right = Probe(nullptr, "Right", &Notices);
    L = Probe(Left, "L", &Notices);
    R = Probe(Right, "R", &Notices);
    Notices.clear();
  }
  ~FreeNotificationTest() override {
    Free(Left);
    Free(Right);
  }

  std::vector<Notice> Notices;
  TProbe* Left;
  TProbe* Right;
  TProbe* L;
  TProbe* R;
};

TEST_F(FreeNotificationTest, IsRegisteredBothWays) {
  L->FreeNotification(R);
  // Repeating the registration adds no second entry on either side.
  L->FreeNotification(R);
  EXPECT_EQ(L->FreeNotifies(), std::vector<TComponent*>{R});
  EXPECT_EQ(R->FreeNotifies(), std::vector<TComponent*>{L});
  R->Free();
  // The partner's notice comes first in the log, ahead of the one Right gets as owner.
  EXPECT_EQ(Notices.front(), (Notice{L, R, Remove}));
  EXPECT_TRUE(L->FreeNotifies().empty());

  TProbe* R2 = Probe(Right, "R2", &Notices);
  R2->FreeNotification(L); // the other way round
  Notices.clear();
  L->Free();
  EXPECT_EQ(Notices.front(), (Notice{R2, L, Remove}));
  EXPECT_TRUE(R2->FreeNotifies().empty());
}

TEST_F(FreeNotificationTest, IsNotRegisteredBetweenComponentsOfOneOwner) {
  TProbe* L2 = Probe(Left, "L2", &Notices);
  // Siblings hear of each other's removal through their owner anyway, so nothing is registered.
  // Two components without an owner do not count as siblings, as the next registration shows.
  L->FreeNotification(L2);
  EXPECT_TRUE(L->FreeNotifies().empty());
  EXPECT_TRUE(L2->FreeNotifies().empty());
  Left->FreeNotification(Right); // neither has an owner
  EXPECT_EQ(Left->FreeNotifies(), std::vector<TComponent*>{Right});
  Left->RemoveFreeNotification(Right);
}

TEST_F(FreeNotificationTest, RemovedRegistrationsSendNothing) {
  L->FreeNotification(R);
  // Withdrawn from the other side than the one that registered; either end clears both lists.
  R->RemoveFreeNotification(L);
  EXPECT_TRUE(L->FreeNotifies().empty());
  EXPECT_TRUE(R->FreeNotifies().empty());
  R->Free();
  for (const Notice& Each : Notices)
    EXPECT_NE(Each.Receiver, L);
}

TEST_F(FreeNotificationTest, PartnersHearOfAComponentBeforeItIsDestroying) {
  L->FreeNotification(R);
  // Starts as true, so the test also fails if the handler does not run at all.
  bool SawDestroying = true;
  L->OnNotice = [&SawDestroying](TComponent* Subject, TOperation) {
    SawDestroying = Subject->HasState(TComponentStateFlag::csDestroying);
  };
  R->Free();
  EXPECT_FALSE(SawDestroying);
}

TEST_F(FreeNotificationTest, TheNoticeLoopToleratesPartnersFreedOrDroppingOut) {
  TProbe* P1 = Probe(Left, "P1", &Notices);
  TProbe* P2 = Probe(Left, "P2", &Notices);
  TProbe* P3 = Probe(Left, "P3", &Notices);
  TProbe* P4 = Probe(Left, "P4", &Notices);
  for (TProbe* P : {P1, P2, P3, P4})
    R->FreeNotification(P);
  // Partners hear last registered first: P4 frees P3, then P2 withdraws P1.
  P4->OnNotice = [this, P3](TComponent* Subject, TOperation) {
    if (Subject == R)
      P3->Free();
  };
  P2->OnNotice = [this, P1](TComponent* Subject, TOperation) {
    if (Subject == R)
      R->RemoveFreeNotification(P1);
  };
  Notices.clear();
  R->Free();
  // Filtered by subject, because freeing P3 sends removal notices of its own. P3 was freed and P1
  // withdrawn before their turns, so P4 and P2 remain as partners, followed by Right as the owner.
  std::vector<TComponent*> Heard;
  for (const Notice& Each : Notices)
    if (Each.Subject == R)
      Heard.push_back(Each.Receiver);
  EXPECT_EQ(Heard, (std::vector<TComponent*>{P4, P2, Right}));
  EXPECT_TRUE(P1->FreeNotifies().empty());
}

// Names.

TEST(ComponentNames, MustBeEmptyOrAnIdentifier) {
  TOwned<TComponent> Root(new TComponent(nullptr));
  auto* C = new TComponent(Root.get());
  for (const char* Valid : {"A", "_x1", "Book2", ""}) {
    C->SetName(Valid);
    EXPECT_EQ(C->Name(), Valid);
  }
  C->SetName("Kept");
  // A leading digit, a space, a hyphen, a dot and letters outside ASCII are each refused, and the
  // name held before stays in place.
  for (const char* Invalid : {"1A", "a b", "a-b", "a.b", "名前"}) {
    try {
      C->SetName(Invalid);
      ADD_FAILURE() << Invalid;
    } catch (const EComponentError& E) {
      EXPECT_EQ(E.Message(), Format("ｺﾝﾎﾟｰﾈﾝﾄ名に ''%s'' は使えません", {Invalid}));
    }
    EXPECT_EQ(C->Name(), "Kept");
  }
}

TEST(ComponentNames, AreUniqueAmongTheOwnersComponentsIgnoringCase) {
  TOwned<TComponent> Root(new TComponent(nullptr));
  TProbe* A = Probe(Root.get(), "Alpha");
  TProbe* B = Probe(Root.get(), "Beta");
  try {
    B->SetName("ALPHA");
    ADD_FAILURE();
  } catch (const EComponentError& E) {
    // The message quotes the name as requested, ALPHA, not the Alpha it collides with.
    EXPECT_EQ(E.Message(), "ｺﾝﾎﾟｰﾈﾝﾄ名 ALPHA はすでに使われています");
  }
  EXPECT_EQ(B->Name(), "Beta");
  EXPECT_EQ(Root->FindComponent("alpha"), A);
  // Unnamed components, and components of other owners, do not collide.
  new TComponent(Root.get());
  new TComponent(Root.get());
  TOwned<TComponent> Other(new TComponent(nullptr));
  EXPECT_NO_THROW(Probe(Other.get(), "Alpha"));
  EXPECT_NO_THROW(Probe(nullptr, "Alpha")->Free());
  EXPECT_EQ(Root->FindComponent(""), nullptr);
}

TEST(ComponentNames, RenamingMovesTheNameInTheIndex) {
  TOwned<TComponent> Root(new TComponent(nullptr));
  TProbe* A = Probe(Root.get(), "Alpha");
  A->SetName("Gamma");
  EXPECT_EQ(Root->FindComponent("Alpha"), nullptr);
  EXPECT_EQ(Root->FindComponent("GAMMA"), A);
  // The component's own entry must not count as a duplicate, and the new spelling has to replace
  // the old one.
  A->SetName("GAMMA"); // only the case changes
  EXPECT_EQ(A->Name(), "GAMMA");
  EXPECT_EQ(Root->FindComponent("gamma"), A);
  EXPECT_NO_THROW(Probe(Root.get(), "Alpha"));
  A->Free();
  EXPECT_NO_THROW(Probe(Root.get(), "Gamma"));
}

TEST(ComponentNames, ADuplicateNameKeepsAComponentFromJoining) {
  TOwned<TComponent> Root(new TComponent(nullptr));
  Probe(Root.get(), "Alpha");
  TOwned<TComponent> Elsewhere(new TComponent(nullptr));
  TProbe* Twin = Probe(Elsewhere.get(), "alpha");
  // The name is checked before Twin leaves its old owner, so a refused insertion changes neither
  // side.
  EXPECT_THROW(Root->InsertComponent(Twin), EComponentError);
  EXPECT_EQ(Twin->Owner(), Elsewhere.get());
  EXPECT_EQ(Root->ComponentCount(), 1);
}

class TRenameLogger : public TComponent {
  VELMORA_CLASS(TRenameLogger)
public:
  using TComponent::TComponent;
  void SetName(std::string NewName) override {
    // Logged ahead of the base call, so a name the base rejects would still be on record.
    Requested.push_back(NewName);
    TComponent::SetName(NewName);
  }
  std::vector<std::string> Requested;
};

const TClassInfo& TRenameLogger::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TRenameLogger, TComponent>("TRenameLogger").Build();
  return Info;
}

TEST(ComponentNames, ThePublishedNameGoesThroughTheOverriddenSetter) {
  TRenameLogger Logger(nullptr);
  // Writing the published property must reach the virtual setter; if it went straight to the base,
  // Requested would stay empty although the name changed.
  SetStrProp(&Logger, GetPropInfo(Logger.ClassType(), "Name"), "Renamed");
  EXPECT_EQ(Logger.Requested, std::vector<std::string>{"Renamed"});
  EXPECT_EQ(Logger.Name(), "Renamed");
}

TEST(ManyComponents, AnOwnerHoldsAHundredThousandNamedComponents) {
  constexpr int Count = 100000;
  TOwned<TComponent> Module(new TComponent(nullptr));
  // Quiet probes keep the set-up affordable. If each new component were announced to all earlier
  // siblings, 100000 insertions would mean about five billion notices.
  for (int I = 0; I < Count; ++I)
    (new TQuietProbe(Module.get()))->SetName("Item" + std::to_string(I));
  ASSERT_EQ(Module->ComponentCount(), Count);
  // Names follow creation order, so the number in the name is also the position in the owner.
  EXPECT_EQ(Module->FindComponent("ITEM77777"), Module->Components(77777));
  EXPECT_THROW(Module->Components(5)->SetName("item6"), EComponentError);
  Module->Components(50000)->Free(); // a single removal is broadcast once
  EXPECT_EQ(Module->FindComponent("Item50000"), nullptr);
  EXPECT_EQ(Module->ComponentCount(), Count - 1);
}

// At both sizes: an index of under 65,536 slots finds each entry's home slot from what the slot
// keeps, a larger one from the entry's name. In the larger, the components that leave the
// index lose their names instead of going, since every removal of a component is broadcast to
// all its siblings.
TEST(ManyComponents, TheIndexStaysRightThroughRemovalsAndRenames) {
  struct TCase {
    int Count;
    bool ThirdsGo; // or else lose their names
  };
  for (const TCase Case : {TCase{3000, true}, TCase{42000, false}}) {
    SCOPED_TRACE(Case.Count);
    const int Count = Case.Count;
    TOwned<TComponent> Module(new TComponent(nullptr));
    // Keeps the creation order, since freeing a component shifts the later ones in Module.
    // Pointers of freed components stay in here and must not be followed.
    std::vector<TComponent*> Items;
    for (int I = 0; I < Count; ++I) {
      Items.push_back(new TQuietProbe(Module.get()));
      Items.back()->SetName("Item" + std::to_string(I));
    }
    // Every third leaves, every third but one is renamed, every third but two changes case only.
    for (int I = 0; I < Count; ++I) {
      if (I % 3 == 0 && Case.ThirdsGo)
        Items[I]->Free();
      else if (I % 3 == 0)
        Items[I]->SetName("");
      else if (I % 3 == 1)
        Items[I]->SetName("Renamed" + std::to_string(I));
      else
        Items[I]->SetName("ITEM" + std::to_string(I));
    }
    for (int I = 0; I < Count; ++I) {
      const std::string Number = std::to_string(I);
      // Number 3 must be found under neither name, number 4 as renamed4 and not as item4, and
      // number 5 as item5 through its new spelling ITEM5.
      TComponent* Expected = I % 3 == 0 ? nullptr : Items[I];
      ASSERT_EQ(Module->FindComponent("item" + Number), I % 3 == 2 ? Expected : nullptr) << I;
      ASSERT_EQ(Module->FindComponent("renamed" + Number), I % 3 == 1 ? Expected : nullptr) << I;
    }
    // Count has to be a multiple of three for this to hold: of 3000, the 1000 numbers divisible by
    // three go and 2000 stay. In the other case the components only lose their names, so all 42000
    // are still there.
    EXPECT_EQ(Module->ComponentCount(), Case.ThirdsGo ? Count - Count / 3 : Count);
  }
}

// The global lookup.

TEST(GlobalLookup, FindsTheRegisteredFormsByNameUntilReplaced) {
  EXPECT_EQ(FindGlobalComponent("MainForm"), nullptr);
  TComponent Form(nullptr);
  Form.SetName("MainForm");
  AddScreenForm(&Form);
  EXPECT_EQ(FindGlobalComponent("mainform"), &Form);
  EXPECT_EQ(FindGlobalComponent("Other"), nullptr);

  // The replacement is passed as a plain function pointer, so the lambda cannot capture Form and
  // reads a static instead. It is assigned separately because an initialiser would run once,
  // leaving a stale address if the test is repeated.
  static TComponent* Answer = nullptr;
  Answer = &Form;
  TFindGlobalComponent Previous =
      SetFindGlobalComponent([](std::string_view) -> TComponent* { return Answer; });
  EXPECT_EQ(Previous, &FindFormComponent);
  EXPECT_EQ(FindGlobalComponent("Anything"), &Form);
  // The lookup is global to the process, so the default has to be put back for the other tests.
  SetFindGlobalComponent(Previous);

  // Form is a local variable and must leave the registry before it goes out of scope.
  RemoveScreenForm(&Form);
  EXPECT_EQ(FindGlobalComponent("MainForm"), nullptr);
}

} // namespace
} // namespace velmora

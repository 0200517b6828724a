/*
 * Checks how modules are found by name and how that lookup is chained in front of one that was
 * installed earlier. The fixture installs EarlierLookup before the unit starts, so a name that no
 * module bears falls through to it and is written down in EarlierLookupQuestions. The tests
 * create, rename and free modules, then compare both the module found and the questions that got
 * through. Those records are globals, since the lookup is a plain function, and SetUp resets them
 * for each test.
 */
#include "framework_fixture.h"

#include "platform/classes/lookup.h"
#include "platform/core/exceptions.h"

namespace velmora::test {
namespace {

// The lookup in place before the unit starts: answers one name, remembers what it was asked.
std::vector<std::string> EarlierLookupQuestions;
TComponent* EarlierLookupAnswer = nullptr;

// Records the name before answering, so misses show up as well as the one name it knows.
TComponent* EarlierLookup(std::string_view Name) {
  EarlierLookupQuestions.emplace_back(Name);
  return Name == "Form1" ? EarlierLookupAnswer : nullptr;
}

class ModuleLookup : public FrameworkTest {
protected:
  void SetUp() override {
    EarlierLookupQuestions.clear();
    EarlierLookupAnswer = nullptr;
    // Must come before the base SetUp, because the unit takes the lookup it finds at start-up as
    // its PreviousLookup.
    Earlier = SetFindGlobalComponent(EarlierLookup);
    FrameworkTest::SetUp();
  }
  void TearDown() override {
    // The reverse order of SetUp: the unit first puts EarlierLookup back, then the lookup from
    // before the test returns.
    FrameworkTest::TearDown();
    SetFindGlobalComponent(Earlier);
  }

  TFindGlobalComponent Earlier = nullptr;
};

TEST_F(ModuleLookup, FindModuleIgnoresCaseAndTheEarliestCreatedWins) {
  TOwned<TTestShelf> First(new TTestShelf(nullptr));
  First->SetName("StackRoom");
  TOwned<TTestRoot> Root(new TTestRoot(nullptr));
  Root->Shelf()->SetName("stackroom");

  EXPECT_EQ(FindGlobalComponent("STACKROOM"), First.get());
  First.reset();
  EXPECT_EQ(FindModule("StackRoom"), Root->Shelf());
  // A name answered by a module never reaches the earlier lookup.
  EXPECT_TRUE(EarlierLookupQuestions.empty());
}

TEST_F(ModuleLookup, RenameTakesEffectAtOnce) {
  TOwned<TTestShelf> Shelf(new TTestShelf(nullptr));
  Shelf->SetName("Cabinet1");
  Shelf->SetName("Cabinet2");
  EXPECT_EQ(FindModule("cabinet2"), Shelf.get());
  EXPECT_EQ(FindModule("Cabinet1"), nullptr);
}

// Three modules share one name when case is ignored. Creation order ranks them, not the order of
// naming: Third is named before Second, yet Second follows once First is gone.
TEST_F(ModuleLookup, NameIndexFollowsRenamesAndFreesInCreationOrder) {
  TOwned<TTestShelf> First(new TTestShelf(nullptr));
  TOwned<TTestShelf> Second(new TTestShelf(nullptr));
  TOwned<TTestShelf> Third(new TTestShelf(nullptr));
  First->SetName("Shelf");
  Third->SetName("SHELF");
  Second->SetName("shelf");
  EXPECT_EQ(FindModule("Shelf"), First.get());

  First.reset();
  EXPECT_EQ(FindModule("shelf"), Second.get());
  Second->SetName("Moved");
  EXPECT_EQ(FindModule("Shelf"), Third.get());
  EXPECT_EQ(FindModule("moved"), Second.get());
  // A rename that changes nothing but the case must not lose the module from the index.
  Third->SetName("Shelf");
  EXPECT_EQ(FindModule("shelf"), Third.get());

  // A rename the platform refuses leaves the module under its old name.
  EXPECT_THROW(Third->SetName("9Shelf"), EComponentError);
  EXPECT_EQ(FindModule("Shelf"), Third.get());
  EXPECT_EQ(FindModule("9Shelf"), nullptr);

  // Unnamed modules are found by the empty name, the earliest first.
  Third->SetName("");
  // Second gets its empty name after Third but was created before it, so it wins.
  Second->SetName("");
  EXPECT_EQ(FindModule(""), Second.get());
  EXPECT_EQ(FindModule("Shelf"), nullptr);
  // Two of the searches above found no module, and just those were passed on.
  EXPECT_EQ(EarlierLookupQuestions, (std::vector<std::string>{"9Shelf", "Shelf"}));
}

TEST_F(ModuleLookup, FreedModuleIsNotFoundAndUnknownNamesFallThrough) {
  TComponent Form(nullptr);
  EarlierLookupAnswer = &Form;
  TOwned<TTestRoot> Root(new TTestRoot(nullptr));
  // The name is copied because the module is freed before it is looked up.
  const std::string RecordsName = Root->Records()->Name();
  Root->Records()->Free();

  EXPECT_EQ(FindModule(RecordsName), nullptr);
  EXPECT_EQ(FindModule("Form1"), &Form);
  EXPECT_EQ(EarlierLookupQuestions, (std::vector<std::string>{RecordsName, "Form1"}));
  EXPECT_EQ(ModuleList(), (std::vector<TCollectionModule*>{Root.get(), Root->Shelf()}));
}

// The start-up in the fixture has already put the unit's lookup in front. Taking that one as the
// previous lookup would make it call itself for an unknown name; instead Nobody reaches the
// earlier lookup exactly once.
TEST_F(ModuleLookup, SecondStartUpKeepsOneLookupInFrontOfTheEarlierOne) {
  InitializeDataCmpo();
  EXPECT_EQ(PreviousLookup(), &EarlierLookup);
  EXPECT_EQ(FindGlobalComponent("Nobody"), nullptr);
  EXPECT_EQ(EarlierLookupQuestions, std::vector<std::string>{"Nobody"});
}

TEST_F(ModuleLookup, ShutDownPutsTheEarlierLookupBackBeforeReleasingTheList) {
  TOwned<TTestShelf> Survivor(new TTestShelf(nullptr));
  Survivor->SetName("Survivor");
  // The fixture's TearDown shuts the unit down again, so a second shut-down has to be harmless.
  FinalizeDataCmpo();

  EXPECT_EQ(FindGlobalComponent("Survivor"), nullptr);
  EXPECT_EQ(EarlierLookupQuestions, std::vector<std::string>{"Survivor"});
  EXPECT_EQ(PreviousLookup(), nullptr);
  EXPECT_TRUE(ModuleList().empty());
  // A module that outlives the unit leaves no trace behind.
  Survivor.reset();
}

} // namespace
} // namespace velmora::test

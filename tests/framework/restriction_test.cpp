/*
 * Checks the rules a collection module holds for the reference properties of its items, and what
 * they do when a book is discarded. Setting the item class creates the default rules; the first
 * tests read, replace, rename and copy them through RestrictionTypes. RuleEffects then applies
 * each rule type to one record and one book and compares what is left with a table.
 */
#include "framework_fixture.h"

#include "platform/core/exceptions.h"

namespace velmora::test {
namespace {

using CollectionModules = FrameworkTest;

// The rules are derived from the item class: a reference to a data component gets a deny-delete
// rule, and other properties, such as Notes, get none. A module without an item class has no
// rules.
TEST_F(CollectionModules, ItemClassGivesDenyDeleteRulesForDataComponentReferencesOnly) {
  TOwned<TTestRoot> Root(new TTestRoot(nullptr));
  EXPECT_EQ(Rules(*Root->Records()), DefaultRecordRules);
  EXPECT_EQ(Root->Records()->ItemClassName(), "TTestRecord");
  EXPECT_TRUE(Rules(*Root->Shelf()).empty());
  EXPECT_EQ(Root->ItemClassName(), "");
  EXPECT_TRUE(Rules(*Root).empty());
}

TEST_F(CollectionModules, GetRestrictionTypeTakesTheFirstMatchingRule) {
  TOwned<TTestRecordList> Records(new TTestRecordList(nullptr));
  const TPropInfo* Book = FindPropByName(&TTestRecord::StaticClassInfo(), "Book");
  const TPropInfo* Notes = FindPropByName(&TTestRecord::StaticClassInfo(), "Notes");
  // The added rule goes behind the default one for Book, so two rules name the same property and
  // the earlier one, deny-delete, must win. Notes has no rule, which counts as rtNone.
  TRestriction* Second = Records->RestrictionTypes()->Add();
  Second->SetPropName("Book");
  Second->SetRestrictionType(TRestrictionType::rtCascadeDelete);

  EXPECT_EQ(Records->GetRestrictionType(Book), TRestrictionType::rtDenyDelete);
  EXPECT_EQ(Records->GetRestrictionType(Notes), TRestrictionType::rtNone);
}

// An unknown class name is ignored and leaves both name and rules alone. A registered name is
// matched without regard to case and rebuilds the rules, even if it names the current class, so
// the changed Book rule is lost.
TEST_F(CollectionModules, ItemClassNameWriteResetsRulesOnlyForARegisteredClass) {
  TOwned<TTestRecordList> Records(new TTestRecordList(nullptr));
  SetRule(*Records, "Book", TRestrictionType::rtNone);

  Records->SetItemClassName("TNoSuchClass");
  EXPECT_EQ(Records->ItemClassName(), "TTestRecord");
  EXPECT_EQ(Rules(*Records)[0].Type, TRestrictionType::rtNone);

  Records->SetItemClassName("ttestrecord");
  EXPECT_EQ(Rules(*Records), DefaultRecordRules);

  Records->SetItemClassName("TTestBook");
  EXPECT_EQ(Records->ItemClassName(), "TTestBook");
  // TTestBook yields no rules, so those of the former class must not linger.
  EXPECT_TRUE(Rules(*Records).empty());
}

// Unlike class names, property names must match in case. A name that does not resolve clears the
// rule instead of keeping the old property: after "visitor" the rule no longer names Book.
TEST_F(CollectionModules, PropNameResolvesCaseSensitivelyAgainstTheItemClass) {
  TOwned<TTestRecordList> Records(new TTestRecordList(nullptr));
  TRestriction* Rule = Records->RestrictionTypes()->Items(0);
  Rule->SetPropName("visitor");
  EXPECT_EQ(Rule->PropInfo(), nullptr);
  EXPECT_EQ(Rule->PropName(), "");
  Rule->SetPropName("Visitor");
  EXPECT_EQ(Rule->PropName(), "Visitor");

  TOwned<TTestRoot> Root(new TTestRoot(nullptr));
  // The root has no item class, so there is nothing to resolve a name against, but a fresh rule
  // still starts as deny-delete.
  TRestriction* Unbound = Root->RestrictionTypes()->Add();
  EXPECT_EQ(Unbound->RestrictionType(), TRestrictionType::rtDenyDelete);
  Unbound->SetPropName("Book");
  EXPECT_EQ(Unbound->PropInfo(), nullptr);

  EXPECT_EQ(FindPropByName(nullptr, "Book"), nullptr);
  EXPECT_EQ(FindPropByName(&TTestRecord::StaticClassInfo(), "Missing"), nullptr);
}

TEST_F(CollectionModules, WritingRestrictionTypesCopiesRulesResolvedForTheTargetModule) {
  TOwned<TTestRecordList> Source(new TTestRecordList(nullptr));
  SetRule(*Source, "Visitor", TRestrictionType::rtCascadeDelete);
  TOwned<TTestRecordList> Target(new TTestRecordList(nullptr));
  // Without this, the target's own default rules could pass for copied ones.
  Target->RestrictionTypes()->Clear();

  Target->SetRestrictionTypes(Source->RestrictionTypes());
  EXPECT_EQ(Rules(*Target), Rules(*Source));
  EXPECT_EQ(Target->RestrictionTypes()->Items(1)->PropInfo(),
            Source->RestrictionTypes()->Items(1)->PropInfo());

  // Source and target are the same collection here; clearing the target before copying would lose
  // the rules.
  Target->SetRestrictionTypes(Target->RestrictionTypes());
  EXPECT_EQ(Rules(*Target), Rules(*Source));
}

TEST_F(CollectionModules, RuleAssignRefusesOtherSources) {
  TOwned<TTestRecordList> Records(new TTestRecordList(nullptr));
  TRestriction* Rule = Records->RestrictionTypes()->Items(0);
  // The source is the collection that owns the rule, not a rule, and is refused just like nullptr.
  // The rule must come out of both attempts unchanged.
  EXPECT_THROW(Rule->Assign(Records->RestrictionTypes()), EAssignError);
  EXPECT_THROW(Rule->Assign(nullptr), EAssignError);
  EXPECT_EQ(Rule->PropName(), "Book");
}

// What discarding the book does to a record that refers to it, by the rule of Book.
struct TRuleCase {
  const char* Name;
  TRestrictionType Type;
  bool Registered; // the record is in the book's Referrers
  bool BookDestroyed;
  bool RecordRemains;
};

// Test logs name the case rather than dumping its bytes.
void PrintTo(const TRuleCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class RuleEffects : public FrameworkTest, public ::testing::WithParamInterface<TRuleCase> {};

// Builds one book and one record, discards the book and compares both modules with the table row.
// For the row None the shelf ends with 0 components, the record list with 1, no message appears
// and the record's Book is nullptr.
TEST_P(RuleEffects, DiscardingTheBookFollowsTheRule) {
  const TRuleCase& Case = GetParam();
  TOwned<TTestRoot> Root(new TTestRoot(nullptr));
  // The rule has to be in place before SetBook, because registration with the book is decided when
  // the reference is set.
  SetRule(*Root->Records(), "Book", Case.Type);
  auto* Book = new TTestBook(Root->Shelf());
  auto* Record = new TTestRecord(Root->Records());
  Record->SetBook(Book);
  EXPECT_EQ(!Book->Referrers().empty(), Case.Registered);

  TDataComponent::Discard(Book);
  EXPECT_EQ(Root->Shelf()->ComponentCount(), Case.BookDestroyed ? 0 : 1);
  EXPECT_EQ(Root->Records()->ComponentCount(), Case.RecordRemains ? 1 : 0);
  EXPECT_EQ(Messages().size(), Case.BookDestroyed ? 0u : 1u);
  // Under the cascade rule the record has been destroyed, so its pointer may not be used.
  if (Case.RecordRemains) {
    EXPECT_EQ(Record->Book(), Case.BookDestroyed ? nullptr : Book);
  }
}

// Only deny-delete registers the record, and only there does the book survive, at the price of one
// message.
INSTANTIATE_TEST_SUITE_P(
    EachRule, RuleEffects,
    ::testing::Values(TRuleCase{"None", TRestrictionType::rtNone, false, true, true},
                      TRuleCase{"CascadeDelete", TRestrictionType::rtCascadeDelete, false, true,
                                false},
                      TRuleCase{"DenyDelete", TRestrictionType::rtDenyDelete, true, false, true}),
    ::testing::PrintToStringParamName());

} // namespace
} // namespace velmora::test

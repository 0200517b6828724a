// The item list behind list boxes, combo boxes and memos: what it tells its control, batched
// updates, sorting and its index errors.

#include "platform/classes/messages.h"
#include "platform/core/exceptions.h"
#include "platform/core/format.h"
#include "platform/ui/item_strings.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace velmora {
namespace {

// Drives a bare list with no control attached: a callback copies each notice into a vector, and
// the tests compare that record with the edits they made. Notices are reduced to pairs of kind and
// index, so a mismatch shows both the order and the place of the changes. Tests that care only
// about later notices clear the record after their setup.
class ItemStringsTest : public ::testing::Test {
protected:
  ItemStringsTest() : Items([this](const TPeerNotice& N) { Heard.push_back(N); }) {}

  std::vector<std::pair<TPeerChange, int>> Notices() const {
    std::vector<std::pair<TPeerChange, int>> Result;
    for (const TPeerNotice& N : Heard)
      Result.emplace_back(N.What, N.Index);
    return Result;
  }

  // Declared before Items, so it is built before the list that reports into it and is destroyed
  // after it.
  std::vector<TPeerNotice> Heard;
  TItemStrings Items;
};

TEST_F(ItemStringsTest, EachChangeIsAnnouncedWithItsPlace) {
  TStringList Marker;
  Items.Add("a");
  Items.Add("b");
  Items.Insert(0, "z");
  Items.SetStrings(1, "A");
  Items.SetStrings(1, "A"); // unchanged: no notice
  // The list is now z, A, b, so this marks b; attaching an object counts as a change of the item,
  // just as a new text does.
  Items.SetObjects(2, &Marker);
  Items.Delete(0);
  Items.Clear();
  Items.Clear(); // already empty: no notice
  using P = TPeerChange;
  // Indexes are those at the time of each change: "a" went in at 0 and stood at 1 once "z" was put
  // before it. Clear removes two items but sends one reset, whose -1 names no single place.
  EXPECT_EQ(Notices(), (std::vector<std::pair<TPeerChange, int>>{{P::ItemInserted, 0},
                                                                 {P::ItemInserted, 1},
                                                                 {P::ItemInserted, 0},
                                                                 {P::ItemChanged, 1},
                                                                 {P::ItemChanged, 2},
                                                                 {P::ItemDeleted, 0},
                                                                 {P::ItemsReset, -1}}));
}

TEST_F(ItemStringsTest, NestedUpdateIsAnnouncedOnceByTheOutermostEnd) {
  Items.BeginUpdate();
  Items.Add("a");
  Items.BeginUpdate();
  Items.Add("b");
  Items.EndUpdate();
  // The inner end leaves one update open, so both additions are still held back.
  EXPECT_TRUE(Heard.empty());
  EXPECT_TRUE(Items.Updating());
  Items.EndUpdate();
  EXPECT_EQ(Notices(), (std::vector<std::pair<TPeerChange, int>>{{TPeerChange::ItemsReset, -1}}));

  Heard.clear();
  Items.BeginUpdate();
  Items.EndUpdate();
  EXPECT_TRUE(Heard.empty()) << "an update without a change says nothing";
}

TEST_F(ItemStringsTest, AssignCopiesTextsAndObjectsWithOneNotice) {
  TStringList Source, Marker;
  Source.AddObject("x", &Marker);
  Source.Add("y");
  Items.Add("old");
  Heard.clear();
  // Replacing "old" by two items gives one reset, not a deletion and two insertions.
  Items.Assign(&Source);
  ASSERT_EQ(Items.Count(), 2);
  EXPECT_EQ(Items.Strings(0), "x");
  EXPECT_EQ(Items.Objects(0), &Marker);
  EXPECT_EQ(Items.Objects(1), nullptr);
  EXPECT_EQ(Notices(), (std::vector<std::pair<TPeerChange, int>>{{TPeerChange::ItemsReset, -1}}));
  EXPECT_EQ(Items.Text(), "x\ny\n");
}

TEST_F(ItemStringsTest, SortingIgnoresCaseAndKeepsEqualTextsInTheirOrder) {
  TStringList First, Second;
  Items.AddObject("b", &First);
  Items.Add("C");
  Items.AddObject("B", &Second);
  Items.Add("a");
  Items.SetSorted(true);
  EXPECT_EQ(Items.Text(), "a\nb\nB\nC\n");
  EXPECT_EQ(Items.Objects(1), &First);
  EXPECT_EQ(Items.Objects(2), &Second);
  // "c" equals "C" ignoring case and goes behind it: a, b, B, C take 0 to 3, so it gets 4.
  EXPECT_EQ(Items.AddObject("c", nullptr), 4);
  EXPECT_EQ(Items.AddObject("0", nullptr), 0);
  // A sorted list chooses the place itself and refuses one given by the caller.
  EXPECT_THROW(Items.Insert(0, "x"), EListError);
}

TEST_F(ItemStringsTest, IndexOutsideTheListIsAListIndexError) {
  Items.Add("a");
  // With one item, 1 is already past the end for reading, changing or deleting; the insertion is
  // tried at 2, beyond the end position.
  const std::vector<std::pair<int, std::function<void()>>> Cases = {
      {-1, [&] { Items.Strings(-1); }},       {1, [&] { Items.Strings(1); }},
      {1, [&] { Items.SetStrings(1, "x"); }}, {1, [&] { Items.Objects(1); }},
      {1, [&] { Items.Delete(1); }},          {2, [&] { Items.Insert(2, "x"); }},
  };
  for (const auto& [Index, Do] : Cases) {
    try {
      Do();
      ADD_FAILURE() << "index " << Index << " accepted";
    } catch (const EListError& E) {
      EXPECT_EQ(E.Message(), Format(classes_messages::SListIndexError, {Index}));
    }
  }
  EXPECT_EQ(Items.Count(), 1);
}

} // namespace
} // namespace velmora

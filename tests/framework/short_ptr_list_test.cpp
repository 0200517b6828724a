/*
 * Checks a list of distinct pointers that is instantiated with room for two entries in place and
 * puts further ones in a rest. Table cases append and erase entries and compare order and
 * membership, then empty the list from the back and use it again. The last test appends after an
 * erase, where order is easiest to lose.
 */
#include "framework/ShortPtrList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace velmora {
namespace {

// The list stores addresses only, so the values do not matter. The table uses indexes 0 to 4;
// index 5 is kept for the reuse check.
int Items[6];

// The list's entries, as indexes into Items, taken from the back as the framework does; the
// list is empty afterwards.
std::vector<int> Entries(TShortPtrList<int, 2>& List) {
  std::vector<int> Found;
  while (!List.Empty()) {
    int* Last = List.Back();
    // The pointers lie in one array, so their difference is the index. Inserting at the front
    // undoes the backward walk.
    Found.insert(Found.begin(), static_cast<int>(Last - Items));
    List.Erase(Last);
  }
  return Found;
}

struct TListCase {
  const char* Label;
  std::vector<int> Appended;
  std::vector<int> Erased;
  std::vector<int> Left;
};

// Test logs name the case rather than dumping its bytes.
void PrintTo(const TListCase& Case, std::ostream* Out) {
  *Out << Case.Label;
}

class ShortPtrListTest : public ::testing::TestWithParam<TListCase> {};

TEST_P(ShortPtrListTest, KeepsDistinctEntriesInOrderAcrossThePlacesAndTheRest) {
  TShortPtrList<int, 2> List;
  for (int Index : GetParam().Appended)
    List.AppendOnce(&Items[Index]);
  for (int Index : GetParam().Erased)
    List.Erase(&Items[Index]);
  const std::vector<int>& Left = GetParam().Left;
  std::vector<int*> Expected;
  for (int Index : Left)
    Expected.push_back(&Items[Index]);
  EXPECT_EQ(List.Entries(), Expected);
  // Also asks for entries that were erased or never appended, which must be reported as absent.
  for (int Index = 0; Index < 5; ++Index) {
    EXPECT_EQ(List.Contains(&Items[Index]), std::count(Left.begin(), Left.end(), Index) == 1)
        << Index;
  }
  EXPECT_EQ(Entries(List), Left);
  // Emptied, it takes entries again from the first place on.
  List.AppendOnce(&Items[5]);
  EXPECT_EQ(Entries(List), std::vector<int>{5});
}

// The cases aim at the border between the two places and the rest. In the last one 0 and 1 fill
// the places and 2 is in the rest; once both places are erased, 2 must still be found.
INSTANTIATE_TEST_SUITE_P(
    Framework, ShortPtrListTest,
    ::testing::Values(TListCase{"Empty", {}, {}, {}}, TListCase{"InPlaceOnly", {0, 1}, {}, {0, 1}},
                      TListCase{"BeyondThePlaces", {0, 1, 2, 3}, {}, {0, 1, 2, 3}},
                      TListCase{"DuplicatesIgnored", {0, 1, 2, 0, 2, 1}, {}, {0, 1, 2}},
                      TListCase{"FirstErasedTheRestMovesUp", {0, 1, 2, 3}, {0}, {1, 2, 3}},
                      TListCase{"ErasedFromTheRest", {0, 1, 2, 3}, {2}, {0, 1, 3}},
                      TListCase{"AbsentIgnored", {0, 1, 2}, {4}, {0, 1, 2}},
                      TListCase{"AllErasedInAnyOrder", {0, 1, 2, 3}, {1, 3, 0, 2}, {}},
                      TListCase{"TheRestFillsEmptiedPlaces", {0, 1, 2}, {0, 1}, {2}}),
    ::testing::PrintToStringParamName());

// Erasing 0 leaves three entries down to two, 1 and 2. Entry 3 must follow 2 and may not slip into
// a gap before it, so the result is 1, 2, 3, 4.
TEST(ShortPtrListTest, AppendAfterAnEraseGoesBehindTheRest) {
  TShortPtrList<int, 2> List;
  for (int Index : {0, 1, 2})
    List.AppendOnce(&Items[Index]);
  List.Erase(&Items[0]);
  List.AppendOnce(&Items[3]);
  List.AppendOnce(&Items[4]);
  EXPECT_EQ(Entries(List), (std::vector<int>{1, 2, 3, 4}));
}

} // namespace
} // namespace velmora

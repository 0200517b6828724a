#include "platform/streaming/text_arena.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

// Texts of every size a block meets: empty, short, non-ASCII, at the edge of a block's share
// and far beyond it, added often enough to fill many blocks; each must read back unchanged
// after all the others were added.
TEST(TextArenaTest, EveryTextReadsBackAfterLaterOnes) {
  std::vector<std::string> Texts = {"",
                                    "B1",
                                    "書架1.N85E7BB0F12278575E099EC6CD7363CA5",
                                    std::string(16 * 1024 - 4, 'x'),
                                    std::string(16 * 1024, 'y'),
                                    std::string(200 * 1024, 'z')};
  for (int I = 0; I < 20000; ++I)
    Texts.push_back("N" + std::to_string(I * 7919) + std::string(I % 40, 'a'));
  TTextArena Arena;
  std::vector<TTextArena::TText> Kept;
  for (const std::string& Text : Texts)
    Kept.push_back(Arena.Add(Text));
  for (std::size_t I = 0; I < Texts.size(); ++I)
    ASSERT_EQ(Arena.View(Kept[I]), Texts[I]) << "text " << I;
  EXPECT_EQ(Arena.View(TTextArena::TText()), "");
}

TEST(TextArenaTest, ATextMetAgainSoonIsKeptOnce) {
  TTextArena Arena;
  const TTextArena::TText First = Arena.Add("Book");
  Arena.Add("Shelf");
  const TTextArena::TText Again = Arena.Add("Book");
  EXPECT_EQ(Arena.View(First).data(), Arena.View(Again).data());
}

} // namespace
} // namespace velmora

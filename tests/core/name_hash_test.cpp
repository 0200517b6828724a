#include "platform/core/text.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

TEST(NameHashing, AgreesWithSameTextAcrossWordBoundaries) {
  const std::string Letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789";
  for (std::size_t Length = 0; Length <= Letters.size(); ++Length) {
    const std::string Name = Letters.substr(0, Length);
    const std::string Upper = UpperCaseAscii(Name);
    EXPECT_TRUE(SameText(Name, Upper)) << Name;
    EXPECT_EQ(CaseInsensitiveHash{}(Name), CaseInsensitiveHash{}(Upper)) << Name;
    if (Length > 0) {
      EXPECT_FALSE(SameText(Name, Name.substr(0, Length - 1))) << Name;
      EXPECT_NE(CaseInsensitiveHash{}(Name), CaseInsensitiveHash{}(Name.substr(0, Length - 1)))
          << Name;
    }
  }
}

TEST(NameHashing, FoldsOnlyTheAsciiLetters) {
  // Each byte against the byte one case bit away: only the letters are the same name. The
  // prefixes put the byte in a short name, a whole word and a word overlapping the one before.
  for (const std::string Prefix : {"", "Prefix_", "LongerPrefix"}) {
    for (int Byte = 1; Byte < 256; ++Byte) {
      const std::string Name = Prefix + std::string(1, static_cast<char>(Byte));
      const std::string Other = Prefix + std::string(1, static_cast<char>(Byte ^ 0x20));
      const bool Letter = (Byte | 0x20) >= 'a' && (Byte | 0x20) <= 'z';
      EXPECT_EQ(SameText(Name, Other), Letter) << Prefix << ' ' << Byte;
      EXPECT_EQ(CaseInsensitiveHash{}(Name) == CaseInsensitiveHash{}(Other), Letter)
          << Prefix << ' ' << Byte;
    }
  }
}

} // namespace
} // namespace velmora

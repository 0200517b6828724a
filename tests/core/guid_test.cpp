/*
 * Checks the text form of GUIDs and that freshly created ones are distinct and of random version
 * 4.
 */
#include "platform/core/guid.h"

#include <gtest/gtest.h>

#include <set>

namespace velmora {
namespace {

TEST(Guid, TextFormIsBracedUpperCaseGroups) {
  // The first three fields print as numbers, leading zeros kept; the eight bytes follow in order,
  // with a dash after the second.
  TGUID Guid{0x0123ABCD, 0x00EF, 0x4A5B, {0x8C, 0x0D, 0xE1, 0xF2, 0x03, 0x04, 0xA5, 0xB6}};
  EXPECT_EQ(GUIDToString(Guid), "{0123ABCD-00EF-4A5B-8C0D-E1F20304A5B6}");
  EXPECT_EQ(GUIDToString(TGUID{}), "{00000000-0000-0000-0000-000000000000}");
}

// "{8-4-4-4-12}" upper-case hexadecimal digits, version 4, the standard variant.
bool HasVersionFourForm(const std::string& Text) {
  const std::string Shape = "{XXXXXXXX-XXXX-4XXX-VXXX-XXXXXXXXXXXX}";
  if (Text.size() != Shape.size())
    return false;
  for (std::size_t I = 0; I < Shape.size(); ++I) {
    char C = Text[I];
    bool Hex = (C >= '0' && C <= '9') || (C >= 'A' && C <= 'F');
    // X takes a hexadecimal digit and V takes 8 to B, the digits whose top two bits are 10. Other
    // characters must match exactly.
    bool Fits = Shape[I] == 'X'   ? Hex
                : Shape[I] == 'V' ? (C == '8' || C == '9' || C == 'A' || C == 'B')
                                  : C == Shape[I];
    if (!Fits)
      return false;
  }
  return true;
}

TEST(Guid, NewGuidsAreRandomVersionFour) {
  std::set<std::string> Seen;
  for (int I = 0; I < 200; ++I) {
    std::optional<TGUID> Guid = CreateGUID();
    ASSERT_TRUE(Guid.has_value());
    std::string Text = GUIDToString(*Guid);
    EXPECT_TRUE(HasVersionFourForm(Text)) << Text;
    Seen.insert(Text);
  }
  // A set drops duplicates, so a repeated GUID would lower the count.
  EXPECT_EQ(Seen.size(), 200u);
}

} // namespace
} // namespace velmora

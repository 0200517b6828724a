/*
 * Checks a small printf-like formatter whose arguments carry their type: "%s" takes text, "%d"
 * takes integers, and a mismatch throws an EConvertError quoting the pattern.
 */
#include "platform/core/exceptions.h"
#include "platform/core/format.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(Format, FillsThePatternsOfTheMessages) {
  EXPECT_EQ(Format("%s", {"N0A"}), "N0A");
  EXPECT_EQ(Format("%d", {-1}), "-1");
  EXPECT_EQ(Format("%s_%d", {"Cabinet", 2}), "Cabinet_2");
  EXPECT_EQ(Format("%s.%s の読み込み中のｴﾗｰ: %s", {"N1", "Book", "ﾌﾟﾛﾊﾟﾃｨが存在しません"}),
            "N1.Book の読み込み中のｴﾗｰ: ﾌﾟﾛﾊﾟﾃｨが存在しません");
  EXPECT_EQ(Format("ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (%d)", {7}),
            "ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (7)");
  // "%%" writes one percent sign and uses up no argument.
  EXPECT_EQ(Format("100%% %s", {"done"}), "100% done");
  EXPECT_EQ(Format("(%s)", {std::string("TStrings")}), "(TStrings)");
  EXPECT_EQ(Format("%d", {9223372036854775807LL}), "9223372036854775807");
  EXPECT_EQ(Format("no arguments", {}), "no arguments");
}

TEST(Format, AnArgumentThatTheTextPutsInIsNotReadAsAPattern) {
  // Scanning the result again would find "%d" with no argument left for it.
  EXPECT_EQ(Format("'%s'", {"50%d"}), "'50%d'");
}

TEST(Format, RefusesAPatternThatDoesNotFitItsArguments) {
  struct Case {
    const char* Pattern;
    std::initializer_list<FormatArg> Args;
  };
  // Too few arguments, the wrong type in either direction, an unknown letter and a lone percent
  // sign at the end.
  const Case Cases[] = {{"%s", {}},  {"%s %s", {"a"}}, {"%d", {"text"}},
                        {"%s", {1}}, {"%x", {1}},      {"ends in %", {}}};
  for (const Case& C : Cases) {
    try {
      Format(C.Pattern, C.Args);
      // Reached only when Format returned instead of throwing.
      ADD_FAILURE() << C.Pattern;
    } catch (const EConvertError& Error) {
      EXPECT_EQ(Error.Message(),
                std::string("書式 '") + C.Pattern + "' が無効か、引数と合いません");
    }
  }
}

} // namespace
} // namespace velmora

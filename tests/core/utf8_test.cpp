/*
 * Tests writing and reading single UTF-8 characters. Well-formed cases go through AppendUtf8,
 * Utf8Length and ReadUtf8 and must agree on bytes and length; malformed or cut input must read
 * with length 0.
 */
#include "platform/core/utf8.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

struct WellFormedCase {
  const char* Name;
  char32_t CodePoint;
  std::string Utf8;
};

class Utf8WellFormed : public testing::TestWithParam<WellFormedCase> {};

TEST_P(Utf8WellFormed, WritesTheSequenceAndReadsItBackWithItsLength) {
  const WellFormedCase& Case = GetParam();
  // The leading "x" shows that writing appends instead of replacing, and makes the read start at a
  // position other than 0.
  std::string Written = "x";
  AppendUtf8(Written, Case.CodePoint);
  EXPECT_EQ(Written, "x" + Case.Utf8);
  EXPECT_EQ(Utf8Length(Case.CodePoint), Case.Utf8.size());
  const TUtf8Char Read = ReadUtf8(Written, 1);
  EXPECT_EQ(Read.CodePoint, Case.CodePoint);
  EXPECT_EQ(Read.Length, Case.Utf8.size());
}

INSTANTIATE_TEST_SUITE_P(
    Utf8, Utf8WellFormed,
    testing::Values(
        WellFormedCase{"Ascii", U'A', "A"}, WellFormedCase{"Nul", 0, std::string(1, '\0')},
        WellFormedCase{"LastOfOneByte", 0x7F, "\x7F"},
        WellFormedCase{"FirstOfTwoBytes", 0x80, "\xC2\x80"}, WellFormedCase{"YenSign", U'¥', "¥"},
        WellFormedCase{"FirstOfThreeBytes", 0x800, "\xE0\xA0\x80"},
        WellFormedCase{"Kanji", U'星', "星"},
        // The text codec's escapes are lone surrogates and must pass.
        WellFormedCase{"Escape", 0xDC81, "\xED\xB2\x81"},
        WellFormedCase{"LastOfBmp", 0xFFFF, "\xEF\xBF\xBF"}, WellFormedCase{"Emoji", U'😀', "😀"},
        WellFormedCase{"LastCodePoint", 0x10FFFF, "\xF4\x8F\xBF\xBF"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Length is the signal to test, since code point 0 is itself a valid character of length 1. The
// overlong rows would otherwise decode to plausible values: C1 BF gives 0x7F and E0 9F BF gives
// 0x7FF, both of which have shorter forms.
TEST(Utf8, MalformedSequencesReadAsNoCharacter) {
  const struct {
    const char* Name;
    std::string Bytes;
  } Cases[] = {
      {"Empty", ""},
      {"StrayContinuation", "\x80"},
      {"OverlongTwoBytes", "\xC1\xBF"},
      {"OverlongThreeBytes", "\xE0\x9F\xBF"},
      {"OverlongFourBytes", "\xF0\x8F\xBF\xBF"},
      {"BeyondLastCodePoint", "\xF4\x90\x80\x80"},
      {"LeadF5", "\xF5\x80\x80\x80"},
      {"CutShort", "\xE6\x98"},
      {"ContinuationMissing", "\xE6\x98"
                              "A"},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(ReadUtf8(Case.Bytes, 0).Length, 0u) << Case.Name;
}

TEST(Utf8, ReadsAtThePositionGivenAndNotPastTheEnd) {
  const std::string Text = "a星";
  EXPECT_EQ(ReadUtf8(Text, 1).CodePoint, U'星');
  EXPECT_EQ(ReadUtf8(Text, 2).Length, 0u); // inside the sequence
  EXPECT_EQ(ReadUtf8(Text, Text.size()).Length, 0u);
  // The view keeps "a" and two of the kanji's three bytes, so the read must respect the view's end
  // although the string goes on.
  EXPECT_EQ(ReadUtf8(std::string_view(Text).substr(0, 3), 1).Length, 0u);
}

TEST(Utf8, ContinuationBytesAreToldFromCharacterStarts) {
  EXPECT_TRUE(IsUtf8Continuation('\x80'));
  EXPECT_TRUE(IsUtf8Continuation('\xBF'));
  EXPECT_FALSE(IsUtf8Continuation('a'));
  EXPECT_FALSE(IsUtf8Continuation('\xE6'));
}

} // namespace
} // namespace velmora

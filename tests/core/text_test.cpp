#include "platform/core/exceptions.h"
#include "platform/core/text.h"
#include "platform/core/utf8.h"

#include <gtest/gtest.h>

#include <unordered_map>

namespace velmora {
namespace {

// Name becomes the last part of the test's name, so it has to be unique in its table and made of
// letters, digits or underscores.
struct CodecCase {
  const char* Name;
  std::string Cp932;
  std::string Utf8;
};

// Test logs name the case rather than dumping its bytes.
void PrintTo(const CodecCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class CodecRoundTrip : public testing::TestWithParam<CodecCase> {};

TEST_P(CodecRoundTrip, DecodesAndEncodesBackToTheSameBytes) {
  const CodecCase& Case = GetParam();
  EXPECT_EQ(Cp932ToUtf8(Case.Cp932), Case.Utf8);
  EXPECT_EQ(Utf8ToCp932(Case.Utf8), Case.Cp932);
  // The string handed in holds more bytes than any result of the table, so a conversion that wrote
  // over it without setting the length would return a stale tail.
  std::string Reused = "stale bytes, longer than any text of the table";
  EXPECT_EQ(Utf8ToCp932(Case.Utf8, Reused), Case.Cp932);
}

INSTANTIATE_TEST_SUITE_P(
    Text, CodecRoundTrip,
    testing::Values(CodecCase{"Empty", "", ""}, CodecCase{"Ascii", "TBook N0A", "TBook N0A"},
                    CodecCase{"StarKanji", "\x90\xAF", "星"},
                    CodecCase{"Hiragana", "\x82\xA0\x82\xA2", "あい"},
                    CodecCase{"BackslashAndTilde", "\x5C\x7E", "\\~"},
                    CodecCase{"HalfWidthKatakana", "\xD8\xBD\xC4", "ﾘｽﾄ"},
                    CodecCase{"MixedWithAscii", "A\x90\xAF-b", "A星-b"},
                    CodecCase{"KanjiWithBackslashTrailByte", "\x95\x5C", "表"},
                    // ASCII is scanned eight bytes at a time: non-ASCII within and after a word.
                    CodecCase{"KanjiAfterLongAscii", "TBook N0123ABCDEF\x90\xAF",
                              "TBook N0123ABCDEF星"},
                    CodecCase{"LastByteOfFirstWord", "1234567\x80", "1234567\xED\xB2\x80"},
                    // Texts of four to seven bytes are scanned as two overlapping halves.
                    CodecCase{"KanjiEndingShortText", "Ab\x90\xAF", "Ab星"},
                    CodecCase{"KanjiStartingShortText", "\x90\xAFxyz1", "星xyz1"},
                    // Bytes that are no code page 932 become escape code points U+DC80+byte.
                    CodecCase{"InvalidSingleByte", "\x80", "\xED\xB2\x80"},
                    CodecCase{"InvalidHighByte", "\xFF", "\xED\xB3\xBF"},
                    CodecCase{"InvalidBetweenText", "a\xA0\x90\xAF", "a\xED\xB2\xA0星"},
                    CodecCase{"LeadByteAtEnd", "\x90\xAF\x81", "星\xED\xB2\x81"},
                    CodecCase{"LeadByteWithBadTrail", "\x81\x20", "\xED\xB2\x81 "}),
    ::testing::PrintToStringParamName());

// Lengths 1 to 17 cover texts shorter than an eight-byte word, one and two full words, and one
// byte more than each.
TEST(Text, IsAsciiFindsAnOtherByteAtAnyPlaceOfAnyShortLength) {
  for (std::size_t Length = 1; Length <= 17; ++Length) {
    const std::string Ascii(Length, 'n');
    EXPECT_TRUE(IsAscii(Ascii)) << Length;
    for (std::size_t At = 0; At < Length; ++At) {
      std::string Text = Ascii;
      // 0x80 is the lowest byte outside ASCII: only its top bit is set.
      Text[At] = '\x80';
      EXPECT_FALSE(IsAscii(Text)) << "length " << Length << ", at " << At;
    }
  }
}

TEST(Text, EveryByteThatIsNoCharacterSurvivesARoundTrip) {
  for (int Lead = 0x80; Lead <= 0xFF; ++Lead)
    for (int Trail = 0; Trail <= 0xFF; ++Trail) {
      // The initializer list makes exactly two bytes, so a trail of 0 is kept as data where a C
      // string would end.
      std::string Bytes{static_cast<char>(Lead), static_cast<char>(Trail)};
      std::string Decoded = Cp932ToUtf8(Bytes);
      // Code page 932 holds some characters twice (NEC and IBM rows); those come back in
      // their standard form, which decodes to the same text.
      EXPECT_EQ(Cp932ToUtf8(Utf8ToCp932(Decoded)), Decoded) << Lead << ' ' << Trail;
      // In UTF-8 the byte 0xED starts only U+D000 to U+DFFF, where code page 932 has no
      // characters, so finding it means that an escape was made. Such a pair must come back byte
      // for byte, not just as equal text.
      if (Decoded.find('\xED') != std::string::npos) {
        EXPECT_EQ(Utf8ToCp932(Decoded), Bytes) << Lead << ' ' << Trail;
      }
    }
}

struct UnencodableCase {
  const char* Name;
  std::string Utf8;
};

// Test logs name the case rather than dumping its bytes.
void PrintTo(const UnencodableCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class Unencodable : public testing::TestWithParam<UnencodableCase> {};

TEST_P(Unencodable, IsRefusedWithAnErrorNamingTheText) {
  const std::string& Text = GetParam().Utf8;
  try {
    Utf8ToCp932(Text);
    // Reached only if the call threw nothing. FAIL returns from the test, and an exception of
    // another type passes the handler below and is reported by the test framework.
    FAIL() << "no error";
  } catch (const EEncodingError& Error) {
    // The refused text stands in the message unchanged, even where it is malformed UTF-8.
    EXPECT_EQ(Error.Message(), "文字列 '" + Text + "' はシフトJISに変換できません");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Text, Unencodable,
    testing::Values(UnencodableCase{"Emoji", "本😀"}, UnencodableCase{"Euro", "10€"},
                    UnencodableCase{"Hangul", "한"}, UnencodableCase{"TruncatedUtf8", "星\xE6\x98"},
                    UnencodableCase{"SurrogateOutsideTheEscapes", "\xED\xA0\x80"},
                    UnencodableCase{"OverlongSequence", "\xE0\x81\x81"},
                    // Written as the bytes of the backslash and the tilde, they would come back
                    // as those.
                    UnencodableCase{"YenSign", "¥100"}, UnencodableCase{"Overline", "a‾"},
                    UnencodableCase{"StrayContinuationByte", "a\x80"},
                    // The C library's converter drops language tags without a word; they are
                    // text code page 932 cannot hold like any other.
                    UnencodableCase{"LanguageTag", "本\xF3\xA0\x81\x81"}),
    ::testing::PrintToStringParamName());

// Characters code page 932 holds under another code point: written as that one's bytes, they
// come back as that one.
struct ReadBackCase {
  const char* Name;
  std::string Typed;
  std::string ReadBack;
  std::string Cp932;
};

// Test logs name the case rather than dumping its bytes.
void PrintTo(const ReadBackCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class ReadBackForm : public testing::TestWithParam<ReadBackCase> {};

TEST_P(ReadBackForm, IsTheTextAWriteAndAReadGiveBack) {
  const ReadBackCase& Case = GetParam();
  EXPECT_EQ(Cp932ReadBackForm(Case.Typed), Case.ReadBack);
  // Both forms are still written, so text from elsewhere keeps its bytes.
  EXPECT_EQ(Utf8ToCp932(Case.Typed), Case.Cp932);
  EXPECT_EQ(Utf8ToCp932(Case.ReadBack), Case.Cp932);
  EXPECT_EQ(Cp932ToUtf8(Case.Cp932), Case.ReadBack);
}

INSTANTIATE_TEST_SUITE_P(
    Text, ReadBackForm,
    testing::Values(ReadBackCase{"WaveDash", "1〜3", "1～3",
                                 "1\x81\x60"
                                 "3"},
                    ReadBackCase{"MinusSign", "−5", "－5",
                                 "\x81\x7C"
                                 "5"},
                    ReadBackCase{"EmDash", "—", "―", "\x81\x5C"},
                    ReadBackCase{"DoubleVerticalLine", "‖", "∥", "\x81\x61"},
                    ReadBackCase{"CentSign", "¢", "￠", "\x81\x91"},
                    ReadBackCase{"PoundSign", "£", "￡", "\x81\x92"},
                    ReadBackCase{"NotSign", "¬", "￢", "\x81\xCA"},
                    ReadBackCase{"AmongOtherText", "Ab星〜あ", "Ab星～あ",
                                 "Ab\x90\xAF\x81\x60\x82\xA0"},
                    ReadBackCase{"AlreadyReadBack", "～", "～", "\x81\x60"},
                    ReadBackCase{"HalfWidthKatakana", "ﾘｽﾄ", "ﾘｽﾄ", "\xD8\xBD\xC4"},
                    ReadBackCase{"Escape", "\xED\xB2\x80", "\xED\xB2\x80", "\x80"},
                    ReadBackCase{"BackslashAndTilde", "\\~", "\\~", "\\~"}),
    ::testing::PrintToStringParamName());

TEST(Text, ReadBackFormLeavesWhatCannotBeWrittenForTheWriteToRefuse) {
  for (const std::string Text : {"¥100", "a‾", "本😀", "星\xE6\x98", "a\x80", "\xED\xA0\x80"}) {
    EXPECT_EQ(Cp932ReadBackForm(Text), Text);
    EXPECT_THROW(Utf8ToCp932(Text), EEncodingError) << Text;
  }
}

// Over the whole BMP: whatever the write takes, its read-back form is written to the same bytes
// and is what reading them gives, so no text changes between memory and a restart.
TEST(Text, EveryWritableCharacterInItsReadBackFormComesBackUnchanged) {
  for (char32_t CodePoint = 1; CodePoint <= 0xFFFF; ++CodePoint) {
    if (CodePoint >= 0xD800 && CodePoint <= 0xDFFF)
      continue;
    std::string Text;
    AppendUtf8(Text, CodePoint);
    std::string Bytes;
    try {
      Bytes = Utf8ToCp932(Text);
    } catch (const EEncodingError&) {
      EXPECT_EQ(Cp932ReadBackForm(Text), Text) << std::hex << static_cast<unsigned>(CodePoint);
      continue;
    }
    const std::string ReadBack = Cp932ReadBackForm(Text);
    EXPECT_EQ(Cp932ToUtf8(Bytes), ReadBack) << std::hex << static_cast<unsigned>(CodePoint);
    EXPECT_EQ(Utf8ToCp932(ReadBack), Bytes) << std::hex << static_cast<unsigned>(CodePoint);
  }
}

TEST(Text, UpperCaseAsciiLeavesOtherBytesAlone) {
  EXPECT_EQ(UpperCaseAscii("tBook_1z星ｱ"), "TBOOK_1Z星ｱ");
}

// "Z" before "_" fixes the direction of the folding: 'Z' is 0x5A and '_' is 0x5F, but a lower-case
// 'z' (0x7A) would come after it. A text that is the beginning of another comes first, and
// full-width letters keep their case.
TEST(Text, NameComparisonIgnoresOnlyAsciiCase) {
  struct Case {
    std::string_view A, B;
    bool Same;
    int Order;
  } Cases[] = {
      {"TBook", "tbook", true, 0}, {"", "", true, 0},        {"abc", "abd", false, -1},
      {"abd", "ABC", false, 1},    {"ab", "abc", false, -1}, {"ＡＢ", "ａｂ", false, -1},
      {"a_b", "A_B", true, 0},     {"Z", "_", false, -1},    {"星", "星", true, 0},
  };
  CaseInsensitiveHash Hash;
  for (const Case& C : Cases) {
    EXPECT_EQ(SameText(C.A, C.B), C.Same) << C.A << " / " << C.B;
    EXPECT_EQ(CompareText(C.A, C.B), C.Order) << C.A << " / " << C.B;
    EXPECT_EQ(CompareText(C.B, C.A), -C.Order) << C.B << " / " << C.A;
    // Equal names need equal hashes, or an unordered map would look in the wrong bucket. Different
    // names may collide, so nothing is asked of them.
    if (C.Same) {
      EXPECT_EQ(Hash(C.A), Hash(C.B)) << C.A;
    }
  }
}

TEST(Text, NameIndexFindsANameInAnyAsciiCase) {
  std::unordered_map<std::string, int, CaseInsensitiveHash, CaseInsensitiveEqual> Index;
  Index["StackRoom"] = 1;
  EXPECT_EQ(Index.count("STACKROOM"), 1u);
  EXPECT_EQ(Index.count("StackRoom1"), 0u);
}

TEST(Text, ValidIdentifiers) {
  struct Case {
    std::string_view Text;
    bool Valid;
  } Cases[] = {
      {"N0123ABCDEF", true},
      {"_x", true},
      {"a1_", true},
      {"", false},
      {"1abc", false},
      {"a b", false},
      {"a.b", false},
      {"星", false},
      {"a-b", false},
      // The neighbours of the letter and digit ranges, and a bad byte at a long name's end.
      {"Z", true},
      {"a@", false},
      {"a[", false},
      {"a`", false},
      {"a{", false},
      {"a/", false},
      {"a:", false},
      {"a\x7f", false},
      {std::string_view("a\0b", 3), false},
      {"N0123456789ABCDEF0123456789ABCDE\xff", false}};
  for (const Case& C : Cases)
    EXPECT_EQ(IsValidIdent(C.Text), C.Valid) << C.Text;
}

// C2 9B is U+009B, a single control character that can open a terminal sequence like ESC [. Its
// literal is split because "\x9b31" would be read as one long hex escape. A backslash is doubled
// so that a text containing "\x0a" as characters differs from an escaped line feed.
TEST(Text, PrintableEscapesWhatCouldForgeALineOrReachTheTerminal) {
  const std::pair<std::string, std::string> Cases[] = {
      {"Novels", "Novels"},
      {"書架 ｱ", "書架 ｱ"},
      {"a\nwarnings: 0", "a\\x0awarnings: 0"},
      {"\x1b[2J\r\x7f", "\\x1b[2J\\x0d\\x7f"},
      {"\xc2\x9b"
       "31m",
       "\\u009b31m"},
      {"back\\slash", "back\\\\slash"},
      {"\xc2\xa0", "\xc2\xa0"}, // U+00A0 is no control character
  };
  for (const auto& [Text, Shown] : Cases)
    EXPECT_EQ(Printable(Text), Shown) << Text;
}

} // namespace
} // namespace velmora

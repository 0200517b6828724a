/*
 * Checks the parser that turns the text form back into the binary stream. One table pairs value
 * texts with the exact bytes they must give and dumps them back again; another pairs faulty texts
 * with the line, column and problem of the error. Further tests cover freely spaced text and names
 * that can be shown but not read back. The last ones convert the repository's own data files and
 * form files there and back. ThingStream and ThingText frame the same one-entry record in both
 * forms, so a table row needs the value alone.
 */
#include "stream_fixture.h"

#include "platform/core/numbers.h"
#include "platform/streaming/datafile.h"
#include "platform/streaming/textform.h"
#include "platform/streaming/textform_parser.h"

#include <filesystem>

namespace velmora::streaming_test {
namespace {

namespace fs = std::filesystem;

// A stream of one record of class TThing named T holding the one entry Value = <bytes>.
std::string ThingStream(const std::string& ValueBytes) {
  // The two closing zeros end different things: the first the list of properties, the second the
  // list of children, which is empty here.
  return "TPF0" + Short("TThing") + Short("T") + Short("Value") + ValueBytes + Hex("00 00");
}

// The blanks and line breaks are those of a dump, because the same text is later compared with
// what DataFileToText gives.
std::string ThingText(const std::string& ValueText) {
  return "object T: TThing\n  Value = " + ValueText + "\nend\n";
}

// Tag 05 and then the ten bytes of the 80-bit number, lowest byte first.
std::string Float(const Extended80& Value) {
  auto Bytes = Value.ToBytes();
  return Hex("05") + std::string(Bytes.begin(), Bytes.end());
}

// Text has to be spelled just as the dump spells it, since it serves both as the parser's input
// and as the expected output of the way back.
struct TValueCase {
  const char* What;
  std::string Text;
  std::string Bytes; // as the writer encodes the value
};

// Test logs name the case rather than dumping its bytes.
void PrintTo(const TValueCase& Case, std::ostream* Out) {
  *Out << Case.What;
}

class TextValueParseTest : public StreamTest, public ::testing::WithParamInterface<TValueCase> {};

// The parser gives the writer's own encoding, and the dump of that shows the text again.
TEST_P(TextValueParseTest, ParsesToTheWritersEncodingAndDumpsBack) {
  // The first check looks at the parser's bytes alone, so a fault that parser and dump share
  // cannot cancel itself out. The second goes through a whole data file, with its resource header,
  // and back to the text.
  const std::string Text = ThingText(GetParam().Text);
  EXPECT_EQ(ParseTextForm(Text).Stream, ThingStream(GetParam().Bytes));
  EXPECT_EQ(DataFileToText(TextToDataFile(Text)), Text);
}

// The integer rows sit on both sides of each limit: 127 fits one byte (02 7F), 128 needs two (03
// 80 00), 32768 needs four. Strings change tag after 255 bytes, from 06 with a one-byte length to
// 0C with a four-byte one. 1500.00010 must give the number converted from Currency, a count of
// 15000001 ten-thousandths, whereas 0.1 gives the one converted from double. In the collection,
// the index of "item [7]" is stored as 02 07 ahead of the item's opening 01.
INSTANTIATE_TEST_SUITE_P(
    Values, TextValueParseTest,
    ::testing::Values(
        TValueCase{"Int8", "127", Hex("02 7F")}, TValueCase{"Int8Low", "-128", Hex("02 80")},
        TValueCase{"Int16", "128", Hex("03 80 00")},
        TValueCase{"Int16Low", "-129", Hex("03 7F FF")},
        TValueCase{"Int32", "32768", Hex("04 00 80 00 00")},
        TValueCase{"Int32Low", "-2147483648", Hex("04 00 00 00 80")},
        TValueCase{"WholeFloat", "1500.0", Float(Extended80::FromDouble(1500))},
        TValueCase{"Double", "0.1", Float(Extended80::FromDouble(0.1))},
        TValueCase{"Amount", "1500.00010",
                   Float(Extended80::FromCurrency(Currency::FromCount(15000001)))},
        TValueCase{"Infinity", "-INF", Hex("05 00 00 00 00 00 00 00 80 FF FF")},
        TValueCase{"Quote", "'It''s'", Hex("06") + Short("It's")},
        TValueCase{"Kanji", "'星'", Hex("06 02 90 AF")},
        TValueCase{"EmptyString", "''", Hex("06 00")},
        TValueCase{"ControlAndUndecodable", "'a'#10'b'#$80'c'", Hex("06 05 61 0A 62 80 63")},
        TValueCase{"CharacterHeldTwiceByItsBytes", "'x'#$EE'ay'", Hex("06 04 78 EE 61 79")},
        TValueCase{"String255", "'" + std::string(255, 'x') + "'",
                   Hex("06 FF") + std::string(255, 'x')},
        TValueCase{"String256", "'" + std::string(256, 'x') + "'",
                   Hex("0C 00 01 00 00") + std::string(256, 'x')},
        TValueCase{"Identifier", "rtDenyDelete", Hex("07") + Short("rtDenyDelete")},
        TValueCase{"Booleans", "(\n    False\n    True\n    nil)", Hex("01 08 09 0D 00")},
        TValueCase{"Set", "[akLeft, akTop]",
                   Hex("0B") + Short("akLeft") + Short("akTop") + Hex("00")},
        TValueCase{"EmptySet", "[]", Hex("0B 00")}, TValueCase{"EmptyList", "()", Hex("01 00")},
        TValueCase{"Binary", "{\n    01ABFF}", Hex("0A 03 00 00 00 01 AB FF")},
        TValueCase{"Collection",
                   "<\n    item\n      PropName = 'Book'\n    end\n    item [7]\n    end>",
                   Hex("0E 01") + Short("PropName") + Hex("06") + Short("Book") + Hex("00") +
                       Hex("02 07 01 00 00")},
        TValueCase{"EmptyCollection", "<>", Hex("0E 00")}),
    ::testing::PrintToStringParamName());

// Covers what a dump would not produce: a byte order mark, mixed line ends, tabs, a lower-case
// "true", list elements on one line and blank lines at the end.
TEST_F(StreamTest, HandWrittenTextTakesAByteOrderMarkFreeSpacingAndEveryRecordHead) {
  const std::string Text = "\xEF\xBB\xBF"
                           "object   TOuter\r\n"
                           "\tFlag = true\n"
                           "  Items.Strings = ('a' 'b')\n"
                           "  inherited Inner : TUnknown [2]\n"
                           "  end\n"
                           "end\n\n";
  // A root without a name still stores an empty one. After 'b' the first 00 ends the list and the
  // second the outer properties. "inherited" and "[2]" become the byte F3 and the integer 02 02
  // ahead of the class name. The last three zeros end Inner's properties, Inner's children and the
  // outer children.
  EXPECT_EQ(ParseTextForm(Text).Stream, "TPF0" + Short("TOuter") + Short("") + Short("Flag") +
                                            Hex("09") + Short("Items.Strings") + Hex("01 06") +
                                            Short("a") + Hex("06") + Short("b") + Hex("00 00") +
                                            Hex("F3 02 02") + Short("TUnknown") + Short("Inner") +
                                            Hex("00 00 00"));
  EXPECT_EQ(ParseTextForm(Text).RootClassName, "TOuter");
}

// A file from elsewhere may hold a name that the text form cannot hold: its dump shows it, and
// reading the dump back fails there rather than taking it for another name.
TEST_F(StreamTest, ANameTheTextFormCannotHoldShowsButDoesNotReadBackAsAnother) {
  // The property name ends in a tab, which the dump shows as #9. Both dumps and refusals are
  // checked, so a change that makes the parser accept such a name shows up here.
  const std::string Text = DataFileToText(
      DataFile("X", Short("TThing") + Short("T") + Short("Value\t") + Hex("02 01 00 00")));
  EXPECT_EQ(Text, "object T: TThing\n  Value#9 = 1\nend\n");
  EXPECT_THROW(ParseTextForm(Text), ETextFormError);
  // In the bytes 01 opens a list and 07 03 announces an identifier of three bytes, "a b", whose
  // blank is shown as #32. The first of the three zeros ends the list, the other two the record.
  const std::string InList =
      DataFileToText(DataFile("X", Short("TThing") + Short("T") + Short("Value") + Hex("01 07 03") +
                                       "a b" + Hex("00 00 00")));
  EXPECT_EQ(InList, "object T: TThing\n  Value = (\n    a#32b)\nend\n");
  EXPECT_THROW(ParseTextForm(InList), ETextFormError);
  // "#61" alone would read back as a string.
  const std::string Leading = DataFileToText(DataFile(
      "X", Short("TThing") + Short("T") + Short("Value") + Hex("07") + Short("=") + Hex("00 00")));
  EXPECT_EQ(Leading, "object T: TThing\n  Value = ?#61\nend\n");
  EXPECT_THROW(ParseTextForm(Leading), ETextFormError);
  // Nothing would read back as no value, or in a list as no element at all.
  const std::string Empty = DataFileToText(DataFile(
      "X", Short("TThing") + Short("T") + Short("Value") + Hex("01 07 00 00") + Hex("00 00")));
  EXPECT_EQ(Empty, "object T: TThing\n  Value = (\n    ?)\nend\n");
  EXPECT_THROW(ParseTextForm(Empty), ETextFormError);
}

// Line and Column count from 1. Problem is the message without its position, which the test puts
// in front itself.
struct TSyntaxCase {
  const char* What;
  std::string Text;
  int Line;
  int Column;
  std::string Problem;
};

// Test logs name the case rather than dumping its bytes.
void PrintTo(const TSyntaxCase& Case, std::ostream* Out) {
  *Out << Case.What;
}

class TextSyntaxErrorTest : public StreamTest, public ::testing::WithParamInterface<TSyntaxCase> {};

TEST_P(TextSyntaxErrorTest, NamesLineAndColumn) {
  // Caught by hand because the position and the problem are compared, not just the type of the
  // exception. FAIL is reached when the text parses after all.
  try {
    ParseTextForm(GetParam().Text);
    FAIL() << "parsed";
  } catch (const ETextFormError& E) {
    EXPECT_EQ(E.Line(), GetParam().Line);
    EXPECT_EQ(E.Column(), GetParam().Column);
    EXPECT_EQ(E.Problem(), GetParam().Problem);
    EXPECT_EQ(E.Message(), "line " + std::to_string(GetParam().Line) + ", column " +
                               std::to_string(GetParam().Column) + ": " + GetParam().Problem);
  }
}

// The position is where the faulty piece starts: an unterminated string is reported at its opening
// quote, column 7, but the half byte in {ABC} at the closing brace, column 11, where the missing
// digit should stand. In "  A = ('星' ,)" the comma is character 12, though it would be byte 14 in
// UTF-8. The long class name has 1 + 239 = 240 bytes, so its length byte would be F0, and the
// bytes from there up introduce a record's flags, like the F3 above.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextSyntaxErrorTest,
    ::testing::Values(
        TSyntaxCase{"NoObject", "thing T: TThing\nend\n", 1, 1, "'object' or 'inherited' expected"},
        TSyntaxCase{"NoEnd", "object T: TThing\n  A = 1\n", 3, 1, "'end' expected"},
        TSyntaxCase{"NoValue", "object T: TThing\n  A = ,\nend\n", 2, 7, "a value expected"},
        // Columns count characters, not bytes: the kanji is one.
        TSyntaxCase{"Unterminated", "object T: TThing\n  A = '星\nend\n", 2, 7,
                    "unterminated string"},
        TSyntaxCase{"AfterKanji", "object T: TThing\n  A = ('星' ,)\nend\n", 2, 12,
                    "a value expected"},
        // A name shown with #n in a list must not read back as a name, a string, a name.
        TSyntaxCase{"ListElementsRunTogether", "object T: TThing\n  A = (a#9b)\nend\n", 2, 9,
                    "a blank or ')' expected after a list element"},
        TSyntaxCase{"IntegerTooLarge", "object T: TThing\n  A = 2147483648\nend\n", 2, 7,
                    "integer out of range"},
        TSyntaxCase{"NotANumber", "object T: TThing\n  A = 12x\nend\n", 2, 7,
                    "'12x' is not a number"},
        TSyntaxCase{"BadByte", "object T: TThing\n  A = #256\nend\n", 2, 7,
                    "a character code of 0 to 255 expected"},
        TSyntaxCase{"HalfByte", "object T: TThing\n  A = {ABC}\nend\n", 2, 11,
                    "binary data holds whole bytes: a hexadecimal digit expected"},
        TSyntaxCase{"PropertyAfterChild",
                    "object T: TThing\n  object C: TThing\n  end\n  A = 1\nend\n", 4, 3,
                    "properties come before the first child record"},
        TSyntaxCase{"ClassNameTakenForFlags",
                    "object T: TThing\n  object C: T" + std::string(239, 'x') + "\n  end\nend\n", 2,
                    13, "a class name holds at most 239 bytes"},
        TSyntaxCase{"TextAfterRoot", "object T: TThing\nend\nobject U: TThing\nend\n", 3, 1,
                    "end of text expected after the root record's 'end'"},
        TSyntaxCase{"NotInTheCodePage", "object T: TThing\n  A = '😀'\nend\n", 2, 7,
                    "文字列 '😀' はシフトJISに変換できません"}),
    ::testing::PrintToStringParamName());

TEST_F(StreamTest, TextNestedDeeperThanTheReaderTakesIsRefused) {
  std::string Text;
  for (int I = 0; I < 300; ++I)
    Text += "object T: TThing\n";
  EXPECT_THROW(ParseTextForm(Text), ETextFormError);
  EXPECT_THROW(ParseTextForm("object T: TThing\n  A = " + std::string(300, '(')), ETextFormError);
}

// The data files this repository keeps, each recognised by its resource header's marker.
std::vector<fs::path> FixtureDataFiles() {
  std::vector<fs::path> Files;
  for (const auto& Entry : fs::recursive_directory_iterator(VELMORA_FIXTURES))
    if (Entry.is_regular_file() && ReadFileBytes(Entry.path().string()).starts_with('\xFF'))
      Files.push_back(Entry.path());
  return Files;
}

TEST_F(StreamTest, EveryFixtureDataFileSurvivesItsTextByteForByte) {
  const std::vector<fs::path> Files = FixtureDataFiles();
  // Without this a wrong fixture path or an empty directory would let the loop run zero times and
  // the test pass.
  ASSERT_FALSE(Files.empty());
  for (const fs::path& File : Files) {
    SCOPED_TRACE(File.string());
    const std::string Bytes = ReadFileBytes(File.string());
    // The text does not show the resource name, so equal bytes also mean that the header was
    // rebuilt correctly from the text.
    EXPECT_EQ(TextToDataFile(DataFileToText(Bytes)), Bytes);
  }
}

// The form files of the program, wherever they sit in the source tree.
std::vector<fs::path> SourceFormFiles() {
  // Goes up two levels, for example from /src/tests/fixtures to /src. A separator at the end of
  // the macro's path would use up one of the two steps and leave the search in the tests
  // directory.
  const fs::path Root = fs::path(VELMORA_FIXTURES).parent_path().parent_path();
  std::vector<fs::path> Files;
  // Written with an explicit iterator because skipping a directory is a call on the iterator
  // itself, which a range-based loop does not give access to.
  for (auto It = fs::recursive_directory_iterator(Root); It != fs::recursive_directory_iterator();
       ++It) {
    const std::string Name = It->path().filename().string();
    // Hidden directories and build trees are not entered, so copies of form files there are not
    // picked up. A build tree with an unusual name is known by its CMakeCache.txt. The call has to
    // come before the increment, which is what would descend.
    if (It->is_directory() && (Name.starts_with(".") || Name.starts_with("build") ||
                               fs::exists(It->path() / "CMakeCache.txt")))
      It.disable_recursion_pending();
    else if (It->is_regular_file() && It->path().extension() == ".form")
      Files.push_back(It->path());
  }
  return Files;
}

TEST_F(StreamTest, EveryFormFileSurvivesTheTextFormByteForByte) {
  const std::vector<fs::path> Files = SourceFormFiles();
  ASSERT_FALSE(Files.empty());
  for (const fs::path& File : Files) {
    SCOPED_TRACE(File.string());
    // The form files may be spaced as their editors like, so texts are not compared. The first
    // conversion gives the data file to measure against, and a dump of it must lead to the same
    // bytes.
    const std::string DataFile = TextToDataFile(ReadFileBytes(File.string()));
    EXPECT_EQ(TextToDataFile(DataFileToText(DataFile)), DataFile);
  }
}

} // namespace
} // namespace velmora::streaming_test

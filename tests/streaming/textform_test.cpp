/*
 * Checks how a binary data file is shown as text, starting from bytes rather than from objects. A
 * complete fixture is compared line by line, and a table then takes value encodings one at a time,
 * with EntryText wrapping each in a small record and cutting the value's text out again. The last
 * tests cover nested records of an unknown class and input that has to be refused with a read
 * error.
 */
#include "stream_fixture.h"

#include "platform/core/exceptions.h"
#include "platform/core/numbers.h"
#include "platform/streaming/textform.h"

namespace velmora::streaming_test {
namespace {

std::string Float(const Extended80& Value) {
  auto Bytes = Value.ToBytes();
  return Hex("05") + std::string(Bytes.begin(), Bytes.end());
}

// The text of a record of class TThing named T that holds the one entry Value = <bytes>.
std::string EntryText(const std::string& ValueBytes) {
  // Cuts the fixed frame off the dump. For the value 1 the text has 33 characters: 27 of head, one
  // of value and 5 of "\nend\n". The two checks show a changed frame as such, instead of as a
  // puzzling difference in the value.
  std::string Text = DataFileToText(
      DataFile("X", Short("TThing") + Short("T") + Short("Value") + ValueBytes + Hex("00 00")));
  const std::string Head = "object T: TThing\n  Value = ";
  EXPECT_EQ(Text.substr(0, Head.size()), Head);
  EXPECT_EQ(Text.substr(Text.size() - 5), "\nend\n");
  return Text.substr(Head.size(), Text.size() - Head.size() - 5);
}

TEST_F(StreamTest, TextFormOfTheWorkedExample) {
  // Whole floats keep their ".0", as in 1500.0, which tells them from integers such as 320; the
  // date is shown as a plain number too. The kanji comes out as UTF-8, and the child is indented
  // by one more step than its owner.
  EXPECT_EQ(DataFileToText(Fixture("cabinet-worked-example.CBT")),
            "object N11111111222233334444555555555555: TCabinet\n"
            "  ItemClassName = 'TBook'\n"
            "  RestrictionTypes = <>\n"
            "  CabinetName = 'Novels'\n"
            "  object N66666666777788889999AAAAAAAAAAAA: TBook\n"
            "    BookName = '星'\n"
            "    Price = 1500.0\n"
            "    PurchasedDate = 45383.0\n"
            "    RegistrationNo = 1\n"
            "    Page = 320\n"
            "    LendCount = 0\n"
            "    Contents.Strings = (\n"
            "      'line 1')\n"
            "  end\n"
            "end\n");
}

struct TTextCase {
  const char* What;
  std::string Bytes;
  std::string Text;
};

// Test logs name the case rather than dumping its bytes.
void PrintTo(const TTextCase& Case, std::ostream* Out) {
  *Out << Case.What;
}

class TextValueTest : public StreamTest, public ::testing::WithParamInterface<TTextCase> {};

TEST_P(TextValueTest, ValueIsShownInItsConventionalForm) {
  EXPECT_EQ(EntryText(GetParam().Bytes), GetParam().Text);
}

// These rows include encodings that the writer would not choose, such as an empty string under the
// long tag 0C. BeyondDouble is 1 + 2^-63, the lowest bit of the 80-bit mantissa. A double would
// round it to 1, so the dump has to spell out the full decimal value.
INSTANTIATE_TEST_SUITE_P(
    Values, TextValueTest,
    ::testing::Values(
        TTextCase{"Integer", Hex("04 00 00 00 80"), "-2147483648"},
        TTextCase{"Amount", Float(Extended80::FromCurrency(Currency::FromCount(15000001))),
                  "1500.00010"},
        TTextCase{"Double", Float(Extended80::FromDouble(0.1)), "0.1"},
        TTextCase{"Negative", Float(Extended80::FromDouble(-2.5)), "-2.5"},
        TTextCase{"BeyondDouble", Hex("05 01 00 00 00 00 00 00 80 FF 3F"),
                  "1.000000000000000000108420217248550443400745280086994171142578125"},
        TTextCase{"Infinity", Hex("05 00 00 00 00 00 00 00 80 FF FF"), "-INF"},
        TTextCase{"Quote", Hex("06") + Short("It's"), "'It''s'"},
        TTextCase{"Empty", Hex("0C 00 00 00 00"), "''"},
        TTextCase{"ControlAndUndecodable", Hex("06 05 61 0A 62 80 63"), "'a'#10'b'#$80'c'"},
        // The bytes EE 61 decode to a character that code page 932 also holds elsewhere and
        // that encodes back there: such a text shows its bytes, so that it reads back as them.
        TTextCase{"CharacterHeldTwice", Hex("06 04 78 EE 61 79"), "'x'#$EE'ay'"},
        TTextCase{"Identifier", Hex("07") + Short("rtDenyDelete"), "rtDenyDelete"},
        TTextCase{"Booleans", Hex("01 08 09 0D 00"), "(\n    False\n    True\n    nil)"},
        TTextCase{"Set", Hex("0B") + Short("a") + Short("b") + Hex("00"), "[a, b]"},
        TTextCase{"EmptyList", Hex("01 00"), "()"},
        TTextCase{"Binary", Hex("0A 03 00 00 00 01 AB FF"), "{\n    01ABFF}"},
        TTextCase{"Collection",
                  Hex("0E 01") + Short("PropName") + Hex("06") + Short("Book") + Hex("00") +
                      Hex("02 07 01 00 00"),
                  "<\n    item\n      PropName = 'Book'\n    end\n    item [7]\n    end>"}),
    ::testing::PrintToStringParamName());

TEST_F(StreamTest, TextFormShowsClassesUnknownHereAndNestsChildren) {
  // F3 and 02 02 stand for "inherited" and the position 2. The zeros at the end close Inner's
  // properties and then its children.
  const std::string Inner = Hex("F3 02 02") + Short("TUnknown") + Short("Inner") + Hex("00 00");
  EXPECT_EQ(
      DataFileToText(DataFile("X", Short("TOuter") + Short("") + Hex("00") + Inner + Hex("00"))),
      "object TOuter\n"
      "  inherited Inner: TUnknown [2]\n"
      "  end\n"
      "end\n");
}

TEST_F(StreamTest, TextFormRefusesWhatIsNotAStream) {
  EXPECT_THROW(DataFileToText("TPF0"), EReadError);
  std::string Truncated = Fixture("cabinet-worked-example.CBT");
  // Keeps the valid beginning of a real file and drops its end, so the refusal has to come from
  // the missing rest and not from a bad start.
  Truncated.resize(200);
  EXPECT_THROW(DataFileToText(Truncated), EReadError);
}

} // namespace
} // namespace velmora::streaming_test

/*
 * Pins down the conversions between text and integers, floating-point numbers, currency and dates,
 * mostly with tables of inputs and exact results, refusal messages included. Many results depend
 * on the one settings object behind FormatSettings(), so the Conversions fixture saves it, sets
 * known values and puts it back after each test. LocaleSettings extends that fixture to refill the
 * settings from the locale in the environment. The LocaleFormatSettings test passes everything as
 * arguments and so needs no fixture.
 */
#include "platform/core/convert.h"
#include "platform/core/exceptions.h"
#include "tests/support/generated_locale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <optional>

namespace velmora {
namespace {

// Every test states its settings; the machine's locale never shows through.
class Conversions : public testing::Test {
protected:
  // The copy has to be taken before Use changes the settings. TearDown puts it back even when a
  // fatal assertion ends the test body early.
  void SetUp() override {
    Saved = FormatSettings();
    Use('.', '/', "m/d/yy");
  }
  void TearDown() override { FormatSettings() = Saved; }

  // Changes these three fields only; the other settings stay as they were. Tests call it again in
  // mid-body to switch conventions.
  static void Use(char Decimal, char DateSeparator, std::string ShortDateFormat) {
    FormatSettings().DecimalSeparator = Decimal;
    FormatSettings().DateSeparator = DateSeparator;
    FormatSettings().ShortDateFormat = std::move(ShortDateFormat);
  }

  static int ThisYear() {
    int Year, Month, Day;
    DecodeDate(Date(), Year, Month, Day);
    return Year;
  }

  TFormatSettings Saved;
};

// Gives the message of an EConvertError, or no value when the conversion succeeds; other
// exceptions pass through. Comparing "no value" with an expected message fails, so a text accepted
// by mistake is reported like a wrong message.
template <typename Call> std::optional<std::string> ConvertErrorOf(Call Conversion) {
  try {
    Conversion();
  } catch (const EConvertError& Error) {
    return Error.Message();
  }
  return std::nullopt;
}

TEST_F(Conversions, IntToStrWritesPlainDecimal) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-1), "-1");
  EXPECT_EQ(IntToStr(3), "3");
  // The smallest 64-bit value has no positive counterpart, so negating it before writing the
  // digits would overflow.
  EXPECT_EQ(IntToStr(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

// Leading spaces, a plus sign and leading zeros are accepted, and "007" is seven, not octal. After
// "$" the digits are hexadecimal in either case.
TEST_F(Conversions, StrToIntReadsDecimalAndHexadecimal) {
  // The smallest value is spelled -2147483647 - 1 because C++ has no negative literals: 2147483648
  // by itself does not fit a 32-bit int.
  struct Case {
    const char* Text;
    std::int32_t Value;
  } Cases[] = {{"0", 0},
               {"3", 3},
               {"-5", -5},
               {"+7", 7},
               {"  42", 42},
               {"007", 7},
               {"$FF", 255},
               {"$abc", 0xABC},
               {"$7FFFFFFF", 2147483647},
               {"2147483647", 2147483647},
               {"-2147483648", -2147483647 - 1}};
  for (const Case& C : Cases)
    EXPECT_EQ(StrToInt(C.Text), C.Value) << C.Text;
}

TEST_F(Conversions, StrToIntRefusesAnythingElse) {
  // Leading spaces are fine, but a trailing space or a leading tab is not, and "$" takes neither a
  // sign before it nor a space after it. "$80000000" is refused as one above the largest value
  // instead of wrapping round to a negative number.
  const char* Cases[] = {"",
                         " ",
                         "12 ",
                         "1a",
                         "--1",
                         "$",
                         "-$1",
                         "$ 1",
                         "$G",
                         "2147483648",
                         "-2147483649",
                         "$80000000",
                         "99999999999999999999",
                         "0x10",
                         "1.0",
                         "\t1",
                         "１",
                         "1,000",
                         "- 1"};
  for (const char* Text : Cases)
    EXPECT_EQ(ConvertErrorOf([&] { StrToInt(Text); }),
              std::string("'") + Text + "' は整数ではありません")
        << Text;
}

TEST_F(Conversions, FloatToStrUsesTheGeneralFormat) {
  // Values are rounded to fifteen significant digits: 123456789012345.6 becomes "123456789012346".
  // Plain notation lasts up to 999999999999999 and down to 0.00001; 1e15 and 0.000001 switch to an
  // exponent, written without plus sign or padding. Negative zero loses its sign.
  struct Case {
    double Value;
    const char* Text;
  } Cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {2.5, "2.5"},
      {1500, "1500"},
      {-0.5, "-0.5"},
      {0.1, "0.1"},
      {45383.5, "45383.5"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {999999999999999, "999999999999999"},
      {123456789012345.6, "123456789012346"},
      {1e15, "1E15"},
      {123456789012345678.0, "1.23456789012346E17"},
      {0.00001, "0.00001"},
      {0.000012345, "0.000012345"},
      {0.000001, "1E-6"},
      {-1.5e-7, "-1.5E-7"},
      {1.5e300, "1.5E300"},
      {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
      {std::numeric_limits<double>::infinity(), "INF"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
      {std::numeric_limits<double>::quiet_NaN(), "NAN"},
  };
  for (const Case& C : Cases)
    EXPECT_EQ(FloatToStr(C.Value), C.Text) << C.Text;
}

TEST_F(Conversions, FloatToStrUsesTheDecimalSeparatorOfTheSettings) {
  Use(',', '.', "dd/mm/yyyy");
  EXPECT_EQ(FloatToStr(2.5), "2,5");
  EXPECT_EQ(FloatToStr(-1.5e-7), "-1,5E-7");
}

TEST_F(Conversions, CurrToStrWritesAsManyDecimalsAsNeeded) {
  // Count is in ten-thousandths, so 12345 is "1.2345" and 10 is "0.001" once the trailing zero is
  // dropped. The two limits have nineteen digits, more than a double can carry, so a detour
  // through floating point would show.
  struct Case {
    std::int64_t Count;
    const char* Text;
  } Cases[] = {{0, "0"},
               {15000000, "1500"},
               {12345, "1.2345"},
               {10, "0.001"},
               {-5000, "-0.5"},
               {1, "0.0001"},
               {12345678900000, "1234567890"},
               {std::numeric_limits<std::int64_t>::max(), "922337203685477.5807"},
               {std::numeric_limits<std::int64_t>::min(), "-922337203685477.5808"}};
  for (const Case& C : Cases)
    EXPECT_EQ(CurrToStr(Currency::FromCount(C.Count)), C.Text) << C.Text;
  Use(',', '.', "dd/mm/yyyy");
  EXPECT_EQ(CurrToStr(Currency::FromCount(15000)), "1,5");
}

TEST_F(Conversions, StrToCurrReadsDecimalNumbersExactly) {
  // Rounding to ten-thousandths looks at the whole text: 0.12345 alone is 1234.5 counts and would
  // go to the even 1234, but the distant final 1 lifts it above the half, to 1235. The limits are
  // checked after rounding, so "922337203685477.58074" still fits. Exponents too large for an int
  // must not overflow: a vast negative one gives zero, and so does zero with a vast positive one.
  struct Case {
    const char* Text;
    std::int64_t Count;
  } Cases[] = {
      {"1500", 15000000},
      {"0", 0},
      {" 1.5 ", 15000},
      {"-2.25", -22500},
      {"+3", 30000},
      {".5", 5000},
      {"5.", 50000},
      {"1e3", 10000000},
      {"1.5E-2", 150},
      {"2E+1", 200000},
      {"0.00015", 2}, // a half goes to the even neighbour
      {"0.00025", 2},
      {"-0.00025", -2},
      {"-0.00005", 0},
      {"0.000251", 3}, // above the half
      {"0.00024999999999999999999", 2},
      {"0.1234500000000000000001", 1235},
      {"0000000000000000000000001", 10000},
      {"922337203685477.5807", std::numeric_limits<std::int64_t>::max()},
      {"-922337203685477.5808", std::numeric_limits<std::int64_t>::min()},
      {"922337203685477.58074", std::numeric_limits<std::int64_t>::max()},
      {"1e-99999999999999", 0},
      {"0e99999999999999", 0},
  };
  for (const Case& C : Cases)
    EXPECT_EQ(StrToCurr(C.Text).Count, C.Count) << C.Text;
}

TEST_F(Conversions, StrToCurrRefusesAnythingElse) {
  // "922337203685477.58075" lies half a count above the largest value, and the even neighbour is
  // the one above, so rounding takes it out of range. A number needs at least one digit before any
  // exponent, which rules out "." and "e5", and grouping by comma or space is not read.
  const char* Cases[] = {"",
                         " ",
                         "1,500",
                         "abc",
                         "1.5.2",
                         "1e",
                         "1e+",
                         "--1",
                         "- 1",
                         "$10",
                         "1 000",
                         ".",
                         "e5",
                         "1.5x",
                         "922337203685477.5808",
                         "-922337203685477.5809",
                         "1e20",
                         "922337203685477.58075",
                         "１"};
  for (const char* Text : Cases)
    EXPECT_EQ(ConvertErrorOf([&] { StrToCurr(Text); }),
              std::string("'") + Text + "' は浮動小数点数ではありません")
        << Text;
}

TEST_F(Conversions, StrToCurrReadsOnlyTheDecimalSeparatorOfTheSettings) {
  // With a comma as decimal separator the period is refused outright, neither read as a second
  // decimal point nor skipped as grouping.
  Use(',', '.', "dd/mm/yyyy");
  EXPECT_EQ(StrToCurr("1,5").Count, 15000);
  EXPECT_EQ(ConvertErrorOf([] { StrToCurr("1.5"); }), "'1.5' は浮動小数点数ではありません");
}

TEST_F(Conversions, EncodeDateCountsDaysFromTheEndOf1899) {
  // Day 0 is 30 December 1899. The year 1900 has no 29 February: 1 January is 2, and adding 31 and
  // 28 days gives 61 for 1 March. The first and last rows of the calendar are the years 1 and
  // 9999.
  struct Case {
    int Year, Month, Day;
    double Serial;
  } Cases[] = {{1899, 12, 30, 0},  {1899, 12, 29, -1},     {1900, 1, 1, 2},
               {1900, 3, 1, 61},   {2000, 2, 29, 36585},   {2024, 4, 1, 45383},
               {1, 1, 1, -693593}, {9999, 12, 31, 2958465}};
  for (const Case& C : Cases) {
    EXPECT_EQ(EncodeDate(C.Year, C.Month, C.Day).Value, C.Serial) << C.Serial;
    int Year, Month, Day;
    // A time of day is a fraction away from zero: -1.75 is 29 December 1899, 18:00.
    DecodeDate(TDateTime{C.Serial < 0 ? C.Serial - 0.75 : C.Serial + 0.75}, Year, Month, Day);
    EXPECT_EQ(std::tie(Year, Month, Day), std::tie(C.Year, C.Month, C.Day)) << C.Serial;
  }
}

TEST_F(Conversions, EncodeDateRefusesImpossibleDates) {
  // A century year is a leap year only when 400 divides it, so 29 February is refused for 1900
  // although the table above accepts it for 2000. The message repeats the numbers as passed,
  // without padding.
  struct Case {
    int Year, Month, Day;
    const char* Message;
  } Cases[] = {{2023, 2, 29, "日付の指定が正しくありません (2023/2/29)"},
               {1900, 2, 29, "日付の指定が正しくありません (1900/2/29)"},
               {2024, 4, 31, "日付の指定が正しくありません (2024/4/31)"},
               {2024, 13, 1, "日付の指定が正しくありません (2024/13/1)"},
               {2024, 1, 0, "日付の指定が正しくありません (2024/1/0)"},
               {0, 1, 1, "日付の指定が正しくありません (0/1/1)"},
               {10000, 1, 1, "日付の指定が正しくありません (10000/1/1)"}};
  for (const Case& C : Cases)
    EXPECT_EQ(ConvertErrorOf([&] { EncodeDate(C.Year, C.Month, C.Day); }), C.Message);
}

TEST_F(Conversions, DecodeDateGivesZerosOutsideTheCalendar) {
  // The first two values lie one day outside the range that EncodeDate covers, -693593 to 2958465.
  // 1e300 and NaN fit no integer type, so converting them without a range check would be undefined
  // behaviour.
  for (double Value : {-693594.0, 2958466.0, 1e300, std::numeric_limits<double>::quiet_NaN()}) {
    // The outputs start at 1 so that a call which leaves them untouched fails the check.
    int Year = 1, Month = 1, Day = 1;
    DecodeDate(TDateTime{Value}, Year, Month, Day);
    EXPECT_EQ(Year + Month + Day, 0) << Value;
  }
}

TEST_F(Conversions, DateToStrFollowsTheShortDateFormat) {
  // A "/" in the format stands for the separator of the settings, so "dd/mm/yyyy" with '.' gives
  // "01.04.2024". Doubled letters pad with a zero, single ones do not, and "yy" keeps the last two
  // digits: 1900 shows as "00". The time of day is cut off towards zero, so -1.25 is day -1, 29
  // December 1899.
  struct Case {
    const char* Format;
    char Separator;
    double Serial;
    const char* Text;
  } Cases[] = {
      {"m/d/yy", '/', 0, "12/30/99"},
      {"m/d/yy", '/', 2.5, "1/1/00"},
      {"m/d/yy", '/', -1.25, "12/29/99"},
      {"yyyy/mm/dd", '/', 45383, "2024/04/01"},
      {"yyyy/m/d", '/', 45383, "2024/4/1"},
      {"dd/mm/yyyy", '.', 45383, "01.04.2024"},
      {"d/m/yy", '-', EncodeDate(2005, 1, 9).Value, "9-1-05"},
      {"mm/dd/yyyy", '/', -693593, "01/01/0001"},
  };
  for (const Case& C : Cases) {
    Use('.', C.Separator, C.Format);
    EXPECT_EQ(DateToStr(TDateTime{C.Serial}), C.Text) << C.Format;
  }
}

TEST_F(Conversions, StrToDateReadsTheFieldsInTheOrderOfTheFormat) {
  // Integer division drops the last two digits, 2024 giving 2000. A year of one or two digits is
  // expected in this century, even if that lies ahead, while "100" is taken as the year 100.
  // Without a year the current one is used, and the two fields keep the month and day order of the
  // format.
  const int Century = ThisYear() / 100 * 100;
  struct Case {
    const char* Format;
    char Separator;
    const char* Text;
    int Year, Month, Day;
  } Cases[] = {
      {"m/d/yy", '/', "4/1/2024", 2024, 4, 1},
      {"m/d/yy", '/', " 04/01/2024 ", 2024, 4, 1},
      {"m/d/yy", '/', "12/30/99", Century + 99, 12, 30},
      {"m/d/yy", '/', "1/2/0", Century, 1, 2},
      {"m/d/yy", '/', "2/3/100", 100, 2, 3},
      {"m/d/yy", '/', "4/1", ThisYear(), 4, 1},
      {"yyyy/mm/dd", '/', "2024/04/01", 2024, 4, 1},
      {"yyyy/mm/dd", '/', "4/1", ThisYear(), 4, 1},
      {"dd/mm/yyyy", '.', "01.04.2024", 2024, 4, 1},
      {"dd/mm/yyyy", '.', "1.4", ThisYear(), 4, 1},
      {"d/m/yy", '-', "29-2-2000", 2000, 2, 29},
  };
  for (const Case& C : Cases) {
    Use('.', C.Separator, C.Format);
    EXPECT_EQ(StrToDate(C.Text), EncodeDate(C.Year, C.Month, C.Day)) << C.Text;
  }
}

TEST_F(Conversions, StrToDateRefusesAnythingElse) {
  // The fixture's "m/d/yy" with '/' applies here. "13/1/2024" therefore fails as month 13 and is
  // not retried with the day first. Spaces are tolerated around the whole date but not inside it,
  // as "4 /1/2024" shows.
  const char* Cases[] = {"",          " ",         "4",          "2/30/2024", "4/1/2024/5",
                         "4-1-2024",  "4//2024",   "a/b/c",      "4/1/",      "/4/1",
                         "13/1/2024", "4/1/10000", "4 /1/2024",  "-4/1/2024", "4/1/2024x",
                         "0/1/2024",  "2/29/2023", "４/１/2024", "4.1.2024"};
  for (const char* Text : Cases)
    EXPECT_EQ(ConvertErrorOf([&] { StrToDate(Text); }),
              std::string("'") + Text + "' は日付ではありません")
        << Text;
}

TEST_F(Conversions, ADateShownIsReadBackAsTheSameDay) {
  // The four-digit year matters: serial 0 is in 1899, and with "yy" it would be shown as "99" and
  // read back in the current century.
  Use('.', '/', "yyyy/mm/dd");
  for (double Serial : {0.0, 2.5, 36585.0, 45383.0})
    EXPECT_EQ(StrToDate(DateToStr(TDateTime{Serial})).Value, std::trunc(Serial)) << Serial;
}

TEST_F(Conversions, DateIsTodayAtMidnight) {
  TDateTime Today = Date();
  EXPECT_EQ(Today.Value, std::trunc(Today.Value));
  // 45383 is 1 April 2024, so this needs a system clock set later than that day.
  EXPECT_GT(Today.Value, 45383);
}

// Runs InitFormatSettings under a locale given by the environment; false when the machine
// lacks that locale.
class LocaleSettings : public Conversions {
protected:
  // Sets LC_ALL, which outranks LANG and the single LC_ variables, just long enough for
  // InitFormatSettings to run, then puts the environment back. The resulting settings stay in
  // force for the test until TearDown restores them.
  bool InitUnder(const char* Locale) {
    // The probe only asks whether the system has the locale; the handle is freed at once because
    // InitFormatSettings works from the environment.
    locale_t Probe = newlocale(LC_ALL_MASK, Locale, nullptr);
    if (Probe == nullptr)
      return false;
    freelocale(Probe);
    const char* Previous = std::getenv("LC_ALL");
    // The value is copied because the pointer from getenv may no longer be valid once setenv
    // changes the same variable.
    std::optional<std::string> Kept =
        Previous ? std::optional<std::string>(Previous) : std::nullopt;
    setenv("LC_ALL", Locale, 1);
    InitFormatSettings();
    if (Kept)
      setenv("LC_ALL", Kept->c_str(), 1);
    else
      unsetenv("LC_ALL");
    return true;
  }
};

TEST_F(LocaleSettings, TheCLocaleGivesTheDefaults) {
  ASSERT_TRUE(InitUnder("C"));
  EXPECT_EQ(FormatSettings().ShortDateFormat, "m/d/yy");
  EXPECT_EQ(FormatSettings().DateSeparator, '/');
  EXPECT_EQ(FormatSettings().DecimalSeparator, '.');
}

// A locale the machine was not given, made for the test: its date form and decimal point are
// read from the system, not only from a name.
TEST_F(LocaleSettings, AGermanLocaleGivesDayMonthYearWithDotsAndADecimalComma) {
  test::TGeneratedLocale German("de_DE", "%d.%m.%Y", ",");
  // The locale has to be in force before InitFormatSettings runs; otherwise the settings would
  // come from whatever the machine uses, and the checks below would fail for the wrong reason.
  ASSERT_TRUE(German.Chosen());
  InitFormatSettings();
  EXPECT_EQ(FormatSettings().ShortDateFormat, "dd/mm/yyyy");
  EXPECT_EQ(DateToStr(EncodeDate(1999, 12, 30)), "30.12.1999");
  // Day first, so this is 3 May. Single digits are read although the format has "dd" and "mm".
  EXPECT_EQ(StrToDate("3.5.1950"), EncodeDate(1950, 5, 3));
  EXPECT_EQ(CurrToStr(StrToCurr("660,25")), "660,25");
}

TEST(LocaleFormatSettings, FollowTheLocalesOrderAndSeparators) {
  // The order comes from the date form: "%d" gives "dd", "%e" gives "d", "%F" and "%D" are
  // expanded first. The name wins for Japanese, where "%m/%d/%y" still yields the year first, and
  // for C and POSIX, which keep "m/d/yy" where another name would give "mm/dd/yy". The format is
  // written with "/" throughout, the real separator being a field of its own. The last row's radix
  // is two bytes long, does not fit a char and leaves '.'.
  struct Case {
    const char* Locale;
    const char* DateForm;
    const char* Radix;
    const char* ShortDateFormat;
    char DateSeparator;
    char DecimalSeparator;
  } Cases[] = {
      {"ja_JP.UTF-8", "%Y年%m月%d日", ".", "yyyy/mm/dd", '/', '.'},
      {"ja_JP.eucJP", "%m/%d/%y", ".", "yyyy/mm/dd", '/', '.'},
      {"C", "%m/%d/%y", ".", "m/d/yy", '/', '.'},
      {"C.UTF-8", "%m/%d/%y", ".", "m/d/yy", '/', '.'},
      {"POSIX", "%m/%d/%y", ".", "m/d/yy", '/', '.'},
      {"", "", "", "m/d/yy", '/', '.'},
      {"de_DE.UTF-8", "%d.%m.%Y", ",", "dd/mm/yyyy", '.', ','},
      {"en_US.UTF-8", "%m/%d/%Y", ".", "mm/dd/yyyy", '/', '.'},
      {"en_GB.UTF-8", "%d/%m/%y", ".", "dd/mm/yy", '/', '.'},
      {"sv_SE.UTF-8", "%F", ",", "yyyy/mm/dd", '-', ','},
      {"bg_BG.UTF-8", "%e.%m.%Y", ",", "d/mm/yyyy", '.', ','},
      {"xx_XX", "%D", ".", "mm/dd/yy", '/', '.'},
      // Separators longer than one character fall back to "/".
      {"zh_CN.UTF-8", "%Y年%m月%d日", ".", "yyyy/mm/dd", '/', '.'},
      {"ko_KR.UTF-8", "%Y. %m. %d", ".", "yyyy/mm/dd", '/', '.'},
      // A form without day, month and year keeps the default.
      {"xx_XX", "%A %H", ".", "m/d/yy", '/', '.'},
      {"xx_XX", "%d.%d.%Y", ".", "m/d/yy", '/', '.'},
      {"xx_XX", "%d.%m", "\xD9\xAB", "m/d/yy", '/', '.'},
  };
  for (const Case& C : Cases) {
    TFormatSettings Settings = LocaleFormatSettings(C.Locale, C.DateForm, C.Radix);
    EXPECT_EQ(Settings.ShortDateFormat, C.ShortDateFormat) << C.Locale << ' ' << C.DateForm;
    EXPECT_EQ(Settings.DateSeparator, C.DateSeparator) << C.Locale << ' ' << C.DateForm;
    EXPECT_EQ(Settings.DecimalSeparator, C.DecimalSeparator) << C.Locale << ' ' << C.DateForm;
  }
}

} // namespace
} // namespace velmora

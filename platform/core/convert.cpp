/*
 * Converts integers, floating-point numbers, fixed-point amounts and dates to text and back. The
 * decimal separator and date form come from one process-wide settings object, which holds defaults
 * until the locale reader replaces it, so the same value can give different text before and after
 * that call. The parsers walk the text with an index, must consume it to its end and raise
 * EConvertError otherwise. Dates are day counts from 30 December 1899, turned to and from year,
 * month and day by integer arithmetic.
 */
#include "platform/core/convert.h"

#include "platform/core/exceptions.h"
#include "platform/core/format.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <langinfo.h>
#include <limits>
#include <locale.h>

namespace velmora {

namespace {

constexpr const char* SInvalidInteger = "'%s' は整数ではありません";
constexpr const char* SInvalidFloat = "'%s' は浮動小数点数ではありません";
constexpr const char* SInvalidDate = "'%s' は日付ではありません";

// Compares with ASCII directly, so the result depends neither on the C locale nor on the sign of
// char.
bool IsDigit(char C) {
  return C >= '0' && C <= '9';
}

int HexDigitValue(char C) {
  if (IsDigit(C))
    return C - '0';
  if (C >= 'a' && C <= 'f')
    return C - 'a' + 10;
  if (C >= 'A' && C <= 'F')
    return C - 'A' + 10;
  return -1;
}

std::size_t SkipSpaces(std::string_view Text, std::size_t At) {
  while (At < Text.size() && Text[At] == ' ')
    ++At;
  return At;
}

// ---- locale ----

bool IsJapaneseLocale(std::string_view Name) {
  return Name.substr(0, 2) == "ja";
}

// The C locale and its variants ("C.UTF-8") give no user's choice of date form.
bool IsNeutralLocale(std::string_view Name) {
  return Name.empty() || Name == "C" || Name == "POSIX" || Name.substr(0, 2) == "C.";
}

// Turns a strftime date form ("%d.%m.%Y") into the short date format and separator; a form
// that does not give day, month and year once each leaves the settings as they are.
void ShortDateFromStrftime(std::string_view Form, TFormatSettings& Settings) {
  // Literal gathers the text between two fields; text before the first or after the last never
  // becomes a separator. "%d.%m.%Y" gives "dd/mm/yyyy" with '.' as separator. Settings is written
  // only at the end, so an early return leaves it whole.
  std::string Result;
  std::string Letters;
  char Separator = 0;
  bool SeparatorIsSingle = true;
  std::size_t Fields = 0;
  std::string Literal;
  auto AddField = [&](std::string_view Field) {
    if (Fields > 0) {
      if (Literal.size() == 1 && static_cast<unsigned char>(Literal[0]) < 0x80) {
        if (Separator == 0)
          Separator = Literal[0];
      } else {
        SeparatorIsSingle = false;
      }
      // The format holds '/' whatever the locale's separator is; DateToStr swaps in DateSeparator
      // when it prints.
      Result += '/';
    }
    Literal.clear();
    Result += Field;
    Letters += Field[0];
    ++Fields;
  };
  for (std::size_t I = 0; I < Form.size(); ++I) {
    if (Form[I] != '%' || I + 1 == Form.size()) {
      Literal += Form[I];
      continue;
    }
    char Directive = Form[++I];
    // Steps over modifiers and padding flags, so "%Ey" counts as "%y". The length test stops a
    // form that ends in "%E" from being read past its end; 'E' then falls to the default case.
    while ((Directive == 'E' || Directive == 'O' || Directive == '-' || Directive == '0') &&
           I + 1 < Form.size())
      Directive = Form[++I];
    switch (Directive) {
    case 'd':
      AddField("dd");
      break;
    case 'e':
      AddField("d");
      break;
    case 'm':
      AddField("mm");
      break;
    case 'y':
      AddField("yy");
      break;
    case 'Y':
      AddField("yyyy");
      break;
    case 'D':
      // A composite directive stands for the whole date, so its expansion replaces the fields
      // gathered so far.
      return ShortDateFromStrftime("%m/%d/%y", Settings);
    case 'F':
      return ShortDateFromStrftime("%Y-%m-%d", Settings);
    default:
      return;
    }
  }
  // Exactly three fields with all three letters present means that none occurs twice.
  bool EachOnce = Fields == 3 && Letters.find('d') != Letters.npos &&
                  Letters.find('m') != Letters.npos && Letters.find('y') != Letters.npos;
  if (!EachOnce)
    return;
  Settings.ShortDateFormat = Result;
  // A separator longer than one character, or one outside ASCII, does not fit in a char, so '/' is
  // used instead.
  Settings.DateSeparator = (SeparatorIsSingle && Separator != 0) ? Separator : '/';
}

std::string LocaleName(locale_t Locale, int Category) {
  const char* Name = nl_langinfo_l(_NL_LOCALE_NAME(Category), Locale);
  return Name ? Name : "";
}

// ---- dates ----

// Days from 1 March of the year 0 to 30 December 1899, the day count's origin.
constexpr std::int64_t OriginFromCivilZero = 693899;

// Days from 30 December 1899 to the given civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(int Year, int Month, int Day) {
  // Counts years from March, which puts the leap day at the end of the year. For 1 January 1900
  // the year becomes 1899, era 4, year of era 299, day of year 306, day of era 109513; 4 * 146097
  // + 109513 - 693899 = 2.
  Year -= Month <= 2;
  // Integer division truncates toward zero; subtracting 399 first makes it round down for negative
  // years, which keeps YearOfEra within 0 to 399.
  std::int64_t Era = (Year >= 0 ? Year : Year - 399) / 400;
  std::int64_t YearOfEra = Year - Era * 400;
  // Months from March on run in groups of five with 153 days; the formula gives the days before
  // the month, 0 for March and 306 for January.
  std::int64_t DayOfYear = (153 * (Month + (Month > 2 ? -3 : 9)) + 2) / 5 + Day - 1;
  std::int64_t DayOfEra = YearOfEra * 365 + YearOfEra / 4 - YearOfEra / 100 + DayOfYear;
  return Era * 146097 + DayOfEra - OriginFromCivilZero;
}

void CivilFromDays(std::int64_t Days, int& Year, int& Month, int& Day) {
  Days += OriginFromCivilZero;
  std::int64_t Era = (Days >= 0 ? Days : Days - 146096) / 146097;
  std::int64_t DayOfEra = Days - Era * 146097;
  // Takes the leap days out before dividing by 365. On the era's last day, 146096, this is (146096
  // - 100 + 4 - 1) / 365 = 399; without the corrections it would be year 400.
  std::int64_t YearOfEra =
      (DayOfEra - DayOfEra / 1460 + DayOfEra / 36524 - DayOfEra / 146096) / 365;
  std::int64_t DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100);
  // Inverts the month formula of DaysFromCivil, with 0 for March. Day of year 306 gives index 10,
  // January, and day 1; January and February then belong to the next civil year.
  std::int64_t MonthIndex = (5 * DayOfYear + 2) / 153;
  Day = static_cast<int>(DayOfYear - (153 * MonthIndex + 2) / 5 + 1);
  Month = static_cast<int>(MonthIndex < 10 ? MonthIndex + 3 : MonthIndex - 9);
  Year = static_cast<int>(YearOfEra + Era * 400 + (Month <= 2));
}

bool IsLeapYear(int Year) {
  return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
}

// Month must be 1 to 12, as it indexes the table; IsValidDate tests the month before it calls
// this.
int DaysInMonth(int Year, int Month) {
  static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return Month == 2 && IsLeapYear(Year) ? 29 : Days[Month - 1];
}

bool IsValidDate(int Year, int Month, int Day) {
  return Year >= 1 && Year <= 9999 && Month >= 1 && Month <= 12 && Day >= 1 &&
         Day <= DaysInMonth(Year, Month);
}

int CurrentYear() {
  int Year, Month, Day;
  DecodeDate(Date(), Year, Month, Day);
  return Year;
}

// The positions of day, month and year in the short date format, as 'd', 'm', 'y' in order.
std::string DateFieldOrder(std::string_view ShortDateFormat) {
  // Setting bit 0x20 folds upper case to lower. Only the first occurrence of a letter counts, so
  // "yyyy/mm/dd" gives "ymd"; a format lacking one of the three falls back to "mdy".
  std::string Order;
  for (char C : ShortDateFormat) {
    char Letter = static_cast<char>(C | 0x20);
    if ((Letter == 'd' || Letter == 'm' || Letter == 'y') && Order.find(Letter) == Order.npos)
      Order += Letter;
  }
  return Order.size() == 3 ? Order : "mdy";
}

// Width is a minimum: 7 at width 2 gives "07", while a longer number is kept whole.
void AppendPadded(std::string& Out, int Value, int Width) {
  std::string Digits = std::to_string(Value);
  if (static_cast<int>(Digits.size()) < Width)
    Out.append(Width - Digits.size(), '0');
  Out += Digits;
}

// ---- numbers ----

using UInt128 = unsigned __int128;

// A decimal number split into its significant digits and a power of ten:
// value = Digits * 10^Exponent.
struct DecimalNumber {
  bool Negative = false;
  std::string Digits; // no leading zeros; empty for zero
  std::int64_t Exponent = 0;
};

// Reads the number syntax of StrToCurr; false when the text is not such a number.
bool ParseDecimal(std::string_view Text, char DecimalSeparator, DecimalNumber& Number) {
  // Number must arrive freshly constructed, since digits and exponent are added to what it holds.
  // "0.0050" gives Digits "50" and Exponent -4.
  std::size_t At = SkipSpaces(Text, 0);
  if (At < Text.size() && (Text[At] == '+' || Text[At] == '-'))
    Number.Negative = Text[At++] == '-';
  bool AnyDigit = false;
  for (; At < Text.size() && IsDigit(Text[At]); ++At) {
    AnyDigit = true;
    if (!Number.Digits.empty() || Text[At] != '0')
      Number.Digits += Text[At];
  }
  if (At < Text.size() && Text[At] == DecimalSeparator) {
    for (++At; At < Text.size() && IsDigit(Text[At]); ++At) {
      AnyDigit = true;
      // Counts skipped leading zeros too, as they still shift the digits that follow.
      --Number.Exponent;
      if (!Number.Digits.empty() || Text[At] != '0')
        Number.Digits += Text[At];
    }
  }
  // Accepts "5." and ".5" but refuses a lone sign or separator.
  if (!AnyDigit)
    return false;
  if (At < Text.size() && (Text[At] == 'e' || Text[At] == 'E')) {
    ++At;
    bool NegativeExponent = false;
    if (At < Text.size() && (Text[At] == '+' || Text[At] == '-'))
      NegativeExponent = Text[At++] == '-';
    if (At == Text.size() || !IsDigit(Text[At]))
      return false;
    std::int64_t Written = 0;
    // The loop still consumes the digits once the cap is reached, so a very long exponent remains
    // valid syntax and is left to the range check.
    for (; At < Text.size() && IsDigit(Text[At]); ++At)
      if (Written < 100000000) // far beyond any Currency; keeps the sum from overflowing
        Written = Written * 10 + (Text[At] - '0');
    Number.Exponent += NegativeExponent ? -Written : Written;
  }
  return SkipSpaces(Text, At) == Text.size();
}

// The number times 10000, rounded half to even; false when it lies outside Currency.
bool DecimalToCount(const DecimalNumber& Number, std::int64_t& Count) {
  // Zero is settled before the size check; otherwise "0e50" would be refused for its exponent.
  if (Number.Digits.empty()) {
    Count = 0;
    return true;
  }
  const std::int64_t Shift = Number.Exponent + 4; // power of ten applied to Digits
  // The number of digits left of the point after scaling by 10000. "1.23456" has Digits "123456"
  // and Shift -1, so five are kept: 12345, and the dropped 6 rounds it up to 12346.
  const std::int64_t Kept = static_cast<std::int64_t>(Number.Digits.size()) + Shift;
  // The largest 64-bit count has 19 digits and Digits has no leading zero, so more cannot fit.
  // This also bounds the loop below and keeps Magnitude within 128 bits.
  if (Kept > 19)
    return false;
  UInt128 Magnitude = 0;
  // Positions beyond the written digits count as zeros: "12e1" keeps seven digits and gives
  // 1200000.
  for (std::int64_t I = 0; I < Kept; ++I)
    Magnitude = Magnitude * 10 +
                (I < static_cast<std::int64_t>(Number.Digits.size()) ? Number.Digits[I] - '0' : 0);
  // With Kept at 0 all digits are dropped but may still round up to 1; below 0 the value is under
  // a tenth of a unit and stays 0. On an exact half the odd count moves: 0.00015 becomes 2 units,
  // 0.00005 becomes 0.
  if (Kept >= 0 && Kept < static_cast<std::int64_t>(Number.Digits.size())) {
    std::string_view Dropped = std::string_view(Number.Digits).substr(Kept);
    bool RestNonZero = Dropped.find_first_not_of('0', 1) != Dropped.npos;
    if (Dropped[0] > '5' || (Dropped[0] == '5' && (RestNonZero || (Magnitude & 1))))
      ++Magnitude;
  }
  // The negative range reaches one further, to 2^63. The check follows the rounding because
  // rounding can push the value over the limit.
  const UInt128 Limit = (UInt128{1} << 63) - (Number.Negative ? 0 : 1);
  if (Magnitude > Limit)
    return false;
  std::uint64_t Bits = static_cast<std::uint64_t>(Magnitude);
  // Negates in unsigned arithmetic, since 2^63 has no positive signed counterpart.
  Count = static_cast<std::int64_t>(Number.Negative ? 0 - Bits : Bits);
  return true;
}

// Adds no separator when no digits would follow it, so whole numbers stay bare.
std::string WithSeparator(std::string Digits, std::size_t IntegerDigits, char Separator) {
  if (IntegerDigits < Digits.size())
    Digits.insert(IntegerDigits, 1, Separator);
  return Digits;
}

} // namespace

// Created on first use, so it can be called during static initialisation. The reference is to the
// shared object itself: assigning through it changes the conversions that follow.
TFormatSettings& FormatSettings() {
  static TFormatSettings Settings;
  return Settings;
}

TFormatSettings LocaleFormatSettings(std::string_view LocaleName, std::string_view DateForm,
                                     std::string_view Radix) {
  TFormatSettings Settings;
  // A radix of several bytes does not fit the char field and leaves '.' in place.
  if (Radix.size() == 1)
    Settings.DecimalSeparator = Radix[0];
  if (IsJapaneseLocale(LocaleName)) {
    Settings.ShortDateFormat = "yyyy/mm/dd";
    Settings.DateSeparator = '/';
  } else if (!IsNeutralLocale(LocaleName)) {
    ShortDateFromStrftime(DateForm, Settings);
  }
  return Settings;
}

void InitFormatSettings() {
  // A locale object of our own: the process-wide C locale stays untouched.
  locale_t Locale = newlocale(LC_NUMERIC_MASK | LC_TIME_MASK, "", nullptr);
  // newlocale fails when the environment names a locale that is not installed; the settings then
  // return to the defaults.
  if (Locale == nullptr) {
    FormatSettings() = TFormatSettings();
    return;
  }
  // These strings belong to the locale object, so they must be used up before freelocale.
  const char* Radix = nl_langinfo_l(RADIXCHAR, Locale);
  const char* DateForm = nl_langinfo_l(D_FMT, Locale);
  FormatSettings() = LocaleFormatSettings(LocaleName(Locale, LC_TIME), DateForm ? DateForm : "",
                                          Radix ? Radix : "");
  freelocale(Locale);
}

std::string IntToStr(std::int64_t Value) {
  return std::to_string(Value);
}

std::int32_t StrToInt(std::string_view Text) {
  std::size_t At = SkipSpaces(Text, 0);
  bool Negative = false;
  bool Hex = false;
  if (At < Text.size() && Text[At] == '$') {
    Hex = true;
    ++At;
  } else if (At < Text.size() && (Text[At] == '+' || Text[At] == '-')) {
    Negative = Text[At++] == '-';
  }
  // Negative adds 1, so "-2147483648" passes while "2147483648" does not. Hexadecimal has the
  // positive limit: "$7FFFFFFF" is the largest. Testing after each digit keeps the 64-bit
  // Magnitude from overflowing on long input.
  const std::int64_t Limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + Negative;
  std::int64_t Magnitude = 0;
  std::size_t Start = At;
  for (; At < Text.size(); ++At) {
    int Digit = Hex ? HexDigitValue(Text[At]) : (IsDigit(Text[At]) ? Text[At] - '0' : -1);
    if (Digit < 0)
      break;
    Magnitude = Magnitude * (Hex ? 16 : 10) + Digit;
    if (Magnitude > Limit)
      throw EConvertError(Format(SInvalidInteger, {Text}));
  }
  // Refuses text without digits, such as "", "-" or "$", and anything after them, even a blank.
  if (At == Start || At != Text.size())
    throw EConvertError(Format(SInvalidInteger, {Text}));
  return static_cast<std::int32_t>(Negative ? -Magnitude : Magnitude);
}

std::string FloatToStr(double Value) {
  if (std::isnan(Value))
    return "NAN";
  if (std::isinf(Value))
    return Value < 0 ? "-INF" : "INF";
  // Also catches negative zero, which prints without a sign. The digit handling below relies on a
  // non-zero first digit.
  if (Value == 0)
    return "0";
  constexpr int Precision = 15;
  // Rounds to 15 significant digits first and takes the exponent from the rounded text.
  // 999999999999999.9 becomes 1.00000000000000e+15 and so prints as "1E15".
  char Buffer[64];
  auto [End, Error] = std::to_chars(Buffer, Buffer + sizeof Buffer, Value,
                                    std::chars_format::scientific, Precision - 1);
  std::string_view Scientific(Buffer, End - Buffer); // "-d.ddddddddddddddde+XX"
  bool Negative = Scientific[0] == '-';
  if (Negative)
    Scientific.remove_prefix(1);
  std::size_t ExponentAt = Scientific.find('e');
  int Exponent = 0;
  std::string_view ExponentText = Scientific.substr(ExponentAt + 1);
  // from_chars accepts a minus sign but not a plus.
  if (ExponentText[0] == '+')
    ExponentText.remove_prefix(1);
  std::from_chars(ExponentText.data(), ExponentText.data() + ExponentText.size(), Exponent);
  std::string Digits;
  for (char C : Scientific.substr(0, ExponentAt))
    if (IsDigit(C))
      Digits += C;
  Digits.erase(Digits.find_last_not_of('0') + 1);

  const char Separator = FormatSettings().DecimalSeparator;
  std::string Result = Negative ? "-" : "";
  // Digits has its point after the first digit, moved by Exponent. Exponent -5 still prints
  // plainly, as "0.00001"; -6 with digits "15" gives "1.5E-6".
  if (Exponent >= Precision || Exponent < -5) {
    Result += WithSeparator(Digits, 1, Separator);
    Result += 'E';
    Result += std::to_string(Exponent);
  } else if (Exponent < 0) {
    Result += '0';
    Result += Separator;
    Result.append(-Exponent - 1, '0');
    Result += Digits;
  } else {
    // Restores zeros that were stripped from the integer part: "12" with Exponent 3 becomes
    // "1200".
    if (Digits.size() < static_cast<std::size_t>(Exponent) + 1)
      Digits.append(Exponent + 1 - Digits.size(), '0');
    Result += WithSeparator(Digits, Exponent + 1, Separator);
  }
  return Result;
}

std::string CurrToStr(Currency Value) {
  // Unsigned negation also handles the most negative count, whose magnitude does not fit a signed
  // 64-bit integer.
  std::uint64_t Magnitude = Value.Count < 0 ? 0 - static_cast<std::uint64_t>(Value.Count)
                                            : static_cast<std::uint64_t>(Value.Count);
  std::string Result = Value.Count < 0 ? "-" : "";
  Result += std::to_string(Magnitude / 10000);
  // Adding 10000 and cutting the leading 1 keeps the zeros after the point: a remainder of 50
  // gives "10050", then "0050", then "005".
  std::string Fraction = std::to_string(Magnitude % 10000 + 10000).substr(1);
  Fraction.erase(Fraction.find_last_not_of('0') + 1);
  if (!Fraction.empty()) {
    Result += FormatSettings().DecimalSeparator;
    Result += Fraction;
  }
  return Result;
}

Currency StrToCurr(std::string_view Text) {
  DecimalNumber Number;
  std::int64_t Count = 0;
  // DecimalToCount runs only after a successful parse; bad syntax and an amount out of range raise
  // the same error.
  if (!ParseDecimal(Text, FormatSettings().DecimalSeparator, Number) ||
      !DecimalToCount(Number, Count))
    throw EConvertError(Format(SInvalidFloat, {Text}));
  return Currency::FromCount(Count);
}

std::string DateToStr(TDateTime Value) {
  int Year, Month, Day;
  // A value outside the supported years decodes to zeros, so "m/d/yy" prints "0/0/00" rather than
  // raising an error.
  DecodeDate(Value, Year, Month, Day);
  const std::string& Form = FormatSettings().ShortDateFormat;
  std::string Result;
  for (std::size_t I = 0; I < Form.size();) {
    char Letter = static_cast<char>(Form[I] | 0x20);
    if (Letter != 'd' && Letter != 'm' && Letter != 'y') {
      Result += Form[I] == '/' ? FormatSettings().DateSeparator : Form[I];
      ++I;
      continue;
    }
    std::size_t Run = 1;
    while (I + Run < Form.size() && static_cast<char>(Form[I + Run] | 0x20) == Letter)
      ++Run;
    I += Run;
    // One or two letters give two digits, three or more give four: 5 March 2024 is "3/5/24" under
    // "m/d/yy".
    if (Letter == 'y')
      Run <= 2 ? AppendPadded(Result, Year % 100, 2) : AppendPadded(Result, Year, 4);
    else
      AppendPadded(Result, Letter == 'd' ? Day : Month, Run >= 2 ? 2 : 1);
  }
  return Result;
}

TDateTime StrToDate(std::string_view Text) {
  auto Fail = [&]() -> TDateTime { throw EConvertError(Format(SInvalidDate, {Text})); };
  const char Separator = FormatSettings().DateSeparator;
  int Numbers[3] = {0, 0, 0};
  int Count = 0;
  std::size_t At = SkipSpaces(Text, 0);
  for (;;) {
    std::size_t Start = At;
    int Value = 0;
    for (; At < Text.size() && IsDigit(Text[At]); ++At) {
      // Refuses a fifth digit, which also keeps Value from overflowing.
      if (At - Start >= 4)
        return Fail();
      Value = Value * 10 + (Text[At] - '0');
    }
    // Catches empty text, a doubled or trailing separator, and a fourth number.
    if (At == Start || Count == 3)
      return Fail();
    Numbers[Count++] = Value;
    if (At < Text.size() && Text[At] == Separator) {
      ++At;
      continue;
    }
    break;
  }
  if (SkipSpaces(Text, At) != Text.size() || Count < 2)
    return Fail();

  const std::string Order = DateFieldOrder(FormatSettings().ShortDateFormat);
  int Year = 0, Month = 0, Day = 0;
  if (Count == 3) {
    for (int I = 0; I < 3; ++I)
      (Order[I] == 'y' ? Year : Order[I] == 'm' ? Month : Day) = Numbers[I];
    // Goes by value, not by digits written, so "0024" is treated like "24": in a year 20xx both
    // become 2024.
    if (Year <= 99)
      Year += CurrentYear() / 100 * 100;
  } else {
    // Only the relative order of month and day matters here: under "dmy", "5/3" is 5 March.
    bool MonthFirst = Order.find('m') < Order.find('d');
    Month = Numbers[MonthFirst ? 0 : 1];
    Day = Numbers[MonthFirst ? 1 : 0];
    Year = CurrentYear();
  }
  // Checked here so that the error quotes the user's text; EncodeDate would report the numbers.
  // "2/29" passes only when the current year is a leap year.
  if (!IsValidDate(Year, Month, Day))
    return Fail();
  return EncodeDate(Year, Month, Day);
}

TDateTime Date() {
  std::time_t Now = std::time(nullptr);
  std::tm Local{};
  // Fills a local buffer, unlike localtime, which shares one. tm_year counts from 1900 and tm_mon
  // from 0, hence the additions below.
  localtime_r(&Now, &Local);
  return EncodeDate(Local.tm_year + 1900, Local.tm_mon + 1, Local.tm_mday);
}

TDateTime EncodeDate(int Year, int Month, int Day) {
  if (!IsValidDate(Year, Month, Day))
    throw EConvertError(Format("日付の指定が正しくありません (%d/%d/%d)", {Year, Month, Day}));
  return TDateTime{static_cast<double>(DaysFromCivil(Year, Month, Day))};
}

void DecodeDate(TDateTime Value, int& Year, int& Month, int& Day) {
  // The day is the whole part; a negative day count keeps its time of day as a positive
  // fraction, so -1.25 is still 29 December 1899.
  constexpr double FirstDay = -693593; // 1 January 0001
  constexpr double LastDay = 2958465;  // 31 December 9999
  double Days = std::trunc(Value.Value);
  // Written as a negated range test so that NaN, which fails both comparisons, lands here too. It
  // also ensures that the conversion to an integer below is defined.
  if (!(Days >= FirstDay && Days <= LastDay)) {
    Year = Month = Day = 0;
    return;
  }
  CivilFromDays(static_cast<std::int64_t>(Days), Year, Month, Day);
}

} // namespace velmora

#pragma once

#include "platform/core/numbers.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// The user's locale settings that the conversions use. One global set, filled from the system
// locale at start-up by InitFormatSettings(); tests assign it directly.
struct TFormatSettings {
  char DecimalSeparator = '.';
  char DateSeparator = '/';
  // Letters d, m and y in the order and counts of the short date form; "/" stands for
  // DateSeparator.
  std::string ShortDateFormat = "m/d/yy";
};

TFormatSettings& FormatSettings();

// Reads LC_NUMERIC and LC_TIME of the environment's locale: "m/d/yy" and "." when the locale
// gives none, "yyyy/mm/dd" for a Japanese locale, the locale's own order and separators
// otherwise.
void InitFormatSettings();
// The settings for a locale of this name with this strftime date form (D_FMT) and radix
// character: the rules of InitFormatSettings without the system behind them.
TFormatSettings LocaleFormatSettings(std::string_view LocaleName, std::string_view DateForm,
                                     std::string_view Radix);

std::string IntToStr(std::int64_t Value);
// Leading blanks, then decimal digits with an optional sign or "$" followed by hexadecimal
// digits, nothing after them, within the range of std::int32_t. Raises EConvertError
// "'%s' は整数ではありません".
std::int32_t StrToInt(std::string_view Text);

// General format, at most 15 significant digits, no trailing zeros, the locale's decimal
// separator; the exponent form ("1E15", "1.5E-6") only for more than 15 integer digits or
// magnitudes below 1e-5. NaN and the infinities read "NAN", "INF" and "-INF".
std::string FloatToStr(double Value);
// The amount with as many decimals as it needs (at most four), the locale's decimal separator,
// no thousands separator; 0 gives "0".
std::string CurrToStr(Currency Value);
// Blanks, an optional sign, digits with an optional decimal separator, an optional exponent,
// blanks; exact, rounded to four decimals a half to even. Raises EConvertError
// "'%s' は浮動小数点数ではありません", also for amounts outside the range of Currency.
Currency StrToCurr(std::string_view Text);

// In ShortDateFormat: "d"/"dd" the day, "m"/"mm" the month (with a leading zero for two
// letters), "yy" the year's last two digits, "yyyy" the whole year.
std::string DateToStr(TDateTime Value);
// Three numbers in the order of the short date format, or month and day of the current year,
// joined by DateSeparator; a year of 0 to 99 falls in the current century. Blanks around the
// text are allowed. Raises EConvertError "'%s' は日付ではありません".
TDateTime StrToDate(std::string_view Text);
// Today at midnight, from the local clock.
TDateTime Date();

// Calendar helpers behind the date conversions; EncodeDate raises EConvertError for an
// impossible date.
TDateTime EncodeDate(int Year, int Month, int Day);
// The day is the whole part of the value; outside 1 January 1 to 31 December 9999 (or NaN)
// every field is 0.
void DecodeDate(TDateTime Value, int& Year, int& Month, int& Day);

} // namespace velmora

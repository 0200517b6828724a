#pragma once

#include <array>
#include <compare>
#include <cstdint>

namespace velmora {

// A fixed-point amount with four decimal places: a signed 64-bit count of ten-thousandths.
struct Currency {
  std::int64_t Count = 0; // ten-thousandths

  static constexpr Currency FromCount(std::int64_t Count) { return Currency{Count}; }
  // Rounds Value * 10000 to the nearest count, a half to the even neighbour. Raises
  // EConvertError when the amount lies outside the range of Currency.
  static Currency FromDouble(double Value);
  double ToDouble() const { return static_cast<double>(Count) / 10000.0; }

  friend constexpr bool operator==(Currency, Currency) = default;
  friend constexpr auto operator<=>(Currency, Currency) = default;
};

// A day count held as a double: day 0 is 30 December 1899, the fraction is the time of day.
struct TDateTime {
  double Value = 0.0;

  friend constexpr bool operator==(TDateTime, TDateTime) = default;
  friend constexpr auto operator<=>(TDateTime, TDateTime) = default;
};

// The 80-bit extended float of the data files: 64-bit significand with an explicit integer
// bit, then a 15-bit exponent biased by 16383 with the sign in the top bit. Converted by bits,
// so nothing depends on what long double is on this machine.
struct Extended80 {
  std::uint64_t Significand = 0;
  std::uint16_t SignExponent = 0;

  std::array<std::uint8_t, 10> ToBytes() const;
  static Extended80 FromBytes(const std::uint8_t* Bytes);

  // Exact: every double is representable.
  static Extended80 FromDouble(double Value);
  // Rounded to the nearest double, a tie to even; out-of-range values become infinities,
  // tiny ones denormals or zero.
  double ToDouble() const;

  // Count / 10000 rounded to the nearest extended, a tie to even.
  static Extended80 FromCurrency(Currency Amount);
  // The number times 10000, rounded to the nearest count, a half to the even neighbour.
  // Raises EConvertError for NaN, infinities and amounts outside the range of Currency.
  Currency ToCurrency() const;

  friend constexpr bool operator==(Extended80, Extended80) = default;
};

} // namespace velmora

#include "platform/streaming/float_text.h"

#include "platform/core/exceptions.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <vector>

namespace velmora {

namespace {

// The exact decimal expansion of Significand * 2^Exponent, digits only, with the point
// placed; trailing zeros of the fraction dropped.
std::string ExactDecimal(std::uint64_t Significand, int Exponent) {
  // Little-endian limbs of 10^9.
  constexpr std::uint32_t Base = 1000000000;
  std::vector<std::uint32_t> Limbs;
  for (std::uint64_t Rest = Significand; Rest > 0; Rest /= Base)
    Limbs.push_back(static_cast<std::uint32_t>(Rest % Base));
  auto Multiply = [&](std::uint32_t Factor) {
    std::uint64_t Carry = 0;
    for (std::uint32_t& Limb : Limbs) {
      std::uint64_t Product = std::uint64_t(Limb) * Factor + Carry;
      Limb = static_cast<std::uint32_t>(Product % Base);
      Carry = Product / Base;
    }
    for (; Carry > 0; Carry /= Base)
      Limbs.push_back(static_cast<std::uint32_t>(Carry % Base));
  };
  // m * 2^e for e >= 0; m * 5^-e / 10^-e otherwise.
  int FractionDigits = 0;
  if (Exponent >= 0) {
    for (int Left = Exponent; Left > 0; Left -= 29)
      Multiply(1u << std::min(Left, 29));
  } else {
    FractionDigits = -Exponent;
    for (int Left = -Exponent; Left > 0; Left -= 12) {
      std::uint32_t Power = 1;
      for (int I = 0; I < std::min(Left, 12); ++I)
        Power *= 5;
      Multiply(Power);
    }
  }
  if (Limbs.empty())
    Limbs.push_back(0);
  std::string Digits = std::to_string(Limbs.back());
  for (std::size_t I = Limbs.size() - 1; I > 0; --I) {
    std::string Part = std::to_string(Limbs[I - 1]);
    Digits += std::string(9 - Part.size(), '0') + Part;
  }
  if (FractionDigits == 0)
    return Digits;
  if (Digits.size() <= static_cast<std::size_t>(FractionDigits))
    Digits.insert(0, FractionDigits + 1 - Digits.size(), '0');
  std::string Whole = Digits.substr(0, Digits.size() - FractionDigits);
  std::string Fraction = Digits.substr(Digits.size() - FractionDigits);
  while (!Fraction.empty() && Fraction.back() == '0')
    Fraction.pop_back();
  return Fraction.empty() ? Whole : Whole + "." + Fraction;
}

std::string CurrencyText(Currency Amount) {
  std::int64_t Count = Amount.Count;
  bool Negative = Count < 0;
  std::uint64_t Magnitude = Negative ? 0 - static_cast<std::uint64_t>(Count) : Count;
  std::string Text = (Negative ? "-" : "") + std::to_string(Magnitude / 10000);
  std::string Fraction = std::to_string(Magnitude % 10000);
  Fraction.insert(0, 4 - Fraction.size(), '0');
  while (!Fraction.empty() && Fraction.back() == '0')
    Fraction.pop_back();
  return Fraction.empty() ? Text : Text + "." + Fraction;
}

} // namespace

// A decimal number that reads back as exactly this value: the shortest form of a double when
// the value is one, the amount when it is a Currency amount, the exact expansion otherwise.
std::string FloatText(const Extended80& Value) {
  const bool Negative = Value.SignExponent & 0x8000;
  const int Biased = Value.SignExponent & 0x7FFF;
  if (Biased == 0x7FFF) {
    if ((Value.Significand << 1) != 0)
      return "NAN";
    return Negative ? "-INF" : "INF";
  }
  double Number = Value.ToDouble();
  if (Extended80::FromDouble(Number) == Value) {
    char Buffer[64];
    auto Result = std::to_chars(Buffer, Buffer + sizeof Buffer, Number);
    return std::string(Buffer, Result.ptr);
  }
  try {
    Currency Amount = Value.ToCurrency();
    if (Extended80::FromCurrency(Amount) == Value)
      return CurrencyText(Amount);
  } catch (const EConvertError&) {
    // Outside the range of Currency: the exact expansion below.
  }
  int Exponent = (Biased == 0 ? 1 : Biased) - 16383 - 63;
  return (Negative ? "-" : "") + ExactDecimal(Value.Significand, Exponent);
}

std::optional<Extended80> ParseFloatText(std::string_view Text) {
  if (Text == "INF" || Text == "-INF" || Text == "NAN") {
    const double Special = Text == "NAN"   ? std::numeric_limits<double>::quiet_NaN()
                           : Text == "INF" ? std::numeric_limits<double>::infinity()
                                           : -std::numeric_limits<double>::infinity();
    return Extended80::FromDouble(Special);
  }
  double Number = 0;
  const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Number);
  if (Error != std::errc{} || End != Text.data() + Text.size())
    return std::nullopt;
  return Extended80::FromDouble(Number);
}

} // namespace velmora

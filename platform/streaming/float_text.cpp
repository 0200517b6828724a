#include "platform/streaming/float_text.h"

#include "platform/core/exceptions.h"

#include <algorithm>
#include <bit>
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

// The shortest text of a double, with ".0" behind a whole number written in digits alone.
std::string DoubleText(double Number) {
  char Buffer[64];
  const auto Result = std::to_chars(Buffer, Buffer + sizeof Buffer, Number);
  std::string Text(Buffer, Result.ptr);
  if (Text.find_first_not_of("-0123456789") == std::string::npos)
    Text += ".0";
  return Text;
}

// Whether Text is what DoubleText gives for some double.
std::optional<double> ShortestDoubleOf(std::string_view Text) {
  double Number = 0;
  const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Number);
  if (Error != std::errc{} || End != Text.data() + Text.size() || DoubleText(Number) != Text)
    return std::nullopt;
  return Number;
}

// A natural number of any size, little-endian limbs of 32 bits, no leading zero limb.
class TNatural {
public:
  explicit TNatural(std::uint32_t Value = 0) {
    if (Value != 0)
      FLimbs.push_back(Value);
  }

  bool IsZero() const { return FLimbs.empty(); }
  int BitLength() const {
    if (FLimbs.empty())
      return 0;
    return static_cast<int>(32 * FLimbs.size()) - std::countl_zero(FLimbs.back());
  }

  void MultiplyAdd(std::uint32_t Factor, std::uint32_t Addend) {
    std::uint64_t Carry = Addend;
    for (std::uint32_t& Limb : FLimbs) {
      const std::uint64_t Product = std::uint64_t(Limb) * Factor + Carry;
      Limb = static_cast<std::uint32_t>(Product);
      Carry = Product >> 32;
    }
    if (Carry != 0)
      FLimbs.push_back(static_cast<std::uint32_t>(Carry));
  }

  void MultiplyByPowerOf10(int Exponent) {
    for (; Exponent >= 9; Exponent -= 9)
      MultiplyAdd(1000000000, 0);
    std::uint32_t Rest = 1;
    for (; Exponent > 0; --Exponent)
      Rest *= 10;
    MultiplyAdd(Rest, 0);
  }

  void ShiftLeft(int Bits) {
    if (FLimbs.empty() || Bits == 0)
      return;
    FLimbs.insert(FLimbs.begin(), static_cast<std::size_t>(Bits / 32), 0);
    if (const int Part = Bits % 32; Part != 0) {
      std::uint32_t Carry = 0;
      for (std::uint32_t& Limb : FLimbs) {
        const std::uint32_t Next = Limb >> (32 - Part);
        Limb = Limb << Part | Carry;
        Carry = Next;
      }
      if (Carry != 0)
        FLimbs.push_back(Carry);
    }
  }

  void ShiftRightOne() {
    for (std::size_t I = 0; I < FLimbs.size(); ++I)
      FLimbs[I] = FLimbs[I] >> 1 | (I + 1 < FLimbs.size() ? FLimbs[I + 1] << 31 : 0);
    Trim();
  }

  friend bool operator>=(const TNatural& A, const TNatural& B) {
    if (A.FLimbs.size() != B.FLimbs.size())
      return A.FLimbs.size() > B.FLimbs.size();
    for (std::size_t I = A.FLimbs.size(); I > 0; --I)
      if (A.FLimbs[I - 1] != B.FLimbs[I - 1])
        return A.FLimbs[I - 1] > B.FLimbs[I - 1];
    return true;
  }

  // Subtracts B, which is not greater.
  void Subtract(const TNatural& B) {
    std::int64_t Borrow = 0;
    for (std::size_t I = 0; I < FLimbs.size(); ++I) {
      std::int64_t Difference =
          std::int64_t(FLimbs[I]) - (I < B.FLimbs.size() ? B.FLimbs[I] : 0) - Borrow;
      Borrow = Difference < 0;
      FLimbs[I] = static_cast<std::uint32_t>(Difference + (Borrow << 32));
    }
    Trim();
  }

private:
  void Trim() {
    while (!FLimbs.empty() && FLimbs.back() == 0)
      FLimbs.pop_back();
  }

  std::vector<std::uint32_t> FLimbs;
};

struct TDecimal {
  bool Negative = false;
  std::string Digits; // without leading zeros; empty for zero
  long Exponent = 0;  // the value is Digits * 10^Exponent
};

// "-12.5e-3" and the like: digits, an optional fraction, an optional exponent.
std::optional<TDecimal> ParseDecimal(std::string_view Text) {
  TDecimal Number;
  std::size_t At = 0;
  auto IsDigitAt = [&](std::size_t I) {
    return I < Text.size() && Text[I] >= '0' && Text[I] <= '9';
  };
  if (At < Text.size() && Text[At] == '-') {
    Number.Negative = true;
    ++At;
  }
  if (!IsDigitAt(At))
    return std::nullopt;
  for (; IsDigitAt(At); ++At)
    Number.Digits += Text[At];
  if (At < Text.size() && Text[At] == '.') {
    ++At;
    if (!IsDigitAt(At))
      return std::nullopt;
    for (; IsDigitAt(At); ++At, --Number.Exponent)
      Number.Digits += Text[At];
  }
  if (At < Text.size() && (Text[At] == 'e' || Text[At] == 'E')) {
    ++At;
    bool NegativeExponent = false;
    if (At < Text.size() && (Text[At] == '+' || Text[At] == '-'))
      NegativeExponent = Text[At++] == '-';
    if (!IsDigitAt(At))
      return std::nullopt;
    long Exponent = 0;
    for (; IsDigitAt(At); ++At)
      Exponent = std::min(Exponent * 10 + (Text[At] - '0'), 100000L);
    Number.Exponent += NegativeExponent ? -Exponent : Exponent;
  }
  if (At != Text.size())
    return std::nullopt;
  const std::size_t First = Number.Digits.find_first_not_of('0');
  Number.Digits.erase(0, First == std::string::npos ? Number.Digits.size() : First);
  // Every extended and every midpoint between two of them has fewer significant digits than
  // this; the digits beyond it only tell whether the number lies above what is kept, which a
  // final 1 says as well. So a text of any length costs no more than this to round.
  constexpr std::size_t MaxDigits = 12000;
  if (Number.Digits.size() > MaxDigits) {
    const bool Above = Number.Digits.find_first_not_of('0', MaxDigits) != std::string::npos;
    Number.Exponent += static_cast<long>(Number.Digits.size() - MaxDigits);
    Number.Digits.resize(MaxDigits);
    if (Above) {
      Number.Digits += '1';
      --Number.Exponent;
    }
  }
  return Number;
}

constexpr int ExponentBias = 16383;
constexpr int MaxBiased = 0x7FFF;
// The weight of the lowest significand bit of the denormals.
constexpr int DenormalLowBit = 1 - ExponentBias - 63;

Extended80 Signed(bool Negative, std::uint64_t Significand, int Biased) {
  return {Significand, static_cast<std::uint16_t>((Negative ? 0x8000 : 0) | Biased)};
}

// The extended nearest to the number, a tie to even.
Extended80 NearestExtended(const TDecimal& Number) {
  const long Digits = static_cast<long>(Number.Digits.size());
  if (Digits == 0)
    return Signed(Number.Negative, 0, 0);
  // Far beyond the largest extended (about 1.19e4932), or below half the smallest denormal
  // (about 3.6e-4951).
  if (Digits + Number.Exponent > 4934)
    return Signed(Number.Negative, std::uint64_t(1) << 63, MaxBiased);
  if (Digits + Number.Exponent < -4952)
    return Signed(Number.Negative, 0, 0);

  TNatural Numerator, Denominator(1);
  for (char Digit : Number.Digits)
    Numerator.MultiplyAdd(10, static_cast<std::uint32_t>(Digit - '0'));
  if (Number.Exponent > 0)
    Numerator.MultiplyByPowerOf10(static_cast<int>(Number.Exponent));
  else
    Denominator.MultiplyByPowerOf10(static_cast<int>(-Number.Exponent));

  // Scale by 2^Shift so that the quotient has 66 or 67 bits, then divide bit by bit.
  constexpr int QuotientBits = 67;
  const int Shift = QuotientBits - 1 - (Numerator.BitLength() - Denominator.BitLength());
  if (Shift > 0)
    Numerator.ShiftLeft(Shift);
  else
    Denominator.ShiftLeft(-Shift);
  Denominator.ShiftLeft(QuotientBits - 1);
  unsigned __int128 Quotient = 0;
  for (int Bit = QuotientBits - 1; Bit >= 0; --Bit, Denominator.ShiftRightOne()) {
    if (Numerator >= Denominator) {
      Numerator.Subtract(Denominator);
      Quotient |= static_cast<unsigned __int128>(1) << Bit;
    }
  }
  const bool Sticky = !Numerator.IsZero();
  const int Length = 128 - (static_cast<std::uint64_t>(Quotient >> 64) != 0
                                ? std::countl_zero(static_cast<std::uint64_t>(Quotient >> 64))
                                : 64 + std::countl_zero(static_cast<std::uint64_t>(Quotient)));

  // The quotient's bit i weighs 2^(i - Shift).
  int Biased = Length - 1 - Shift + ExponentBias;
  const int Dropped = Biased >= 1 ? Length - 64 : Shift + DenormalLowBit;
  if (Dropped > 100)
    return Signed(Number.Negative, 0, 0);
  unsigned __int128 Kept = Quotient >> Dropped;
  const unsigned __int128 Rest = Quotient & ((static_cast<unsigned __int128>(1) << Dropped) - 1);
  const unsigned __int128 Half = static_cast<unsigned __int128>(1) << (Dropped - 1);
  if (Rest > Half || (Rest == Half && (Sticky || (Kept & 1))))
    ++Kept;
  if (Biased >= 1) {
    if (Kept >> 64) {
      Kept >>= 1;
      ++Biased;
    }
    if (Biased >= MaxBiased)
      return Signed(Number.Negative, std::uint64_t(1) << 63, MaxBiased);
  } else {
    Biased = Kept >> 63 ? 1 : 0;
  }
  return Signed(Number.Negative, static_cast<std::uint64_t>(Kept), Biased);
}

// The one encoding of a finite value. An unnormal (integer bit clear under a nonzero exponent)
// and a pseudo-denormal are worth their significand at their scale, as the conversions read
// them; they become the normal, denormal or zero of that worth.
Extended80 Canonical(const Extended80& Value) {
  const bool Negative = Value.SignExponent & 0x8000;
  std::uint64_t Significand = Value.Significand;
  if (Significand == 0)
    return Signed(Negative, 0, 0);
  // Denormals share the scale of exponent 1.
  int Biased = std::max(Value.SignExponent & 0x7FFF, 1);
  const int Shift = std::min(std::countl_zero(Significand), Biased - 1);
  Significand <<= Shift;
  Biased -= Shift;
  return Signed(Negative, Significand, Significand >> 63 ? Biased : 0);
}

} // namespace

std::string FloatText(const Extended80& Stored) {
  const bool Negative = Stored.SignExponent & 0x8000;
  if ((Stored.SignExponent & 0x7FFF) == MaxBiased) {
    if ((Stored.Significand << 1) != 0)
      return "NAN";
    return Negative ? "-INF" : "INF";
  }
  const Extended80 Value = Canonical(Stored);
  const int Biased = Value.SignExponent & 0x7FFF;
  const double Number = Value.ToDouble();
  if (Extended80::FromDouble(Number) == Value)
    return DoubleText(Number);
  std::string Text;
  try {
    const Currency Amount = Value.ToCurrency();
    if (Extended80::FromCurrency(Amount) == Value)
      Text = CurrencyText(Amount);
  } catch (const EConvertError&) {
    // Outside the range of Currency: the exact expansion below.
  }
  if (Text.empty()) {
    const int Exponent = (Biased == 0 ? 1 : Biased) - ExponentBias - 63;
    Text = (Negative ? "-" : "") + ExactDecimal(Value.Significand, Exponent);
  }
  if (Text.find('.') == std::string::npos)
    Text += ".0";
  if (ShortestDoubleOf(Text))
    Text += '0';
  return Text;
}

std::optional<Extended80> ParseFloatText(std::string_view Text) {
  if (Text == "NAN")
    return Extended80::FromDouble(std::numeric_limits<double>::quiet_NaN());
  if (Text == "INF" || Text == "-INF")
    return Signed(Text[0] == '-', std::uint64_t(1) << 63, MaxBiased);
  const std::optional<TDecimal> Number = ParseDecimal(Text);
  if (!Number)
    return std::nullopt;
  if (const std::optional<double> Shortest = ShortestDoubleOf(Text))
    return Extended80::FromDouble(*Shortest);
  return NearestExtended(*Number);
}

} // namespace velmora

#include "platform/core/numbers.h"

#include "platform/core/convert.h"
#include "platform/core/exceptions.h"
#include "platform/core/format.h"

#include <bit>

namespace velmora {

namespace {

using UInt128 = unsigned __int128;

constexpr int ExtendedBias = 16383;
constexpr int ExtendedMaxExponent = 0x7FFF;
constexpr std::uint16_t SignBit = 0x8000;
constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t DoubleFractionMask = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t DoubleExponentMask = std::uint64_t{0x7FF} << 52;
constexpr std::uint64_t DoubleSignBit = std::uint64_t{1} << 63;
constexpr std::int64_t CountsPerUnit = 10000;
constexpr UInt128 CurrencyMagnitudeLimit = UInt128{1} << 63; // |Count| of the most negative

// Shifts right by Shift bits (left for a negative Shift), rounding to nearest with a tie to
// even.
UInt128 ShiftRightRounded(UInt128 Value, int Shift) {
  // Callers keep the left shift small enough for the 128 bits; nothing is checked here.
  if (Shift <= 0)
    return Value << -Shift;
  // Shifting a 128-bit value by 128 or more is undefined, and the callers' values, at most 78 bits
  // long, would round to zero anyway.
  if (Shift > 127)
    return 0;
  UInt128 Quotient = Value >> Shift;
  UInt128 Remainder = Value & ((UInt128{1} << Shift) - 1);
  UInt128 Half = UInt128{1} << (Shift - 1);
  // A tie moves only an odd quotient: 5 shifted by 1 is 2.5 and gives 2, while 7 is 3.5 and gives
  // 4.
  if (Remainder > Half || (Remainder == Half && (Quotient & 1)))
    ++Quotient;
  return Quotient;
}

// Position of the highest set bit, counted from 1; zero has length 0.
int BitLength(std::uint64_t Value) {
  return 64 - std::countl_zero(Value);
}

[[noreturn]] void RaiseNotCurrency(const Extended80& Value) {
  throw EConvertError(Format("'%s' は通貨型の範囲を超えています", {FloatToStr(Value.ToDouble())}));
}

} // namespace

// 0.03125 is exactly 312.5 counts and becomes 312; 0.09375 is 937.5 and becomes 938.
Currency Currency::FromDouble(double Value) {
  return Extended80::FromDouble(Value).ToCurrency();
}

// Little-endian on any host: the significand's eight bytes, then sign and exponent. 1.0 gives
// seven zero bytes, then 0x80, 0xFF, 0x3F.
std::array<std::uint8_t, 10> Extended80::ToBytes() const {
  std::array<std::uint8_t, 10> Bytes{};
  for (int I = 0; I < 8; ++I)
    Bytes[I] = static_cast<std::uint8_t>(Significand >> (8 * I));
  Bytes[8] = static_cast<std::uint8_t>(SignExponent);
  Bytes[9] = static_cast<std::uint8_t>(SignExponent >> 8);
  return Bytes;
}

Extended80 Extended80::FromBytes(const std::uint8_t* Bytes) {
  Extended80 Result;
  // The bytes are ORed in, so the significand has to start at zero.
  for (int I = 0; I < 8; ++I)
    Result.Significand |= std::uint64_t{Bytes[I]} << (8 * I);
  Result.SignExponent = static_cast<std::uint16_t>(Bytes[8] | (Bytes[9] << 8));
  return Result;
}

Extended80 Extended80::FromDouble(double Value) {
  std::uint64_t Bits = std::bit_cast<std::uint64_t>(Value);
  std::uint16_t Sign = (Bits & DoubleSignBit) ? SignBit : 0;
  int Exponent = static_cast<int>((Bits & DoubleExponentMask) >> 52);
  std::uint64_t Fraction = Bits & DoubleFractionMask;
  Extended80 Result;
  if (Exponent == 0x7FF) { // infinities and NaNs keep their payload
    Result.Significand = IntegerBit | (Fraction << 11);
    Result.SignExponent = Sign | ExtendedMaxExponent;
  } else if (Exponent == 0 && Fraction == 0) {
    Result.SignExponent = Sign;
  } else if (Exponent == 0) { // a denormal double is a normal extended
    // Moves the highest set bit up to the explicit integer bit and lowers the exponent to match.
    // The smallest denormal, Fraction 1, is shifted by 63 and gets exponent 15309, which is
    // 2^-1074.
    int Shift = 64 - BitLength(Fraction);
    Result.Significand = Fraction << Shift;
    Result.SignExponent = Sign | static_cast<std::uint16_t>(ExtendedBias - 1022 - 52 + 63 - Shift);
  } else {
    // Extended stores the leading 1 that a double leaves implicit, and its fraction is 11 bits
    // longer. 1.0 has exponent 1023 here and gets 16383.
    Result.Significand = IntegerBit | (Fraction << 11);
    Result.SignExponent = Sign | static_cast<std::uint16_t>(Exponent - 1023 + ExtendedBias);
  }
  return Result;
}

double Extended80::ToDouble() const {
  std::uint64_t Sign = (SignExponent & SignBit) ? DoubleSignBit : 0;
  int Exponent = SignExponent & ExtendedMaxExponent;
  if (Exponent == ExtendedMaxExponent) {
    std::uint64_t Payload = (Significand & ~IntegerBit) >> 11;
    // Infinity is told from NaN by all 63 fraction bits, before the lowest 11 are dropped.
    if ((Significand & ~IntegerBit) == 0)
      return std::bit_cast<double>(Sign | DoubleExponentMask);
    if (Payload == 0) // a NaN whose payload lies below the double's fraction stays a NaN
      Payload = std::uint64_t{1} << 51;
    return std::bit_cast<double>(Sign | DoubleExponentMask | Payload);
  }
  if (Significand == 0)
    return std::bit_cast<double>(Sign);
  // Value = Significand * 2^Scale; denormals (exponent 0) share the scale of exponent 1.
  int Scale = (Exponent == 0 ? 1 : Exponent) - ExtendedBias - 63;
  // The significand need not have its integer bit set, so the real exponent follows from its
  // highest set bit.
  int Top = BitLength(Significand) - 1;
  int Unbiased = Top + Scale; // the value is 1.xxx * 2^Unbiased
  if (Unbiased > 1023)
    return std::bit_cast<double>(Sign | DoubleExponentMask);
  std::uint64_t Bits;
  if (Unbiased >= -1022) {
    // Keeps 53 bits including the leading 1, which is subtracted below because a double implies
    // it. If rounding gives 2^53, the surplus 2^52 raises the exponent by one.
    UInt128 Mantissa = ShiftRightRounded(Significand, Top - 52);
    // A carry out of the mantissa moves into the exponent, up to infinity.
    Bits = (static_cast<std::uint64_t>(Unbiased + 1023) << 52) +
           static_cast<std::uint64_t>(Mantissa) - (std::uint64_t{1} << 52);
  } else {
    // Denormal: a count of 2^-1074; rounding up to 2^52 gives the smallest normal.
    Bits = static_cast<std::uint64_t>(ShiftRightRounded(Significand, -1074 - Scale));
  }
  return std::bit_cast<double>(Sign | Bits);
}

Extended80 Extended80::FromCurrency(Currency Amount) {
  if (Amount.Count == 0)
    return Extended80{};
  bool Negative = Amount.Count < 0;
  // Negating as unsigned also works for the most negative count, whose magnitude 2^63 does not fit
  // a signed 64-bit integer.
  std::uint64_t Magnitude = Negative ? 0 - static_cast<std::uint64_t>(Amount.Count)
                                     : static_cast<std::uint64_t>(Amount.Count);
  // Find Shift so that Magnitude * 2^Shift / 10000 has exactly 64 bits, then round it.
  int Shift = 64 - BitLength(Magnitude) + 13;
  UInt128 Quotient, Remainder;
  for (;;) {
    UInt128 Scaled = UInt128{Magnitude} << Shift;
    Quotient = Scaled / CountsPerUnit;
    Remainder = Scaled % CountsPerUnit;
    if (Quotient >> 64)
      --Shift;
    else if (!(Quotient >> 63))
      ++Shift;
    else
      break;
  }
  if (Remainder * 2 > CountsPerUnit || (Remainder * 2 == CountsPerUnit && (Quotient & 1)))
    ++Quotient;
  // Rounding up can carry to 2^64; halving restores 64 bits and loses nothing, as the low bit is
  // then zero.
  if (Quotient >> 64) {
    Quotient >>= 1;
    --Shift;
  }
  Extended80 Result;
  Result.Significand = static_cast<std::uint64_t>(Quotient);
  Result.SignExponent =
      static_cast<std::uint16_t>((Negative ? SignBit : 0) | (ExtendedBias + 63 - Shift));
  return Result;
}

Currency Extended80::ToCurrency() const {
  int Exponent = SignExponent & ExtendedMaxExponent;
  bool Negative = SignExponent & SignBit;
  if (Exponent == ExtendedMaxExponent)
    RaiseNotCurrency(*this);
  if (Significand == 0)
    return Currency{};
  int Scale = (Exponent == 0 ? 1 : Exponent) - ExtendedBias - 63;
  // Counts = Significand * 10000 * 2^Scale; the product has at most 78 bits.
  UInt128 Product = UInt128{Significand} * CountsPerUnit;
  UInt128 Counts;
  if (Scale >= 0) {
    // From 2^50 on, even a significand of 1 exceeds the limit. Up to 49 the 78-bit product still
    // fits in 128 bits, so the shift cannot lose its top.
    if (Scale > 49)
      RaiseNotCurrency(*this);
    Counts = Product << Scale;
  } else {
    Counts = ShiftRightRounded(Product, -Scale);
  }
  // The range is lopsided: a magnitude of exactly 2^63 is accepted for a negative amount only.
  if (Counts > CurrencyMagnitudeLimit || (!Negative && Counts == CurrencyMagnitudeLimit))
    RaiseNotCurrency(*this);
  std::uint64_t Magnitude = static_cast<std::uint64_t>(Counts);
  // Negated while unsigned, so that 2^63 converts to the most negative count without signed
  // overflow.
  return Currency{static_cast<std::int64_t>(Negative ? 0 - Magnitude : Magnitude)};
}

} // namespace velmora

/*
 * Pins down the conversions between double, the 80-bit extended format and the fixed-point
 * Currency, bit by bit where rounding or a sign could hide. Parameterised cases compare exact
 * bytes for values both formats hold. The plain tests build extendeds from raw fields to reach
 * values no double can supply, then follow amounts into Currency, where one count is a
 * ten-thousandth, and out again, including the refusals at its limits.
 */
#include "platform/core/exceptions.h"
#include "platform/core/numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace velmora {
namespace {

using Bytes10 = std::array<std::uint8_t, 10>;

// Bytes holds the 64-bit significand low byte first, then the sign and exponent word, also low
// byte first. For 1500 = 1.46484375 * 2^10 the word is 0x3FFF + 10 = 0x4009, stored as 0x09, 0x40.
struct ExtendedCase {
  const char* Name;
  double Value;
  Bytes10 Bytes;
};

// Test logs name the case rather than dumping its bytes.
void PrintTo(const ExtendedCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class ExtendedExact : public testing::TestWithParam<ExtendedCase> {};

// Doubles are compared through their bit patterns because 0.0 == -0.0 holds, so a plain comparison
// would miss a lost sign in the NegativeZero case.
TEST_P(ExtendedExact, ConvertsBothWaysByBits) {
  const ExtendedCase& Case = GetParam();
  EXPECT_EQ(Extended80::FromDouble(Case.Value).ToBytes(), Case.Bytes);
  double Back = Extended80::FromBytes(Case.Bytes.data()).ToDouble();
  EXPECT_EQ(std::bit_cast<std::uint64_t>(Back), std::bit_cast<std::uint64_t>(Case.Value));
}

constexpr double Inf = std::numeric_limits<double>::infinity();

// PrintToStringParamName takes each test's name from PrintTo, so every Name must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ExtendedExact,
    testing::Values(
        ExtendedCase{"Price1500", 1500, {0, 0, 0, 0, 0, 0, 0x80, 0xBB, 0x09, 0x40}},
        ExtendedCase{"Day45383", 45383, {0, 0, 0, 0, 0, 0, 0x47, 0xB1, 0x0E, 0x40}},
        ExtendedCase{"TwoAndAHalf", 2.5, {0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0x40}},
        ExtendedCase{"One", 1, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
        ExtendedCase{"Zero", 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        ExtendedCase{"NegativeZero", -0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}},
        ExtendedCase{"Negative", -1500, {0, 0, 0, 0, 0, 0, 0x80, 0xBB, 0x09, 0xC0}},
        ExtendedCase{"OneTenth", 0.1, {0x00, 0xD0, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}},
        ExtendedCase{"LargestDouble",
                     std::numeric_limits<double>::max(),
                     {0x00, 0xF8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x43}},
        ExtendedCase{"SmallestNormalDouble",
                     std::numeric_limits<double>::min(),
                     {0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x3C}},
        ExtendedCase{"SmallestDenormalDouble",
                     std::numeric_limits<double>::denorm_min(),
                     {0, 0, 0, 0, 0, 0, 0, 0x80, 0xCD, 0x3B}},
        ExtendedCase{"LargestDenormalDouble",
                     std::bit_cast<double>(std::uint64_t{0x000FFFFFFFFFFFFF}),
                     {0x00, 0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x3C}},
        ExtendedCase{"Infinity", Inf, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}},
        ExtendedCase{"NegativeInfinity", -Inf, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF}}),
    ::testing::PrintToStringParamName());

// Builds an extended from raw fields. Bit 63 of the significand is the explicit integer bit; the
// top bit of SignExponent is the sign and the other fifteen are the exponent, biased by 0x3FFF.
Extended80 Make(std::uint64_t Significand, std::uint16_t SignExponent) {
  return Extended80{Significand, SignExponent};
}

TEST(Numbers, ExtendedBeyondDoubleRoundsToNearestTieToEven) {
  // With this bit alone and exponent 0x3FFF the value is 1.0, the base most rows add low bits to.
  constexpr std::uint64_t One = std::uint64_t{1} << 63;
  constexpr std::uint64_t HalfUlp = std::uint64_t{1} << 10; // half of the double's last place
  // The extended has 63 fraction bits and the double 52, so the low 11 bits decide the rounding of
  // a normal result. One | 3 * HalfUlp lies one and a half places above 1.0 and goes to the even
  // neighbour, two places up. Below 2^-1022 more bits drop out: 1.5 * 2^-1074 is a tie and becomes
  // 2^-1073. The unnormal row lacks the integer bit and still counts by value: 0.75 * 2 = 1.5.
  struct Case {
    const char* Name;
    Extended80 Value;
    double Expected;
  } Cases[] = {
      {"BelowHalfRoundsDown", Make(One | (HalfUlp - 1), 0x3FFF), 1.0},
      {"AboveHalfRoundsUp", Make(One | (HalfUlp + 1), 0x3FFF), std::nextafter(1.0, 2.0)},
      {"TieToEvenStaysDown", Make(One | HalfUlp, 0x3FFF), 1.0},
      {"TieToEvenGoesUp", Make(One | (3 * HalfUlp), 0x3FFF), 1.0 + 2 * 0x1p-52},
      {"CarryIntoTheExponent", Make(~std::uint64_t{0}, 0x3FFF), 2.0},
      {"CarryIntoInfinity", Make(~std::uint64_t{0}, 0x3FFF + 1023), Inf},
      {"LargestExtendedIsInfinity", Make(~std::uint64_t{0}, 0x7FFE), Inf},
      {"LargestNegativeExtended", Make(~std::uint64_t{0}, 0xFFFE), -Inf},
      {"SmallestExtendedIsZero", Make(1, 0x0000), 0.0},
      {"TinyNegativeKeepsItsSign", Make(One, 0x8001), -0.0},
      {"BecomesADenormal", Make(One, 0x3FFF - 1070), 0x1p-1070},
      {"DenormalRoundsHalfToEven", Make(One | (One >> 1), 0x3FFF - 1074), 0x1p-1073},
      {"HalfOfTheSmallestDenormalIsZero", Make(One, 0x3FFF - 1075), 0.0},
      {"AboveHalfOfTheSmallestDenormal", Make(One | 1, 0x3FFF - 1075), 0x1p-1074},
      {"DenormalRoundsUpToTheSmallestNormal", Make(~std::uint64_t{0}, 0x3FFF - 1023), 0x1p-1022},
      {"UnnormalByItsValue", Make(std::uint64_t{3} << 61, 0x4000), 1.5},
  };
  for (const Case& C : Cases) {
    double Got = C.Value.ToDouble();
    EXPECT_EQ(std::bit_cast<std::uint64_t>(Got), std::bit_cast<std::uint64_t>(C.Expected))
        << C.Name << ": " << Got;
  }
}

// A NaN compares unequal even to itself, so isnan is the check here.
TEST(Numbers, NotANumberStaysNotANumber) {
  double Quiet = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(Extended80::FromDouble(Quiet).ToDouble()));
  // A payload only in the low bits that the double cannot hold.
  EXPECT_TRUE(std::isnan(Make((std::uint64_t{1} << 63) | 1, 0x7FFF).ToDouble()));
}

// The largest amount lies between 2^49 and 2^50, where the extended's last place is 2^-14.
// Rounding is then off by at most 2^-15, about 0.31 of a count, so converting back still finds the
// same count.
TEST(Numbers, CurrencyToExtendedIsTheAmountRoundedToNearest) {
  struct Case {
    std::int64_t Count;
    double Amount;
  } Cases[] = {{15000000, 1500},
               {0, 0},
               {-25000, -2.5},
               {1, 0.0001},
               {12345, 1.2345},
               {std::numeric_limits<std::int64_t>::max(), 922337203685477.5807},
               {std::numeric_limits<std::int64_t>::min(), -922337203685477.5808}};
  for (const Case& C : Cases) {
    Extended80 Value = Extended80::FromCurrency(Currency::FromCount(C.Count));
    EXPECT_EQ(Value.ToDouble(), C.Amount) << C.Count;
    EXPECT_EQ(Value.ToCurrency().Count, C.Count) << C.Count;
  }
  EXPECT_EQ(Extended80::FromCurrency(Currency::FromCount(15000000)).ToBytes(),
            (Bytes10{0, 0, 0, 0, 0, 0, 0x80, 0xBB, 0x09, 0x40}));
  // One ten-thousandth exactly rounded: 0x1.A36E2EB1C432CA57...p-14 rounds up in the last bit.
  EXPECT_EQ(Extended80::FromCurrency(Currency::FromCount(1)),
            Make(0xD1B71758E219652Cull, 0x3FFF - 14));
}

// The step of 7 shares no factor with 10000, so the 57143 counts tried cover every possible
// fraction of a unit, on both sides of zero.
TEST(Numbers, EveryCountComesBackFromItsExtended) {
  for (std::int64_t Count = -200000; Count <= 200000; Count += 7)
    ASSERT_EQ(Extended80::FromCurrency(Currency::FromCount(Count)).ToCurrency().Count, Count);
}

// Scaling in double arithmetic would break these rows: 0.00025 * 10000 rounds to exactly 2.5 and
// would then go to the even 2, while the exact product is slightly more and must give 3.
TEST(Numbers, ExtendedToCurrencyRoundsTheExactValueHalfToEven) {
  // Decimal amounts are rarely exact doubles: the rounding goes by the value the bits hold.
  struct Case {
    double Amount;
    std::int64_t Count;
  } Cases[] = {
      {0.03125, 312},                                   // exactly 312.5 counts
      {0.09375, 938},                                   // exactly 937.5 counts
      {-0.03125, -312}, {-0.09375, -938}, {0.00025, 3}, // the double lies just above 2.5 counts
      {0.00035, 3},                                     // just below 3.5 counts
      {0.00005, 1},                                     // just above half a count
      {-0.00015, -1},                                   // just above -1.5 counts
      {0x1p-15, 0},     {0x1p-14, 1},     {1e-300, 0},  {-0.0, 0}, {2.5, 25000}, {-1500, -15000000},
  };
  // Both routes into Currency must agree on each row.
  for (const Case& C : Cases) {
    EXPECT_EQ(Extended80::FromDouble(C.Amount).ToCurrency().Count, C.Count) << C.Amount;
    EXPECT_EQ(Currency::FromDouble(C.Amount).Count, C.Count) << C.Amount;
  }
}

TEST(Numbers, ExtendedOutsideCurrencyIsRefused) {
  // Doubles of this size lie 0.125 apart, so the first amount is held as 922337203685477.625, just
  // above the largest Currency, 922337203685477.5807.
  const double Cases[] = {922337203685477.6,
                          -922337203685477.7,
                          1e300,
                          Inf,
                          -Inf,
                          std::numeric_limits<double>::quiet_NaN()};
  for (double Amount : Cases)
    EXPECT_THROW(Extended80::FromDouble(Amount).ToCurrency(), EConvertError) << Amount;
  // The largest finite extended is far beyond any double, so it has to be built from its fields.
  EXPECT_THROW(Make(~std::uint64_t{0}, 0x7FFE).ToCurrency(), EConvertError);
  EXPECT_THROW(Currency::FromDouble(1e19), EConvertError);
}

} // namespace
} // namespace velmora

#include "platform/streaming/float_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace velmora {
namespace {

struct TFloatCase {
  const char* What;
  Extended80 Value;
  const char* Text;
};

// Test logs name the case rather than dumping its bytes.
void PrintTo(const TFloatCase& Case, std::ostream* Out) {
  *Out << Case.What;
}

Extended80 Bits(std::uint64_t Significand, std::uint16_t SignExponent) {
  return {Significand, SignExponent};
}

class FloatTextTest : public ::testing::TestWithParam<TFloatCase> {};

// Each kind of value has its one text, and the text reads back as that very value.
TEST_P(FloatTextTest, TextReadsBackAsTheSameValue) {
  EXPECT_EQ(FloatText(GetParam().Value), GetParam().Text);
  const std::optional<Extended80> Back = ParseFloatText(GetParam().Text);
  ASSERT_TRUE(Back);
  EXPECT_EQ(*Back, GetParam().Value);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FloatTextTest,
    ::testing::Values(
        TFloatCase{"WholeDouble", Extended80::FromDouble(1500), "1500.0"},
        TFloatCase{"NegativeZero", Extended80::FromDouble(-0.0), "-0.0"},
        TFloatCase{"Double", Extended80::FromDouble(0.1), "0.1"},
        TFloatCase{"LargeDouble", Extended80::FromDouble(1e22), "1e+22"},
        TFloatCase{"Amount", Extended80::FromCurrency(Currency::FromCount(15000001)), "1500.00010"},
        TFloatCase{"AmountNoDoubleWritesSo", Extended80::FromCurrency(Currency::FromCount(1)),
                   "0.0001"},
        TFloatCase{"BeyondDouble", Bits(0x8000000000000001, 0x3FFF),
                   "1.000000000000000000108420217248550443400745280086994171142578125"},
        TFloatCase{"WholeBeyondDouble", Bits(0x8000000000000001, 0x3FFF + 63),
                   "9223372036854775809.0"},
        TFloatCase{"Infinity", Bits(0x8000000000000000, 0xFFFF), "-INF"},
        TFloatCase{"NaN", Extended80::FromDouble(std::numeric_limits<double>::quiet_NaN()), "NAN"}),
    ::testing::PrintToStringParamName());

// Encodings the conversions read by their worth show as the canonical encoding of that worth,
// so their text reads back as a value that shows the same.
TEST(FloatTextEncodingTest, NonCanonicalEncodingsShowAsTheirWorth) {
  struct Case {
    const char* What;
    Extended80 Stored;
    Extended80 Worth;
  };
  const Case Cases[] = {
      {"Unnormal", Bits(0x5B47000000000000, 0x400E), Extended80::FromDouble(23367)},
      {"NegativeUnnormal", Bits(0x4000000000000000, 0x8000 | 0x3FFF), Extended80::FromDouble(-0.5)},
      {"UnnormalDownToADenormal", Bits(1, 2), Bits(2, 0)},
      {"PseudoZero", Bits(0, 0x4000), Extended80::FromDouble(0)},
      {"PseudoDenormal", Bits(0x8000000000000000, 0), Bits(0x8000000000000000, 1)},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.What);
    EXPECT_EQ(FloatText(C.Stored), FloatText(C.Worth));
    EXPECT_EQ(ParseFloatText(FloatText(C.Stored)), C.Worth);
  }
}

// Random bit patterns of every exponent, denormals included, survive the text.
TEST(FloatTextSweepTest, EveryFiniteValueSurvivesItsText) {
  std::mt19937_64 Random(11);
  for (int I = 0; I < 300; ++I) {
    const auto Biased = static_cast<std::uint16_t>(I % 30 == 0 ? 0 : Random() % 0x7FFF);
    std::uint64_t Significand = Random();
    Significand = Biased == 0 ? Significand >> 1 : Significand | std::uint64_t(1) << 63;
    const Extended80 Value = Bits(Significand, static_cast<std::uint16_t>(Biased | (I & 1) << 15));
    const std::string Text = FloatText(Value);
    const std::optional<Extended80> Back = ParseFloatText(Text);
    ASSERT_TRUE(Back) << Text;
    ASSERT_EQ(*Back, Value) << Text;
  }
  for (std::int64_t Count = -20000; Count <= 20000; Count += 7) {
    const Extended80 Value = Extended80::FromCurrency(Currency::FromCount(Count * 1000003));
    ASSERT_EQ(ParseFloatText(FloatText(Value)), Value) << FloatText(Value);
  }
}

// Numbers written by hand are the nearest extended, a tie to even.
TEST(FloatTextSweepTest, HandWrittenNumbersRoundToNearest) {
  EXPECT_EQ(ParseFloatText("2.50"), Extended80::FromDouble(2.5));
  EXPECT_EQ(ParseFloatText("1e-5000"), Extended80::FromDouble(0.0));
  EXPECT_EQ(ParseFloatText("1e5000"), ParseFloatText("INF"));
  // Extendeds near 2^64 lie 2 apart: 2^64 + 1 and 2^64 + 3 are ties, each to its even one.
  EXPECT_EQ(ParseFloatText("18446744073709551617.0"), Bits(0x8000000000000000, 0x3FFF + 64));
  EXPECT_EQ(ParseFloatText("18446744073709551619.0"), Bits(0x8000000000000002, 0x3FFF + 64));
  EXPECT_EQ(ParseFloatText("18446744073709551619.000001"), Bits(0x8000000000000002, 0x3FFF + 64));
  EXPECT_EQ(ParseFloatText("18446744073709551618.999999"), Bits(0x8000000000000001, 0x3FFF + 64));
  // The smallest denormal, and half of it (a tie to the even zero).
  EXPECT_EQ(ParseFloatText("3.6451995318824746025e-4951"), Bits(1, 0));
  EXPECT_EQ(ParseFloatText("1.8225997659412373012e-4951"), Bits(0, 0));
  // Digits far beyond what any extended needs still round right, and cheaply.
  EXPECT_EQ(ParseFloatText("1." + std::string(100000, '0') + "1"),
            Bits(0x8000000000000000, 0x3FFF));
  EXPECT_EQ(ParseFloatText("18446744073709551617." + std::string(100000, '0') + "1"),
            Bits(0x8000000000000001, 0x3FFF + 64));
  EXPECT_EQ(ParseFloatText(std::string(20000, '1') + "e-19999"),
            ParseFloatText("1.1111111111111111111111111"));
  for (const char* Bad : {"", "-", "1.", ".5", "1e", "1e+", "12a", "+1", "inf", "0x10", "1..2"})
    EXPECT_FALSE(ParseFloatText(Bad)) << Bad;
}

} // namespace
} // namespace velmora

// Rounding, remainders, shifts, arc functions, number reading and the MT19937
// generator.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <numbers>

#include "builtins/math_ops.h"
#include "core/random_mt19937.h"

namespace wexlar {
namespace {

TEST(MathOps, RoundsHalvesAwayFromZero) {
  struct Case {
    double x;
    int decimals;
    double expected;
  };
  // Negative decimals round to tens and hundreds, so 15 at -1 gives 20; 1.005 at 2 gives 1 because
  // the nearest double to 1.005 lies just under it. EXPECT_EQ here counts -0 and 0 as equal.
  const Case cases[] = {{3.14159, 2, 3.14}, {-1.5, 0, -2}, {2.5, 0, 3},   {-2.5, 0, -3}, {15, -1, 20},
                        {1234, -2, 1200},   {1.005, 2, 1}, {-0.4, 0, -0}, {0, 3, 0}, {-1234, -2, -1200}};
  for (const auto& c : cases) EXPECT_EQ(roundToDecimals(c.x, c.decimals), c.expected) << c.x << ' ' << c.decimals;
}

// Extreme decimals and magnitudes give the rounded value, never a NaN or an
// infinity the formula would make on the way.
TEST(MathOps, RoundingAtTheEdgesOfTheDoubles) {
  constexpr double kMax = std::numeric_limits<double>::max();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    double x;
    int decimals;
    double expected;
  };
  // Decimals of 2147483647 or 400 leave 1.5 as it is, and the lowest int rounds 1.5 to a zero with
  // its sign, though a power of ten for such decimals would overflow or vanish. 4503599627370497
  // is 2^52 + 1, already whole, and must come back unchanged. 0.125 is exact in binary, so at 2
  // decimals it is a true half and goes up to 0.13.
  const Case cases[] = {
      {1.5, 2147483647, 1.5},          {1.5, -2147483647 - 1, 0},      {-1.5, -2147483647 - 1, -0.0},
      {1.5, 400, 1.5},                 {1234, -400, 0},                {1e300, 20, 1e300},
      {-kMax, 0, -kMax},               {kMax, 1, kMax},                {4503599627370497.0, 0, 4503599627370497.0},
      {-4503599627370497.0, 0, -4503599627370497.0}, {kInf, 2, kInf}, {-kInf, -2, -kInf},
      {0.125, 2, 0.13},
  };
  for (const auto& c : cases) {
    const double got = roundToDecimals(c.x, c.decimals);
    EXPECT_EQ(got, c.expected) << c.x << ' ' << c.decimals;
    // The sign is checked on its own because EXPECT_EQ counts -0.0 equal to 0.
    EXPECT_EQ(std::signbit(got), std::signbit(c.expected)) << c.x << ' ' << c.decimals;
  }
  EXPECT_TRUE(std::isnan(roundToDecimals(std::nan(""), 2)));
}

TEST(MathOps, RandomRangesStayInsideTheirBounds) {
  constexpr double kMax = std::numeric_limits<double>::max();
  const double draws[] = {0.0, 0.25, 0.5, 0.999999999767169};  // 0 and the largest draw, 1 - 2^-32
  // (-kMax, kMax) is wider than any double, and 1 + 2e-16 rounds to the next double after 1, so
  // that range holds 1 alone; every draw must still stay below the high bound.
  const std::pair<double, double> ranges[] = {{-kMax, kMax}, {-kMax, 0}, {1, 1 + 2e-16}, {-5, 5}, {0, kMax}};
  for (const auto& [low, high] : ranges) {
    for (double draw : draws) {
      const double value = randomBetween(low, high, draw);
      EXPECT_TRUE(value >= low && value < high) << low << ' ' << high << ' ' << draw << " gave " << value;
    }
  }
  EXPECT_EQ(randomBetween(-5, 5, 0.25), -2.5);  // the plain formula where it holds
  // The midpoint of the widest range comes out exactly 0 even though high - low overflows.
  EXPECT_EQ(randomBetween(-kMax, kMax, 0.5), 0);
}

TEST(MathOps, RemainderShiftAndArcFunctions) {
  EXPECT_EQ(truncatedRemainder(7, 3), 1);
  EXPECT_EQ(truncatedRemainder(7.5, 2), 1.5);
  EXPECT_EQ(truncatedRemainder(-7, 3), -1);
  // The remainder takes the dividend's sign, never the divisor's: 7 by -3 is 1.
  EXPECT_EQ(truncatedRemainder(7, -3), 1);
  EXPECT_TRUE(std::isnan(truncatedRemainder(7, 0)));
  // A zero remainder keeps the sign of the dividend; values past 2^53 and
  // fractions take the general path with the same results.
  EXPECT_TRUE(std::signbit(truncatedRemainder(-4, 2)));
  EXPECT_FALSE(std::signbit(truncatedRemainder(4, -2)));
  EXPECT_EQ(truncatedRemainder(1e300, 7), std::fmod(1e300, 7));
  EXPECT_EQ(truncatedRemainder(-9007199254740993.0, 10), std::fmod(-9007199254740993.0, 10));
  EXPECT_EQ(truncatedRemainder(9, 2.5), 1.5);
  EXPECT_TRUE(std::isnan(truncatedRemainder(std::nan(""), 3)));

  struct Shift {
    std::int32_t value, shift, expected;
  };
  // Positive counts shift right keeping the sign, negative ones left, and counts repeat every 32:
  // 16 by 33 shifts right by one to 8, 1 by -31 lands on the sign bit, and the lowest int is a
  // multiple of 32, which leaves 3 as it is.
  const Shift shifts[] = {{-8, 1, -4},   {1, -4, 16}, {1, 32, 1},          {1, -32, 1}, {5, 0, 5},
                          {-1, 31, -1},  {1, -31, -2147483647 - 1},       {16, 33, 8}, {3, -2147483647 - 1, 3}};
  for (const auto& s : shifts) EXPECT_EQ(bitShift(s.value, s.shift), s.expected) << s.value << ' ' << s.shift;

  EXPECT_DOUBLE_EQ(arcSine(1), std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(arcSine(-0.5), -std::numbers::pi / 6);
  EXPECT_DOUBLE_EQ(arcCosine(-1), std::numbers::pi);
  EXPECT_DOUBLE_EQ(arcCosine(0.5), std::numbers::pi / 3);
  // Exact, not near: arcCosine(1) must be a true zero.
  EXPECT_EQ(arcCosine(1), 0);
  EXPECT_TRUE(std::isnan(arcSine(2)));
}

TEST(MathOps, ReadsLeadingNumbersWithoutTheLocale) {
  struct DoubleCase {
    const char* text;
    double expected;
  };
  // Reading stops at the first character that cannot continue a number: an e without digits is
  // dropped (1e and 1e+ give 1), the x ends 0x10 at 0, a comma never serves as the decimal point,
  // and inf is not read. 1e400 overflows to infinity and 1e-400 underflows to 0.
  const DoubleCase doubles[] = {{"12abc", 12},  {"abc", 0},      {" \t-1.5e3x", -1500}, {"+.5", 0.5},
                                {"1e", 1},      {"1e+", 1},      {"5.", 5},             {".", 0},
                                {"0x10", 0},    {"1,5", 1},      {"inf", 0},            {"-", 0},
                                {"1e400", INFINITY}, {"1e-400", 0}, {"2.5E-1", 0.25}};
  for (const auto& c : doubles) EXPECT_EQ(parseLeadingDouble(c.text), c.expected) << c.text;

  struct IntCase {
    const char* text;
    std::int64_t expected;
  };
  // Integers take no exponent or fraction (1e3 is 1), the sign must touch the digits (- 7 is 0),
  // and 18446744073709551617, which is 2^64 + 1, wraps to 1.
  const IntCase ints[] = {{"12abc", 12},      {"  -42", -42},  {"1e3", 1},  {"abc", 0},  {"", 0},
                          {"3000000000", 3000000000LL},        {"+7", 7},   {"- 7", 0},
                          {"18446744073709551617", 1}};
  for (const auto& c : ints) EXPECT_EQ(parseLeadingInteger(c.text), c.expected) << c.text;
}

TEST(Mt19937, MatchesTheReferenceSequence) {
  Mt19937 generator(5489u);
  EXPECT_EQ(generator.next(), 3499211612u);
  EXPECT_EQ(generator.next(), 581869302u);
  // With two outputs already read, these 9997 calls bring the count to 9999, so the next call
  // gives the 10000th.
  for (int i = 2; i < 9999; ++i) generator.next();
  EXPECT_EQ(generator.next(), 4123659995u);  // the 10000th output

  Mt19937 reseeded(1u);
  // seed restarts the sequence whatever seed the generator was built with.
  reseeded.seed(5489u);
  EXPECT_EQ(reseeded.next(), 3499211612u);
}

TEST(Mt19937, ProcessGeneratorDrawsInUnitInterval) {
  seedRandom(5489u);
  // The first draw is the first output of the 5489 sequence divided by 2^32, so draws lie in [0,
  // 1).
  EXPECT_EQ(randomDraw(), 3499211612.0 / 4294967296.0);
  for (int i = 0; i < 1000; ++i) {
    const double draw = randomDraw();
    ASSERT_GE(draw, 0.0);
    ASSERT_LT(draw, 1.0);
  }
}

}  // namespace
}  // namespace wexlar

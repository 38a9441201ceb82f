/*
 * Tests raisePower, which takes base and exponent as doubles, a flag for an integer-typed exponent
 * and an int32 copy of that exponent. Whole powers of ten and two must come out exact, and
 * negative exponents must equal the reciprocal of the exact positive power. The sign follows the
 * exponent's parity, and a negative base gives NaN when the exponent is not flagged as
 * integer-typed. Other cases are compared with the standard library's results.
 */
#include "core/number_power.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace wexlar {
namespace {

// Passes the exponent both as a double and, flagged integer-typed, as an int32.
double integerPower(int64_t b, int64_t e) {
  return raisePower(static_cast<double>(b), static_cast<double>(e), true, static_cast<int32_t>(e));
}

TEST(NumberPower, WholePowersOfTenAndTwoAreExact) {
  double ten = 1.0;
  for (int e = 0; e <= 22; ++e, ten *= 10.0) {
    EXPECT_EQ(integerPower(10, e), ten) << "10^" << e;
  }
  EXPECT_EQ(integerPower(10, 15), 1e15);
  for (int e = 0; e <= 62; ++e) EXPECT_EQ(integerPower(2, e), std::ldexp(1.0, e)) << "2^" << e;
  EXPECT_EQ(integerPower(3, 33), 5559060566555523.0);  // just below 2^53
}

TEST(NumberPower, NegativeExponentsAreReciprocalsOfExactPowers) {
  EXPECT_EQ(integerPower(10, -2), 1.0 / 100.0);  // not 0.010000000000000002
  EXPECT_EQ(integerPower(10, -15), 1.0 / 1e15);
  for (int e = 1; e <= 60; ++e) EXPECT_EQ(integerPower(2, -e), std::ldexp(1.0, -e)) << "2^-" << e;
}

TEST(NumberPower, SignAndSpecialCases) {
  EXPECT_EQ(integerPower(-2, 3), -8.0);
  EXPECT_EQ(integerPower(-2, 2), 4.0);
  EXPECT_EQ(integerPower(-2, -1), -0.5);
  EXPECT_EQ(integerPower(-10, 15), -1e15);
  EXPECT_EQ(integerPower(0, 0), 1.0);
  // Zero raised to a negative power is expected to give 0 here, not infinity.
  EXPECT_EQ(integerPower(0, -2), 0.0);
  EXPECT_EQ(integerPower(0, 5), 0.0);
  EXPECT_EQ(integerPower(1, 100000), 1.0);
  EXPECT_EQ(integerPower(-1, 100001), -1.0);
  // A negative base with an exponent that is not integer-typed, even a whole one.
  EXPECT_TRUE(std::isnan(raisePower(-8.0, 2.0, false, 2)));
  EXPECT_TRUE(std::isnan(raisePower(-8.0, 0.5, false, 0)));
}

TEST(NumberPower, OtherValuesGoThroughTheLibrary) {
  EXPECT_DOUBLE_EQ(raisePower(2.0, 0.5, false, 0), std::sqrt(2.0));
  EXPECT_DOUBLE_EQ(raisePower(1.5, 2.0, false, 2), 2.25);
  EXPECT_EQ(raisePower(10.0, 2.0, false, 2), 100.0);  // whole Double operands are exact too
  EXPECT_EQ(integerPower(10, 400), HUGE_VAL);         // past the exact range: overflows to infinity
  EXPECT_DOUBLE_EQ(integerPower(7, 30), std::pow(7.0, 30.0));
}

}  // namespace
}  // namespace wexlar

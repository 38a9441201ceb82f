// Conversions of values to text and numbers: the double text form, odd
// strings, truncation and wrap-around, truth values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/number_text.h"
#include "core/variant.h"
#include "value_samples.h"

namespace wexlar {
namespace {

using namespace test;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The value toInt64 yields for doubles outside the int64 range, NaN and infinity.
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();

// Doubles print with 15 significant digits, so 0.1 + 0.2 reads "0.3" and 1234567890123456 rounds
// to "1.23456789012346e+015". Exponent form starts at 1e15 and below 1e-4, with a sign and three
// exponent digits, while 0.0001 itself stays fixed. Infinities print as "1.#INF", every NaN as
// "-1.#IND" whatever its sign, and -0.0 keeps its sign.
TEST(VariantText, DoublesPrintWithFifteenDigitsAndThreeDigitExponents) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.1 + 0.2, "0.3"},
      {10.0 / 4.0, "2.5"},
      {6.0 / 3.0, "2"},
      {1e20, "1e+020"},
      {1e-5, "1e-005"},
      {1e15, "1e+015"},
      {1e14, "100000000000000"},
      {123456789012345.0, "123456789012345"},
      {999999999999999.0, "999999999999999"},
      {-999999999999999.0, "-999999999999999"},
      {-1e15, "-1e+015"},
      {47.0, "47"},
      {-7.0, "-7"},
      {1234567890123456.0, "1.23456789012346e+015"},
      {0.0001, "0.0001"},
      {0.00012345, "0.00012345"},
      {1.5e-7, "1.5e-007"},
      {1.0 / 3.0, "0.333333333333333"},
      {-2.5, "-2.5"},
      {0.0, "0"},
      {-0.0, "-0"},
      {1e100, "1e+100"},
      {1e300, "1e+300"},
      {std::numeric_limits<double>::max(), "1.79769313486232e+308"},
      {std::numeric_limits<double>::denorm_min(), "4.94065645841247e-324"},
      {kInf, "1.#INF"},
      {-kInf, "-1.#INF"},
      {kNaN, "-1.#IND"},
      {-kNaN, "-1.#IND"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dbl(c.value).toText(), c.text) << "value " << c.value;
  }
}

// Integers print in full, handles as sixteen upper-case hex digits and arrays as empty text. The
// second check requires c_str() to hold a terminator right after the text.
TEST(VariantText, IntegersAndHandles) {
  const struct {
    Variant value;
    const char* text;
  } cases[] = {
      {i32(0), "0"},
      {i32(-2147483647 - 1), "-2147483648"},
      {i64(123456789012345678LL), "123456789012345678"},
      {i64(kInt64Min), "-9223372036854775808"},
      {handle(0), "0000000000000000"},
      {handle(0x1A2B4), "000000000001A2B4"},
      {handle(0xFEDCBA9876543210ULL), "FEDCBA9876543210"},
      {intVector(3), ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.toText(), c.text);
    EXPECT_EQ(c.value.c_str()[c.value.toText().size()], '\0');
  }
}

// Strings convert through their leading number: whitespace and a sign may precede it, parsing
// stops at the first character that cannot continue it, and no digits gives 0. An "0x" prefix
// reads up to eight hex digits as an Int32 bit pattern, so "0XFFFFFFFF" is -1, while a bad or
// ninth digit, a sign or a leading space gives 0. The integer conversions read only the integer
// digits ("1.5e3" is 1) and wrap, so "4294967297" is 1 as Int32.
TEST(VariantConversion, StringsToNumbers) {
  const struct {
    const char* text;
    double asDouble;
    int32_t asInt32;
    int64_t asInt64;
  } cases[] = {
      {"0x1F", 31.0, 31, 31},
      {"0XFFFFFFFF", -1.0, -1, -1},
      {"0x7fffffff", 2147483647.0, 2147483647, 2147483647},
      {"0x1G", 0.0, 0, 0},
      {"0x123456789", 0.0, 0, 0},
      {"0x", 0.0, 0, 0},
      {" 0x10", 0.0, 0, 0},
      {"-0x10", 0.0, 0, 0},
      {"12abc", 12.0, 12, 12},
      {"abc", 0.0, 0, 0},
      {"", 0.0, 0, 0},
      {"  -3.75e2xyz", -375.0, -3, -3},
      {"\t\n+7", 7.0, 7, 7},
      {"1.9", 1.9, 1, 1},
      {"1.5e3", 1500.0, 1, 1},
      {".5", 0.5, 0, 0},
      {"5.", 5.0, 5, 5},
      {".", 0.0, 0, 0},
      {"-", 0.0, 0, 0},
      {"1e", 1.0, 1, 1},
      {"2e+", 2.0, 2, 2},
      {"1E-2", 0.01, 1, 1},
      {"4294967297", 4294967297.0, 1, 4294967297LL},
      {"-4294967297", -4294967297.0, -1, -4294967297LL},
      {"9223372036854775808", 9223372036854775808.0, 0, kInt64Min},
      {"18446744073709551617", 18446744073709551617.0, 1, 1},
      {"1e400", kInf, 1, 1},
      {"-1e400", -kInf, -1, -1},
      {"1e-400", 0.0, 1, 1},
      {"0.000e999", 0.0, 0, 0},
      {"inf", 0.0, 0, 0},
      {"1,5", 1.0, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Variant v = str(c.text);
    EXPECT_EQ(v.toDouble(), c.asDouble);
    EXPECT_EQ(v.toInt32(), c.asInt32);
    EXPECT_EQ(v.toInt64(), c.asInt64);
  }
}

// Doubles truncate toward zero. In every row the Int32 result is the low 32 bits of the Int64 one,
// so 4294967297.0 gives 1. Out-of-range doubles, NaN and infinity give INT64_MIN, whose low bits
// are 0. Handles and arrays give 0.
TEST(VariantConversion, NumbersToIntegers) {
  const struct {
    Variant value;
    int32_t asInt32;
    int64_t asInt64;
  } cases[] = {
      {dbl(3.9), 3, 3},
      {dbl(-3.9), -3, -3},
      {dbl(4294967297.0), 1, 4294967297LL},
      {dbl(1e30), 0, kInt64Min},
      {dbl(-1e30), 0, kInt64Min},
      {dbl(9223372036854775808.0), 0, kInt64Min},
      {dbl(-9223372036854775808.0), 0, kInt64Min},
      {dbl(kNaN), 0, kInt64Min},
      {dbl(kInf), 0, kInt64Min},
      {i64(4294967297LL), 1, 4294967297LL},
      {i64(-1), -1, -1},
      {i32(-5), -5, -5},
      {handle(1234), 0, 0},
      {intVector(1), 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.toText());
    EXPECT_EQ(c.value.toInt32(), c.asInt32);
    EXPECT_EQ(c.value.toInt64(), c.asInt64);
  }
  // 2^53 + 1 has no exact double, so it rounds to 2^53.
  EXPECT_EQ(i64(9007199254740993LL).toDouble(), 9007199254740992.0);  // nearest double
}

// Numbers are true when nonzero, with NaN and -0.0 false. Strings are true when non-empty, so "0"
// is true. Arrays and references are false, and handles are true when non-null.
TEST(VariantConversion, TruthValues) {
  Variant target(1);
  const struct {
    Variant value;
    bool truth;
  } cases[] = {
      {i32(0), false},       {i32(-1), true},      {i64(0), false},
      {i64(1LL << 40), true}, {dbl(0.0), false},    {dbl(-0.0), false},
      {dbl(0.5), true},      {dbl(kNaN), false},   {dbl(-kInf), true},
      {str(""), false},      {str("0"), true},     {str("abc"), true},
      {intVector(2), false}, {reference(target), false},
      {handle(0), false},    {handle(0x10), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.isTrue(), c.truth) << "value " << c.value.toText();
  }
}

// formatDouble fills a kNumberTextSize buffer and returns the length. Fifteen digits need not give
// back the same double, so the test compares the second printing with the first rather than
// comparing the values.
TEST(NumberText, RoundTripsThroughTheParser) {
  // What a double prints as must read back to a value printing the same.
  for (double value : {0.3, 1e20, 1e-5, 2.5e-300, 123456.789, -98765.4321e10}) {
    char text[kNumberTextSize];
    const std::size_t length = formatDouble(value, text);
    char again[kNumberTextSize];
    formatDouble(textToDouble(std::string_view(text, length)), again);
    EXPECT_STREQ(again, text);
  }
}

}  // namespace
}  // namespace wexlar

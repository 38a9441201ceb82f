// Math, bit, conversion, type-test built-ins and Random through their
// handlers: result types, values and @error.
#include <cmath>

#include "builtin_call.h"
#include "core/random_mt19937.h"

namespace wexlar::testing {
namespace {

// Short names for the variant types the cases expect as results.
constexpr VariantType kInt = VariantType::Int32;
constexpr VariantType kInt64 = VariantType::Int64;
constexpr VariantType kDbl = VariantType::Double;
constexpr VariantType kStr = VariantType::String;

using MathBuiltins = BuiltinCallTest;

TEST_F(MathBuiltins, ArithmeticAndTrigonometry) {
  // Every result here is a double, even for an integer argument, and a string with no leading
  // number reads as 0. A NaN result prints as -1.#IND and negative infinity as -1.#INF, as
  // SQRT(-1), ASIN(2), MOD by 0 and LOG(0) show. MOD keeps the dividend's sign, so -7 mod 3 is -1.
  // ROUND moves halves away from zero (2.5 to 3, -1.5 to -2), negative decimals round left of the
  // point (1234 at -2 is 1200), and 1.005 at 2 gives 1 because its double lies just below 1.005.
  expectCases({
      {"ABS", {S("-2.5")}, kDbl, "2.5"},
      {"ABS", {I(-3)}, kDbl, "3"},
      {"ABS", {S("abc")}, kDbl, "0"},
      {"SQRT", {I(16)}, kDbl, "4"},
      {"SQRT", {I(-1)}, kDbl, "-1.#IND"},
      {"EXP", {I(0)}, kDbl, "1"},
      {"EXP", {I(1)}, kDbl, "2.71828182845905"},
      {"LOG", {D(std::exp(2.0))}, kDbl, "2"},
      {"LOG", {I(0)}, kDbl, "-1.#INF"},
      {"SIN", {I(0)}, kDbl, "0"},
      {"COS", {I(0)}, kDbl, "1"},
      {"TAN", {D(0.5)}, kDbl, "0.54630248984379"},
      {"ATAN", {I(1)}, kDbl, "0.785398163397448"},
      {"ASIN", {I(1)}, kDbl, "1.5707963267949"},
      {"ASIN", {I(2)}, kDbl, "-1.#IND"},
      {"ACOS", {I(-1)}, kDbl, "3.14159265358979"},
      {"ACOS", {D(0.5)}, kDbl, "1.0471975511966"},
      {"ACOS", {I(1)}, kDbl, "0"},
      {"MOD", {I(7), I(3)}, kDbl, "1"},
      {"MOD", {D(7.5), I(2)}, kDbl, "1.5"},
      {"MOD", {I(-7), I(3)}, kDbl, "-1"},
      {"MOD", {I(1), I(0)}, kDbl, "-1.#IND"},
      {"ROUND", {D(3.14159), I(2)}, kDbl, "3.14"},
      {"ROUND", {D(-1.5)}, kDbl, "-2"},
      {"ROUND", {I(15), I(-1)}, kDbl, "20"},
      {"ROUND", {D(2.5)}, kDbl, "3"},
      {"ROUND", {D(1.005), I(2)}, kDbl, "1"},
      {"ROUND", {I(1234), I(-2)}, kDbl, "1200"},
  });
}

// A trailing number, where a case has one, is the @error expected. INT keeps an Int32 as Int32 and
// otherwise gives Int64, reads hex text (0x1A is 26), and turns 1e300 into the lowest Int64.
// NUMBER picks the narrowest type: 3000000000 needs Int64, -2147483648 still fits Int32, and an
// exponent counts only after a decimal point, so 1e3 reads as 1 while 1.5e3 is 1500.
TEST_F(MathBuiltins, ConversionsAndTypeTests) {
  // One array, reused where a type test must accept it and where a conversion must refuse it.
  const Variant array = A();
  // ISINT and ISFLOAT look at the value, so 2.0 counts as whole and infinity as no float. ASC of 7
  // reads it as the text "7", giving 55. CHR takes the low byte: 321 and -191 both give 65 (A),
  // 256 gives an empty string. HEX flags a width too small for the value (256 in 2 digits) and any
  // width outside 0 to 8; DEC wraps eight F digits to -1 and refuses a ninth digit, a prefix or a
  // space.
  expectCases({
      {"INT", {D(3.9)}, kInt64, "3"},
      {"INT", {D(-3.9)}, kInt64, "-3"},
      {"INT", {I(7)}, kInt, "7"},
      {"INT", {L(5)}, kInt64, "5"},
      {"INT", {S("0x1A")}, kInt64, "26"},
      {"INT", {S("12.9abc")}, kInt64, "12"},
      {"INT", {D(1e300)}, kInt64, "-9223372036854775808"},
      {"INT", {array}, kInt, "0", 1},
      {"INT", {H(0x10)}, kInt, "0", 1},
      {"NUMBER", {S("3")}, kInt, "3"},
      {"NUMBER", {S("3000000000")}, kInt64, "3000000000"},
      {"NUMBER", {S("-2147483648")}, kInt, "-2147483648"},
      {"NUMBER", {S("2.0")}, kDbl, "2"},
      {"NUMBER", {S("12abc")}, kInt, "12"},
      {"NUMBER", {S("1e3")}, kInt, "1"},
      {"NUMBER", {S("1.5e3")}, kDbl, "1500"},
      {"NUMBER", {S("0x10")}, kInt, "0"},
      {"NUMBER", {S("")}, kInt, "0"},
      {"NUMBER", {D(2.5)}, kDbl, "2.5"},
      {"NUMBER", {L(4)}, kInt64, "4"},
      {"NUMBER", {array}, kInt, "0"},
      {"STRING", {I(5)}, kStr, "5"},
      {"STRING", {D(0.1)}, kStr, "0.1"},
      {"STRING", {S("x")}, kStr, "x"},
      {"ISARRAY", {array}, kInt, "1"},
      {"ISARRAY", {S("a")}, kInt, "0"},
      {"ISSTRING", {S("2")}, kInt, "1"},
      {"ISSTRING", {I(2)}, kInt, "0"},
      {"ISNUMBER", {S("2")}, kInt, "0"},
      {"ISNUMBER", {D(2)}, kInt, "1"},
      {"ISNUMBER", {L(2)}, kInt, "1"},
      {"ISINT", {D(2.0)}, kInt, "1"},
      {"ISINT", {D(2.5)}, kInt, "0"},
      {"ISINT", {S("2")}, kInt, "0"},
      {"ISINT", {L(2)}, kInt, "1"},
      {"ISFLOAT", {D(2.0)}, kInt, "0"},
      {"ISFLOAT", {D(-2.5)}, kInt, "1"},
      {"ISFLOAT", {S("2.5")}, kInt, "0"},
      {"ISFLOAT", {D(INFINITY)}, kInt, "0"},
      {"ASC", {S("A")}, kInt, "65"},
      {"ASC", {S("\xE9x")}, kInt, "233"},
      {"ASC", {S("")}, kInt, "0"},
      {"ASC", {I(7)}, kInt, "55"},
      {"CHR", {I(65)}, kStr, "A"},
      {"CHR", {I(321)}, kStr, "A"},
      {"CHR", {I(-191)}, kStr, "A"},
      {"CHR", {I(0)}, kStr, ""},
      {"CHR", {I(256)}, kStr, ""},
      {"HEX", {I(255), I(2)}, kStr, "FF"},
      {"HEX", {I(-1), I(8)}, kStr, "FFFFFFFF"},
      {"HEX", {I(256), I(2)}, kStr, "00", 1},
      {"HEX", {I(1), I(9)}, kStr, "", 1},
      {"HEX", {I(1), I(-1)}, kStr, "", 1},
      {"HEX", {I(0), I(0)}, kStr, ""},
      {"DEC", {S("ff")}, kInt, "255"},
      {"DEC", {S("FFFFFFFF")}, kInt, "-1"},
      {"DEC", {S("")}, kInt, "0"},
      {"DEC", {S("0x10")}, kInt, "0", 1},
      {"DEC", {S("123456789")}, kInt, "0", 1},
      {"DEC", {S(" 1")}, kInt, "0", 1},
  });
}

TEST_F(MathBuiltins, BitOperations) {
  // Operands are read as 32-bit integers: the text 12 works like the number, -1 keeps every bit,
  // and BITNOT of 2^32 sees only its zero low word, giving -1. BITSHIFT shifts right for a
  // positive count, keeping the sign (-8 by 1 is -4), and left for a negative one (1 by -4 is 16);
  // counts repeat every 32, so 32 leaves 1 as it is and -33 shifts left by one.
  expectCases({
      {"BITAND", {I(12), I(10)}, kInt, "8"},
      {"BITAND", {S("12"), D(10.9), I(-1)}, kInt, "8"},
      {"BITOR", {I(12), I(10), I(1)}, kInt, "15"},
      {"BITXOR", {I(12), I(10)}, kInt, "6"},
      {"BITXOR", {I(1), I(1), I(1)}, kInt, "1"},
      {"BITNOT", {I(0)}, kInt, "-1"},
      {"BITNOT", {L(0x100000000LL)}, kInt, "-1"},
      {"BITSHIFT", {I(-8), I(1)}, kInt, "-4"},
      {"BITSHIFT", {I(1), I(-4)}, kInt, "16"},
      {"BITSHIFT", {I(1), I(32)}, kInt, "1"},
      {"BITSHIFT", {I(1), I(-33)}, kInt, "2"},
      {"BITSHIFT", {I(7), I(0)}, kInt, "7"},
  });
}

TEST_F(MathBuiltins, RandomRejectsBadArguments) {
  // A failed call gives 1. @error 1 marks an argument of the wrong kind: a lone bound given as an
  // integer or a string, or an array anywhere; @error 2 marks a bad range: a lone bound not above
  // 0 or NaN, or a low bound not below the high one.
  expectCases({
      {"RANDOM", {I(10)}, kInt, "1", 1},
      {"RANDOM", {S("10.0")}, kInt, "1", 1},
      {"RANDOM", {D(0)}, kInt, "1", 2},
      {"RANDOM", {D(-1)}, kInt, "1", 2},
      {"RANDOM", {D(NAN)}, kInt, "1", 2},
      {"RANDOM", {D(5), D(5)}, kInt, "1", 2},
      {"RANDOM", {I(6), I(5)}, kInt, "1", 2},
      {"RANDOM", {A(), I(5)}, kInt, "1", 1},
      {"RANDOM", {I(0), A()}, kInt, "1", 1},
  });
}

TEST_F(MathBuiltins, RandomDrawsFromTheSeededGenerator) {
  // Seeding with 5489 makes the first draw the generator's first output, 3499211612, divided by
  // 2^32.
  seedRandom(5489u);
  Variant result;
  ASSERT_EQ(call("RANDOM", {}, result), 0);
  ASSERT_EQ(result.type(), kDbl);
  EXPECT_EQ(result.doubleValue(), 3499211612.0 / 4294967296.0);

  struct Range {
    std::vector<Variant> args;
    double low, high;
  };
  // Each range holds its arguments and the half-open interval [low, high) every draw must fall in;
  // the last mixes text with a double.
  const std::vector<Range> ranges = {{{}, 0, 1}, {{D(10)}, 0, 10}, {{I(-5), I(5)}, -5, 5}, {{S("2"), D(2.5)}, 2, 2.5}};
  for (const Range& r : ranges) {
    // Starting each extreme at the opposite end of the range lets the first draw set both.
    double seenLow = r.high, seenHigh = r.low;
    for (int i = 0; i < 2000; ++i) {
      ASSERT_EQ(call("RANDOM", r.args, result), 0);
      ASSERT_EQ(result.type(), kDbl);
      ASSERT_EQ(engine.errorCode(), 0);
      const double v = result.doubleValue();
      ASSERT_GE(v, r.low);
      ASSERT_LT(v, r.high);
      seenLow = std::min(seenLow, v);
      seenHigh = std::max(seenHigh, v);
    }
    // The draws spread over the range rather than sticking to one value.
    EXPECT_LT(seenLow, r.low + (r.high - r.low) * 0.05);
    EXPECT_GT(seenHigh, r.high - (r.high - r.low) * 0.05);
  }
}

}  // namespace
}  // namespace wexlar::testing

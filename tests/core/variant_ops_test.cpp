// Arithmetic promotion and wrap-around, division, concatenation, NOT and the
// loose and strict comparisons.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/variant.h"
#include "value_samples.h"

namespace wexlar {
namespace {

using namespace test;
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();

enum class Op { Add, Subtract, Multiply, Divide, Concat };

// Changes `left` in place and leaves `right` untouched, as each Variant member call does.
void apply(Op op, Variant& left, const Variant& right) {
  switch (op) {
    case Op::Add: left.add(right); break;
    case Op::Subtract: left.subtract(right); break;
    case Op::Multiply: left.multiply(right); break;
    case Op::Divide: left.divide(right); break;
    case Op::Concat: left.concat(right); break;
  }
}

// An Int32 result that overflows becomes Int64, for example -46341 * 46341 = -2147488281. An Int64
// operand keeps the result Int64 even when it would fit in 32 bits, and Int64 overflow wraps, so
// INT64_MAX + 1 is INT64_MIN. A string, handle or array on either side makes arithmetic work in
// Double, with non-numeric text counting 0. A handle or array on the left, however, keeps its type
// and value. Division yields Double even for 6 / 3, and concat yields a String in which arrays
// contribute empty text.
TEST(VariantArithmetic, PromotionAndWrapAround) {
  const struct {
    Variant left;
    Op op;
    Variant right;
    VariantType type;
    const char* text;
  } cases[] = {
      {i32(2), Op::Add, i32(3), VariantType::Int32, "5"},
      {i32(3), Op::Subtract, i32(5), VariantType::Int32, "-2"},
      {i32(kInt32Max), Op::Add, i32(1), VariantType::Int64, "2147483648"},
      {i32(kInt32Min), Op::Subtract, i32(1), VariantType::Int64, "-2147483649"},
      {i32(-kInt32Max), Op::Subtract, i32(1), VariantType::Int32, "-2147483648"},
      {i32(kInt32Min), Op::Multiply, i32(-1), VariantType::Int64, "2147483648"},
      {i32(65536), Op::Multiply, i32(65536), VariantType::Int64, "4294967296"},
      {i32(-46341), Op::Multiply, i32(46341), VariantType::Int64, "-2147488281"},
      {i32(1), Op::Add, i64(kInt64Max), VariantType::Int64, "-9223372036854775808"},
      {i64(kInt64Max), Op::Add, i32(1), VariantType::Int64, "-9223372036854775808"},
      {i64(kInt64Min), Op::Subtract, i64(1), VariantType::Int64, "9223372036854775807"},
      {i64(1LL << 62), Op::Multiply, i32(4), VariantType::Int64, "0"},
      {i64(5), Op::Subtract, i32(4), VariantType::Int64, "1"},  // never demoted
      {str("10"), Op::Add, i32(5), VariantType::Double, "15"},
      {i32(5), Op::Add, str("10"), VariantType::Double, "15"},
      {i64(5), Op::Multiply, str("2"), VariantType::Double, "10"},
      {i32(1), Op::Add, dbl(1.5), VariantType::Double, "2.5"},
      {dbl(0.1), Op::Add, dbl(0.2), VariantType::Double, "0.3"},
      {dbl(1.5), Op::Multiply, i32(2), VariantType::Double, "3"},
      {str("0x1F"), Op::Add, i32(0), VariantType::Double, "31"},
      {str("0x123456789"), Op::Add, i32(0), VariantType::Double, "0"},
      {str("0x"), Op::Add, i32(0), VariantType::Double, "0"},
      {str("abc"), Op::Subtract, str("1"), VariantType::Double, "-1"},
      {i32(1), Op::Add, handle(5), VariantType::Double, "1"},
      {i32(3), Op::Multiply, intVector(2), VariantType::Double, "0"},
      {handle(0xAB), Op::Add, i32(1), VariantType::Handle, "00000000000000AB"},
      {intVector(2), Op::Add, i32(1), VariantType::Array, ""},
      {i32(7), Op::Divide, i32(2), VariantType::Double, "3.5"},
      {i32(6), Op::Divide, i32(3), VariantType::Double, "2"},
      {i32(1), Op::Divide, i32(0), VariantType::Double, "1.#INF"},
      {i32(-1), Op::Divide, i32(0), VariantType::Double, "-1.#INF"},
      {i32(0), Op::Divide, i32(0), VariantType::Double, "-1.#IND"},
      {str("9"), Op::Divide, str("0x3"), VariantType::Double, "3"},
      {i32(1), Op::Concat, i32(2), VariantType::String, "12"},
      {i32(1), Op::Concat, dbl(2.50), VariantType::String, "12.5"},
      {dbl(1.5), Op::Concat, str(""), VariantType::String, "1.5"},
      {str("a"), Op::Concat, intVector(2), VariantType::String, "a"},
      {intVector(2), Op::Concat, str("x"), VariantType::String, "x"},
      {str(""), Op::Concat, str(""), VariantType::String, ""},
      {i64(-7), Op::Concat, handle(1), VariantType::String, "-70000000000000001"},
  };
  for (const auto& c : cases) {
    Variant left = c.left;
    SCOPED_TRACE(std::string(left.toText()) + " op" + std::to_string(static_cast<int>(c.op)) + " " +
                 std::string(c.right.toText()));
    apply(c.op, left, c.right);
    EXPECT_EQ(left.type(), c.type);
    EXPECT_EQ(left.toText(), c.text);
  }
}

// An operand may be the result itself. n.add(n) sees the old value on both sides and promotes to
// Int64, since 2 * 2147483647 = 4294967294. s.concat(s) twice turns "ab" into "abababab".
// Concatenating a copy that shares the left side's buffer leaves that copy at "xy".
TEST(VariantArithmetic, OperandMayBeTheResultItself) {
  Variant n(kInt32Max);
  n.add(n);
  EXPECT_EQ(n.type(), VariantType::Int64);
  EXPECT_EQ(n.toText(), "4294967294");

  Variant s("ab");
  s.concat(s);
  s.concat(s);
  EXPECT_EQ(s.toText(), "abababab");

  Variant shared("xy");
  Variant alias = shared;
  shared.concat(alias);  // the right side shares the left side's buffer
  EXPECT_EQ(shared.toText(), "xyxy");
  EXPECT_EQ(alias.toText(), "xy");
}

// The result is Int32 1 when the value's toInt32 is 0, and 0 otherwise. So "abc" and 0.5 give 1,
// "5" and -1.5 give 0, and 2^32 gives 1.
TEST(VariantOperators, LogicalNotConvertsToInt32First) {
  const struct {
    Variant value;
    int32_t result;
  } cases[] = {
      {str("abc"), 1}, {str("0"), 1},         {str("5"), 0},  {str(""), 1},
      {dbl(0.5), 1},   {dbl(-1.5), 0},        {i32(7), 0},    {i32(0), 1},
      {i64(1LL << 32), 1},  // the low 32 bits are zero
      {intVector(2), 1}, {handle(1), 1},
  };
  for (const auto& c : cases) {
    Variant v = c.value;
    SCOPED_TRACE(v.toText());
    v.logicalNot();
    EXPECT_EQ(v.type(), VariantType::Int32);
    EXPECT_EQ(v.int32Value(), c.result);
  }
}

TEST(VariantComparison, LooseAndStrict) {
  Variant target;
  const Variant nan = dbl(std::numeric_limits<double>::quiet_NaN());
  const struct {
    Variant left, right;
    bool equal, greater, less, strict;
  } cases[] = {
      {str("abc"), str("ABC"), true, false, false, false},
      {str("abc"), str("abd"), false, false, true, false},
      {str("10"), str("9"), false, false, true, false},  // text order
      {str("10"), i32(9), false, true, false, false},    // numeric
      {str("10"), dbl(10.0), true, false, false, true},
      {str("abc"), i32(0), true, false, false, false},
      {str("1e1"), i32(9), false, true, false, false},
      {str("_"), str("A"), false, false, true, false},  // letters fold to lower case
      {str("\xE9"), str("z"), false, true, false, false},  // bytes compare unsigned
      {str("ab"), str("a"), false, true, false, false},
      {str(""), str(""), true, false, false, true},
      {i32(1), str("1"), true, false, false, true},
      {i32(1), dbl(1.0), true, false, false, true},
      {dbl(0.1), dbl(0.1000000000000001), false, false, true, true},  // same 15 digits
      {i32(5), i64(5), true, false, false, true},
      {i64(1LL << 32), i32(1), false, true, false, false},
      {i32(-1), i64(4294967295LL), false, false, true, false},
      {i32(-2), i32(3), false, false, true, false},
      {intVector(2), intVector(3), false, false, false, true},
      {intVector(2), i32(0), false, false, false, false},
      {str(""), intVector(1), false, false, false, true},
      {reference(target), i32(0), false, false, false, false},
      {handle(0x10), handle(0x10), true, false, false, true},
      {handle(0x10), handle(0x20), false, false, false, false},
      {handle(0), i32(0), false, false, false, false},
      {nan, nan, false, false, false, true},
      {nan, i32(0), false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.left.toText()) + " vs " + std::string(c.right.toText()));
    EXPECT_EQ(c.left.looseEquals(c.right), c.equal);
    EXPECT_EQ(c.left.greaterThan(c.right), c.greater);
    EXPECT_EQ(c.left.lessThan(c.right), c.less);
    EXPECT_EQ(c.left.strictEquals(c.right), c.strict);
  }
}

}  // namespace
}  // namespace wexlar

// Arithmetic, concatenation, NOT and comparisons of script values.
#include <cstring>
#include <limits>

#include "core/object_value.h"
#include "core/variant.h"
#include "platform/ascii.h"

namespace wexlar {
namespace {

// The three operations that share the promotion rules in arithmetic; divide has its own path
// because it always yields a Double.
enum class Arith { Add, Subtract, Multiply };

// Widening both operands to 64 bits first means the result is exact, so arithmetic can test
// whether it still fits an Int32.
template <Arith op>
int64_t exact32(int32_t a, int32_t b) {
  // Any sum, difference or product of two 32-bit values fits in 64 bits.
  const int64_t x = a, y = b;
  if constexpr (op == Arith::Add) return x + y;
  if constexpr (op == Arith::Subtract) return x - y;
  return x * y;
}

template <Arith op>
int64_t wrapping64(int64_t a, int64_t b) {
  // The unsigned casts make 64-bit overflow wrap modulo 2^64 rather than being undefined signed
  // overflow; INT64_MAX + 1 comes back as INT64_MIN.
  const auto x = static_cast<uint64_t>(a), y = static_cast<uint64_t>(b);
  if constexpr (op == Arith::Add) return static_cast<int64_t>(x + y);
  if constexpr (op == Arith::Subtract) return static_cast<int64_t>(x - y);
  return static_cast<int64_t>(x * y);
}

template <Arith op>
double floating(double a, double b) {
  if constexpr (op == Arith::Add) return a + b;
  if constexpr (op == Arith::Subtract) return a - b;
  return a * b;
}

// How two operands are compared.
enum class CompareKind { None, Int32, Int64, Double, String, Handle, Object };

// The order of the checks matters: Arrays and References rule out any comparison first, then
// Objects and Handles match only their own type. Two Strings compare as text, but a String beside
// any number compares as a Double, so "10" against Int32 9 is 10.0 against 9.0.
CompareKind comparisonKind(VariantType left, VariantType right) {
  auto opaque = [](VariantType t) { return t == VariantType::Array || t == VariantType::Reference; };
  if (opaque(left) || opaque(right)) return CompareKind::None;
  // Objects are equal only to themselves, and never ordered.
  if (left == VariantType::Object || right == VariantType::Object) {
    return left == right ? CompareKind::Object : CompareKind::None;
  }
  if (left == VariantType::Handle || right == VariantType::Handle) {
    return left == right ? CompareKind::Handle : CompareKind::None;
  }
  if (left == VariantType::String && right == VariantType::String) return CompareKind::String;
  if (left == VariantType::Double || right == VariantType::Double || left == VariantType::String ||
      right == VariantType::String) {
    return CompareKind::Double;
  }
  if (left == VariantType::Int64 || right == VariantType::Int64) return CompareKind::Int64;
  return CompareKind::Int32;
}

// Sign of (left - right) under the comparison kind; `unordered` when the pair
// cannot be ordered (incomparable kinds, handles, not-a-number).
enum class Order { Less, Equal, Greater, Unordered };

// The lambda returns Unordered only when none of <, > and == holds, which for doubles means a
// not-a-number operand; every ordering and equality test on such a pair is then false.
Order compare(const Variant& left, const Variant& right) {
  auto order = [](auto a, auto b) {
    if (a < b) return Order::Less;
    if (a > b) return Order::Greater;
    if (a == b) return Order::Equal;
    return Order::Unordered;
  };
  switch (comparisonKind(left.type(), right.type())) {
    case CompareKind::Int32: return order(left.toInt32(), right.toInt32());
    case CompareKind::Int64: return order(left.toInt64(), right.toInt64());
    case CompareKind::Double: return order(left.toDouble(), right.toDouble());
    // compareNoCase's result is ordered against 0, so only its sign decides.
    case CompareKind::String: return order(compareNoCase(left.toText(), right.toText()), 0);
    case CompareKind::Handle:
      return left.asHandle() == right.asHandle() ? Order::Equal : Order::Unordered;
    case CompareKind::Object:
      // Both pointers are non-null here, since the Object kind needs both operands to be Objects.
      return left.asObject()->identity() == right.asObject()->identity() ? Order::Equal : Order::Unordered;
    case CompareKind::None: break;
  }
  return Order::Unordered;
}

}  // namespace

template <Arith op>
static void arithmetic(Variant& left, const Variant& right) {
  switch (left.type()) {
    case VariantType::Int32:
      if (right.type() == VariantType::Int32) {
        const int64_t result = exact32<op>(left.int32Value(), right.int32Value());
        if (result >= std::numeric_limits<int32_t>::min() && result <= std::numeric_limits<int32_t>::max()) {
          left.setInt32(static_cast<int32_t>(result));
        } else {
          left.setInt64(result);
        }
      } else if (right.type() == VariantType::Int64) {
        left.setInt64(wrapping64<op>(left.int32Value(), right.int64Value()));
      } else {
        left.setDouble(floating<op>(left.toDouble(), right.toDouble()));
      }
      return;
    case VariantType::Int64:
      if (right.type() == VariantType::Int32 || right.type() == VariantType::Int64) {
        // toInt64 rather than int64Value, because the right operand may be an Int32.
        left.setInt64(wrapping64<op>(left.int64Value(), right.toInt64()));
      } else {
        left.setDouble(floating<op>(left.toDouble(), right.toDouble()));
      }
      return;
    case VariantType::Double:
    case VariantType::String:
      left.setDouble(floating<op>(left.toDouble(), right.toDouble()));
      return;
    default:
      // Objects also fall through here unchanged.
      return;  // arrays, references and handles are left unchanged
  }
}

void Variant::add(const Variant& right) { arithmetic<Arith::Add>(*this, right); }
void Variant::subtract(const Variant& right) { arithmetic<Arith::Subtract>(*this, right); }
void Variant::multiply(const Variant& right) { arithmetic<Arith::Multiply>(*this, right); }

// Both sides are converted, even two Int32s, so 7 / 2 gives 3.5.
void Variant::divide(const Variant& right) {
  // IEEE division: x / 0 is an infinity and 0 / 0 not-a-number, never an error.
  setDouble(toDouble() / right.toDouble());
}

void Variant::concat(const Variant& right) {
  // Turning the left side into a String first makes text_ hold its value, so the append extends
  // it.
  makeString();
  // Safe when `right` is this Variant: the append reads before it releases.
  text_.append(right.toText());
}

void Variant::appendText(std::string_view text) {
  makeString();
  text_.append(text);
}

void Variant::logicalNot() {
  // After the conversion, 0 becomes 1 and any other value becomes 0.
  makeInt32();
  value_.i32 = value_.i32 == 0 ? 1 : 0;
}

bool Variant::looseEquals(const Variant& right) const {
  // Two Strings take the case-insensitive path; every other pair goes through compare, so "1" = 1
  // compares as doubles.
  if (type_ == VariantType::String && right.type_ == VariantType::String) return stringsEqual(right);
  return compare(*this, right) == Order::Equal;
}
bool Variant::greaterThan(const Variant& right) const { return compare(*this, right) == Order::Greater; }
bool Variant::lessThan(const Variant& right) const { return compare(*this, right) == Order::Less; }
bool Variant::lessOrEqual(const Variant& right) const {
  // An Unordered result fails both <= and >=.
  const Order order = compare(*this, right);
  return order == Order::Less || order == Order::Equal;
}
bool Variant::greaterOrEqual(const Variant& right) const {
  const Order order = compare(*this, right);
  return order == Order::Greater || order == Order::Equal;
}

bool Variant::strictEquals(const Variant& right) const {
  // Byte-for-byte comparison of the two string forms, case included; an
  // object is the same only as itself.
  if (type_ == VariantType::Object || right.type_ == VariantType::Object) {
    // Types are compared first, and the && stops there, so value_.object is read only when both
    // sides are Objects.
    return type_ == right.type_ && value_.object->identity() == right.value_.object->identity();
  }
  // Non-objects match only when their texts match exactly, so "abc" and "ABC" differ here while
  // looseEquals finds them equal.
  return toText() == right.toText();
}

}  // namespace wexlar

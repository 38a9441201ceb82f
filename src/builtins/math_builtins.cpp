// Math, bit, conversion and type-test built-ins, and Random. None raises a
// script error; failures go through @error and the result.
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "builtins/builtin_families.h"
#include "builtins/math_ops.h"
#include "core/hex.h"
#include "core/random_mt19937.h"
#include "core/variant.h"
#include "core/variant_list.h"

namespace wexlar {

namespace {

using Arguments = std::span<const Variant* const>;

// One-argument functions of a double giving a double.
template <double (*Function)(double)>
void unaryDouble(Arguments args, Variant& result) {
  // The argument converts to double first, so integers and numeric text reach Function as doubles.
  result.setDouble(Function(args[0]->toDouble()));
}

double absolute(double x) { return std::fabs(x); }
double squareRoot(double x) { return std::sqrt(x); }
double exponential(double x) { return std::exp(x); }
double naturalLog(double x) { return std::log(x); }
double sine(double x) { return std::sin(x); }
double cosine(double x) { return std::cos(x); }
double tangent(double x) { return std::tan(x); }
double arcTangent(double x) { return std::atan(x); }

void mathMod(Arguments args, Variant& result) {
  const Variant& a = *args[0];
  const Variant& b = *args[1];
  // Divisors 0 and -1 take the double path: 0 has no remainder, and INT32_MIN % -1 overflows.
  if (a.isInt32() && b.isInt32() && b.int32Value() != 0 && b.int32Value() != -1) {
    // The common case, as truncatedRemainder works it out: a zero keeps a's sign.
    const int32_t x = a.int32Value();
    // copysign gives the remainder a's sign even when it is zero: -6 mod 3 gives -0.0, 7 mod -3
    // gives 1.
    result.setDouble(std::copysign(static_cast<double>(x % b.int32Value()), static_cast<double>(x)));
    return;
  }
  // Doubles, strings and the excluded divisors all go through doubles; a zero divisor gives NaN.
  result.setDouble(truncatedRemainder(a.toDouble(), b.toDouble()));
}

int mathRound(BuiltinCall& call) {
  // Decimals default to 0; a negative count rounds left of the point, e.g. ROUND(1234, -2) scales
  // to 12.34, rounds to 12 and gives 1200.
  const std::int32_t decimals = call.args.size() > 1 ? call.args[1].toInt32() : 0;
  call.result.setDouble(roundToDecimals(call.args[0].toDouble(), decimals));
  return 0;
}

int mathInt(BuiltinCall& call) {
  const Variant& x = call.args[0];
  // Integers keep their own width; doubles and strings convert to a 64-bit integer, and any other
  // type sets @error to 1 and returns 0.
  if (x.isInteger()) {
    call.result.copyFrom(x);
  } else if (x.isDouble() || x.isString()) {
    call.result.setInt64(x.toInt64());
  } else {
    call.setError(1);
    call.result.setInt32(0);
  }
  return 0;
}

void mathNumber(Arguments args, Variant& result) {
  const Variant& x = *args[0];
  if (x.isNumber()) {
    result.copyFrom(x);
    return;
  }
  const std::string_view text = x.toText();
  // Text with a dot reads as a double; otherwise the leading digits read as an integer, so "12abc"
  // gives 12 and "1e5" gives 1.
  if (text.find('.') != std::string_view::npos) {
    result.setDouble(parseLeadingDouble(text));
    return;
  }
  const std::int64_t value = parseLeadingInteger(text);
  // Values that fit stay Int32, so "3000000000" becomes an Int64.
  if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()) {
    result.setInt32(static_cast<std::int32_t>(value));
  } else {
    result.setInt64(value);
  }
}

int mathString(BuiltinCall& call) {
  if (call.args[0].isString()) call.result.copyFrom(call.args[0]);  // shares the text
  else call.result.setString(call.args[0].toText());
  return 0;
}

// Type tests.
int isArray(BuiltinCall& call) {
  call.result.setInt32(call.args[0].isArray() ? 1 : 0);
  return 0;
}

int isString(BuiltinCall& call) {
  call.result.setInt32(call.args[0].isString() ? 1 : 0);
  return 0;
}

int isNumber(BuiltinCall& call) {
  call.result.setInt32(call.args[0].isNumber() ? 1 : 0);
  return 0;
}

int isInt(BuiltinCall& call) {
  const Variant& x = call.args[0];
  // A double with no fraction counts as whole, so 3.0 gives 1 and 3.5 gives 0.
  const bool whole = x.isInteger() || (x.isDouble() && std::trunc(x.doubleValue()) == x.doubleValue());
  call.result.setInt32(whole ? 1 : 0);
  return 0;
}

int isFloat(BuiltinCall& call) {
  const Variant& x = call.args[0];
  // Infinities and NaN give 0 here: only a finite double with a fraction counts, and integer types
  // never do.
  const bool fractional = x.isDouble() && std::isfinite(x.doubleValue()) &&
                          std::trunc(x.doubleValue()) != x.doubleValue();
  call.result.setInt32(fractional ? 1 : 0);
  return 0;
}

int mathAsc(BuiltinCall& call) {
  const std::string_view s = call.args[0].toText();
  // The first byte read as unsigned, 0 to 255; an empty string gives 0.
  call.result.setInt32(s.empty() ? 0 : static_cast<unsigned char>(s.front()));
  return 0;
}

int mathChr(BuiltinCall& call) {
  // Only the low byte of the code counts, e.g. 321 gives 65; code 0 gives an empty string rather
  // than a NUL char.
  const char byte = static_cast<char>(static_cast<std::uint32_t>(call.args[0].toInt32()) & 0xFFu);
  call.result.setString(byte == 0 ? std::string_view() : std::string_view(&byte, 1));
  return 0;
}

int mathHex(BuiltinCall& call) {
  const std::int32_t digits = call.args[1].toInt32();
  // Only widths 0 through 8 are formatted; any other width goes to failText with code 1.
  if (digits < 0 || digits >= 9) return call.failText(1);  // no such width: nothing to return
  std::string text;
  // A formatting failure still returns whatever text formatHex left, with @error set to 1.
  if (!formatHex(call.args[0].toInt32(), digits, text)) call.setError(1);
  call.result.setString(text);
  return 0;
}

int mathDec(BuiltinCall& call) {
  std::int32_t value = 0;
  // On a parse failure @error is 1 and the result is value as parseHex left it.
  if (!parseHex(call.args[0].toText(), value)) call.setError(1);
  call.result.setInt32(value);
  return 0;
}

template <typename Combine>
int foldBits(BuiltinCall& call, Combine combine) {
  // The first argument seeds the fold and each further one combines left to right; a single
  // argument comes back unchanged as Int32.
  std::int32_t bits = call.args[0].toInt32();
  for (std::size_t i = 1; i < call.args.size(); ++i) bits = combine(bits, call.args[i].toInt32());
  call.result.setInt32(bits);
  return 0;
}

int bitAnd(BuiltinCall& call) {
  return foldBits(call, [](std::int32_t a, std::int32_t b) { return a & b; });
}
int bitOr(BuiltinCall& call) {
  return foldBits(call, [](std::int32_t a, std::int32_t b) { return a | b; });
}
int bitXor(BuiltinCall& call) {
  return foldBits(call, [](std::int32_t a, std::int32_t b) { return a ^ b; });
}

int bitNot(BuiltinCall& call) {
  call.result.setInt32(~call.args[0].toInt32());
  return 0;
}

int mathBitShift(BuiltinCall& call) {
  // bitShift treats a positive count as a right shift and a negative one as a left shift, each
  // taken modulo 32.
  call.result.setInt32(bitShift(call.args[0].toInt32(), call.args[1].toInt32()));
  return 0;
}

int mathRandom(BuiltinCall& call) {
  // No argument returns the raw draw; one argument scales it by a positive finite double; two give
  // a value between them.
  if (call.args.size() == 0) {
    call.result.setDouble(randomDraw());
  } else if (call.args.size() == 1) {
    // The single bound has to be stored as a double; any other type, an integer included, sets
    // @error to 1 and leaves the result as it was.
    if (!call.args[0].isDouble()) {
      call.setError(1);
    } else if (!(call.args[0].doubleValue() > 0) || !std::isfinite(call.args[0].doubleValue())) {
      call.setError(2);  // no range to draw from
    } else {
      call.result.setDouble(randomDraw() * call.args[0].doubleValue());
    }
  } else {
    if (call.args[0].isArray() || call.args[1].isArray()) {
      call.setError(1);
      return 0;
    }
    const double low = call.args[0].toDouble();
    const double high = call.args[1].toDouble();
    // Written as !(low < high) so NaN bounds fail too; equal or reversed bounds leave no range.
    if (!(low < high) || !std::isfinite(low) || !std::isfinite(high)) {
      call.setError(2);  // no range to draw from
      return 0;
    }
    // randomBetween keeps the value below high, e.g. low 1, high 3 and draw 0.25 give 1 + 0.25 × 2
    // = 1.5.
    call.result.setDouble(randomBetween(low, high, randomDraw()));
  }
  return 0;
}

// Entries are listed in alphabetical order of their upper-case names; Shortcut wraps the functions
// that take only the arguments and the result, and ISARRAY is the one entry flagged InspectsOnly.
constexpr BuiltinDeclaration kMathBindings[] = {
    {"ABS", Shortcut<&unaryDouble<&absolute>>{}},
    {"ACOS", Shortcut<&unaryDouble<&arcCosine>>{}},
    {"ASC", &mathAsc},
    {"ASIN", Shortcut<&unaryDouble<&arcSine>>{}},
    {"ATAN", Shortcut<&unaryDouble<&arcTangent>>{}},
    {"BITAND", &bitAnd},
    {"BITNOT", &bitNot},
    {"BITOR", &bitOr},
    {"BITSHIFT", &mathBitShift},
    {"BITXOR", &bitXor},
    {"CHR", &mathChr},
    {"COS", Shortcut<&unaryDouble<&cosine>>{}},
    {"DEC", &mathDec},
    {"EXP", Shortcut<&unaryDouble<&exponential>>{}},
    {"HEX", &mathHex},
    {"INT", &mathInt},
    {"ISARRAY", &isArray, BuiltinFlags::InspectsOnly},
    {"ISFLOAT", &isFloat},
    {"ISINT", &isInt},
    {"ISNUMBER", &isNumber},
    {"ISSTRING", &isString},
    {"LOG", Shortcut<&unaryDouble<&naturalLog>>{}},
    {"MOD", Shortcut<&mathMod>{}},
    {"NUMBER", Shortcut<&mathNumber>{}},
    {"RANDOM", &mathRandom},
    {"ROUND", &mathRound},
    {"SIN", Shortcut<&unaryDouble<&sine>>{}},
    {"SQRT", Shortcut<&unaryDouble<&squareRoot>>{}},
    {"STRING", &mathString},
    {"TAN", Shortcut<&unaryDouble<&tangent>>{}},
};

}  // namespace

// The span views the static table, so it stays valid for the program's lifetime.
std::span<const BuiltinDeclaration> mathBuiltins() { return kMathBindings; }

}  // namespace wexlar

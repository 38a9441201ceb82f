// Math, bit, conversion and type-test built-ins, and Random. None raises a
// script error; failures go through @error and the result.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "builtins/builtin_families.h"
#include "builtins/math_ops.h"
#include "builtins/random_mt19937.h"
#include "core/hex.h"
#include "core/variant.h"
#include "core/variant_list.h"
#include "engine/engine.h"

namespace wexlar {

namespace {

// One-argument functions of a double giving a double.
template <double (*Function)(double)>
int unaryDouble(Engine&, VariantList& args, Variant& result) {
  result.setDouble(Function(args[0].toDouble()));
  return 0;
}

double absolute(double x) { return std::fabs(x); }
double squareRoot(double x) { return std::sqrt(x); }
double exponential(double x) { return std::exp(x); }
double naturalLog(double x) { return std::log(x); }
double sine(double x) { return std::sin(x); }
double cosine(double x) { return std::cos(x); }
double tangent(double x) { return std::tan(x); }
double arcTangent(double x) { return std::atan(x); }

int mathMod(Engine&, VariantList& args, Variant& result) {
  result.setDouble(truncatedRemainder(args[0].toDouble(), args[1].toDouble()));
  return 0;
}

int mathRound(Engine&, VariantList& args, Variant& result) {
  const std::int32_t decimals = args.size() > 1 ? args[1].toInt32() : 0;
  result.setDouble(roundToDecimals(args[0].toDouble(), decimals));
  return 0;
}

int mathInt(Engine& engine, VariantList& args, Variant& result) {
  const Variant& x = args[0];
  if (x.isInteger()) {
    result.copyFrom(x);
  } else if (x.isDouble() || x.isString()) {
    result.setInt64(x.toInt64());
  } else {
    engine.errorCode = 1;
    result.setInt32(0);
  }
  return 0;
}

int mathNumber(Engine&, VariantList& args, Variant& result) {
  const Variant& x = args[0];
  if (x.isNumber()) {
    result.copyFrom(x);
    return 0;
  }
  const std::string_view text = x.toText();
  if (text.find('.') != std::string_view::npos) {
    result.setDouble(parseLeadingDouble(text));
    return 0;
  }
  const std::int64_t value = parseLeadingInteger(text);
  if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()) {
    result.setInt32(static_cast<std::int32_t>(value));
  } else {
    result.setInt64(value);
  }
  return 0;
}

int mathString(Engine&, VariantList& args, Variant& result) {
  if (args[0].isString()) result.copyFrom(args[0]);  // shares the text
  else result.setString(args[0].toText());
  return 0;
}

// Type tests.
int isArray(Engine&, VariantList& args, Variant& result) {
  result.setInt32(args[0].isArray() ? 1 : 0);
  return 0;
}

int isString(Engine&, VariantList& args, Variant& result) {
  result.setInt32(args[0].isString() ? 1 : 0);
  return 0;
}

int isNumber(Engine&, VariantList& args, Variant& result) {
  result.setInt32(args[0].isNumber() ? 1 : 0);
  return 0;
}

int isInt(Engine&, VariantList& args, Variant& result) {
  const Variant& x = args[0];
  const bool whole = x.isInteger() || (x.isDouble() && std::trunc(x.doubleValue()) == x.doubleValue());
  result.setInt32(whole ? 1 : 0);
  return 0;
}

int isFloat(Engine&, VariantList& args, Variant& result) {
  const Variant& x = args[0];
  const bool fractional = x.isDouble() && std::isfinite(x.doubleValue()) &&
                          std::trunc(x.doubleValue()) != x.doubleValue();
  result.setInt32(fractional ? 1 : 0);
  return 0;
}

int mathAsc(Engine&, VariantList& args, Variant& result) {
  const std::string_view s = args[0].toText();
  result.setInt32(s.empty() ? 0 : static_cast<unsigned char>(s.front()));
  return 0;
}

int mathChr(Engine&, VariantList& args, Variant& result) {
  const char byte = static_cast<char>(static_cast<std::uint32_t>(args[0].toInt32()) & 0xFFu);
  result.setString(byte == 0 ? std::string_view() : std::string_view(&byte, 1));
  return 0;
}

int mathHex(Engine& engine, VariantList& args, Variant& result) {
  const std::int32_t digits = args[1].toInt32();
  if (digits < 0 || digits >= 9) {  // no such width: nothing to return
    engine.errorCode = 1;
    result.setString({});
    return 0;
  }
  std::string text;
  if (!formatHex(args[0].toInt32(), digits, text)) engine.errorCode = 1;
  result.setString(text);
  return 0;
}

int mathDec(Engine& engine, VariantList& args, Variant& result) {
  std::int32_t value = 0;
  if (!parseHex(args[0].toText(), value)) engine.errorCode = 1;
  result.setInt32(value);
  return 0;
}

template <typename Combine>
int foldBits(VariantList& args, Variant& result, Combine combine) {
  std::int32_t bits = args[0].toInt32();
  for (std::size_t i = 1; i < args.size(); ++i) bits = combine(bits, args[i].toInt32());
  result.setInt32(bits);
  return 0;
}

int bitAnd(Engine&, VariantList& args, Variant& result) {
  return foldBits(args, result, [](std::int32_t a, std::int32_t b) { return a & b; });
}
int bitOr(Engine&, VariantList& args, Variant& result) {
  return foldBits(args, result, [](std::int32_t a, std::int32_t b) { return a | b; });
}
int bitXor(Engine&, VariantList& args, Variant& result) {
  return foldBits(args, result, [](std::int32_t a, std::int32_t b) { return a ^ b; });
}

int bitNot(Engine&, VariantList& args, Variant& result) {
  result.setInt32(~args[0].toInt32());
  return 0;
}

int mathBitShift(Engine&, VariantList& args, Variant& result) {
  result.setInt32(bitShift(args[0].toInt32(), args[1].toInt32()));
  return 0;
}

int mathRandom(Engine& engine, VariantList& args, Variant& result) {
  if (args.size() == 0) {
    result.setDouble(randomDraw());
  } else if (args.size() == 1) {
    if (!args[0].isDouble()) {
      engine.errorCode = 1;
    } else if (!(args[0].doubleValue() > 0)) {
      engine.errorCode = 2;
    } else {
      result.setDouble(randomDraw() * args[0].doubleValue());
    }
  } else {
    if (args[0].isArray() || args[1].isArray()) {
      engine.errorCode = 1;
      return 0;
    }
    const double low = args[0].toDouble();
    const double high = args[1].toDouble();
    if (!(low < high)) {
      engine.errorCode = 2;
      return 0;
    }
    result.setDouble(low + randomDraw() * (high - low));
  }
  return 0;
}

constexpr BuiltinBinding kMathBindings[] = {
    {"ABS", &unaryDouble<&absolute>},
    {"ACOS", &unaryDouble<&arcCosine>},
    {"ASC", &mathAsc},
    {"ASIN", &unaryDouble<&arcSine>},
    {"ATAN", &unaryDouble<&arcTangent>},
    {"BITAND", &bitAnd},
    {"BITNOT", &bitNot},
    {"BITOR", &bitOr},
    {"BITSHIFT", &mathBitShift},
    {"BITXOR", &bitXor},
    {"CHR", &mathChr},
    {"COS", &unaryDouble<&cosine>},
    {"DEC", &mathDec},
    {"EXP", &unaryDouble<&exponential>},
    {"HEX", &mathHex},
    {"INT", &mathInt},
    {"ISARRAY", &isArray},
    {"ISFLOAT", &isFloat},
    {"ISINT", &isInt},
    {"ISNUMBER", &isNumber},
    {"ISSTRING", &isString},
    {"LOG", &unaryDouble<&naturalLog>},
    {"MOD", &mathMod},
    {"NUMBER", &mathNumber},
    {"RANDOM", &mathRandom},
    {"ROUND", &mathRound},
    {"SIN", &unaryDouble<&sine>},
    {"SQRT", &unaryDouble<&squareRoot>},
    {"STRING", &mathString},
    {"TAN", &unaryDouble<&tangent>},
};

}  // namespace

std::span<const BuiltinBinding> mathBuiltinBindings() { return kMathBindings; }

}  // namespace wexlar

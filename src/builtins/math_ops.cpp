// Rounding, remainders, shifts and locale-free number reading.
#include "builtins/math_ops.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>

namespace wexlar {

namespace {

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t skipBlanks(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  return i;
}

}  // namespace

namespace {

// 10^d as the nearest double: powers up to 10^22 are exact, and dividing by
// an exact power rounds correctly, which the runtime's pow does not promise.
double powerOfTen(int d) {
  constexpr int kExactLimit = 22;
  const int magnitude = d < 0 ? -d : d;
  if (magnitude > kExactLimit) return std::pow(10.0, d);
  double power = 1.0;
  for (int i = 0; i < magnitude; ++i) power *= 10.0;
  return d < 0 ? 1.0 / power : power;
}

}  // namespace

double roundToDecimals(double x, int decimals) {
  // Past 10^±400 every finite double scales to infinity or to zero.
  constexpr int kFarthest = 400;
  const double factor = powerOfTen(std::clamp(decimals, -kFarthest, kFarthest));
  if (!std::isfinite(x)) return x;
  // So coarse a step that x rounds to zero (and 0 / 0 must not be computed).
  if (factor == 0) return std::copysign(0.0, x);
  // From 2^52 up a double has no fraction left at that scale: x is already
  // rounded, and adding 0.5 could only move it (or overflow to infinity).
  constexpr double kNoFraction = 4503599627370496.0;
  const double scaled = x * factor;
  if (!(std::fabs(scaled) < kNoFraction)) return x;
  return x >= 0 ? std::floor(scaled + 0.5) / factor : std::ceil(scaled - 0.5) / factor;
}

double randomBetween(double low, double high, double draw) {
  const double span = high - low;
  // Weighting the bounds instead never leaves the doubles.
  const double value = std::isfinite(span) ? low + draw * span : low * (1 - draw) + high * draw;
  return value < high ? value : std::nextafter(high, low);
}

double truncatedRemainder(double a, double b) {
  if (b == 0) return std::numeric_limits<double>::quiet_NaN();
  // Whole numbers below 2^53 divide exactly as 64-bit integers, which is much
  // quicker than fmod; the sign of a zero result still follows a, as fmod's.
  constexpr double kExact = 9007199254740992.0;
  if (std::fabs(a) < kExact && std::fabs(b) < kExact) {
    const auto x = static_cast<std::int64_t>(a);
    const auto y = static_cast<std::int64_t>(b);
    if (static_cast<double>(x) == a && static_cast<double>(y) == b) {
      // A 32-bit division is several times quicker than a 64-bit one.
      if (x >= INT32_MIN && x <= INT32_MAX && y >= INT32_MIN && y <= INT32_MAX && y != -1)
        return std::copysign(static_cast<double>(static_cast<std::int32_t>(x) % static_cast<std::int32_t>(y)), a);
      return std::copysign(static_cast<double>(x % y), a);
    }
  }
  return std::fmod(a, b);  // fmod keeps the sign of a and truncates the quotient
}

std::int32_t bitShift(std::int32_t value, std::int32_t shift) {
  if (shift > 0) return value >> (shift % 32);  // arithmetic on signed values (C++20)
  if (shift < 0) {
    const unsigned amount = static_cast<unsigned>(-static_cast<std::int64_t>(shift) % 32);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) << amount);
  }
  return value;
}

double arcSine(double x) { return std::atan2(x, std::sqrt(1 - x * x)); }

double arcCosine(double x) {
  if (x == -1.0) return std::numbers::pi;
  return 2 * std::atan(std::sqrt((1 - x) / (1 + x)));
}

double parseLeadingDouble(std::string_view text) {
  std::size_t i = skipBlanks(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Measure the longest prefix that reads as [digits][.digits][e[sign]digits].
  const std::size_t start = i;
  std::size_t mantissaDigits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++mantissaDigits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return 0.0;
  std::size_t end = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && isDigit(text[j])) {
      while (j < text.size() && isDigit(text[j])) ++j;
      end = j;
    }
  }
  double value = 0.0;
  const auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + end, value);
  if (ec == std::errc::result_out_of_range) {
    // Overflow gives infinity, underflow zero, as the C library's reading does.
    const std::string_view digits = text.substr(start, end - start);
    const std::size_t e = digits.find_first_of("eE");
    const bool negativeExponent = e != std::string_view::npos && e + 1 < digits.size() && digits[e + 1] == '-';
    value = negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
  }
  (void)ptr;
  return negative ? -value : value;
}

std::int64_t parseLeadingInteger(std::string_view text) {
  std::size_t i = skipBlanks(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::uint64_t value = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) value = value * 10 + static_cast<unsigned>(text[i] - '0');
  return static_cast<std::int64_t>(negative ? 0 - value : value);
}

}  // namespace wexlar

#include "core/number_power.h"

#include <cmath>
#include <limits>

namespace wexlar {

namespace {

constexpr double kExactLimit = 9007199254740992.0;  // 2^53

// |base| ^ |exponent| by repeated squaring when base and exponent are whole
// and every intermediate product stays below 2^53 (so each is exact).
// False when the value is not whole or would pass the limit.
bool exactWholePower(double magnitude, double exponent, double& out) {
  if (magnitude != std::floor(magnitude) || exponent != std::floor(exponent)) return false;
  if (magnitude >= kExactLimit || std::fabs(exponent) > 1100.0) return false;
  if (magnitude == 1.0) {
    out = 1.0;
    return true;
  }
  uint64_t e = static_cast<uint64_t>(std::fabs(exponent));
  const uint64_t limit = static_cast<uint64_t>(kExactLimit);
  uint64_t result = 1;
  uint64_t square = static_cast<uint64_t>(magnitude);
  while (e != 0) {
    if (e & 1) {
      if (square != 0 && result > limit / square) return false;
      result *= square;
      if (result >= limit) return false;
    }
    e >>= 1;
    if (e != 0) {
      if (square > limit / square) return false;
      square *= square;
    }
  }
  out = static_cast<double>(result);
  return true;
}

double positivePower(double magnitude, double exponent) {
  double exact;
  if (exactWholePower(magnitude, exponent, exact)) return exponent < 0.0 ? 1.0 / exact : exact;
  return std::pow(magnitude, exponent);
}

}  // namespace

double raisePower(double base, double exponent, bool exponentIsInteger, int32_t exponentLow32) {
  if (exponent == 0.0) return 1.0;
  if (base == 0.0) return 0.0;
  if (base > 0.0) return positivePower(base, exponent);
  if (!exponentIsInteger) return std::numeric_limits<double>::quiet_NaN();
  const double magnitude = positivePower(-base, exponent);
  return (exponentLow32 & 1) ? -magnitude : magnitude;
}

}  // namespace wexlar

#pragma once
// The power operator's arithmetic: b ^ e, always a double.
#include <cstdint>

namespace wexlar {

// `exponentIsInteger` tells whether the right operand was an Int32 or Int64
// (its parity, `exponentLow32` & 1, then gives a negative base's sign); a
// negative base with any other exponent gives not-a-number. Results that are
// exactly representable (whole base and exponent, |b|^|e| below 2^53, or the
// reciprocal of such a value) come out exact.
double raisePower(double base, double exponent, bool exponentIsInteger, int32_t exponentLow32);

}  // namespace wexlar

#pragma once
// Numeric rules behind the math built-ins, free of script values.
#include <cstdint>
#include <string_view>

namespace wexlar {

// Halves round away from zero: floor(x*10^d + 0.5)/10^d for x >= 0, else
// ceil(x*10^d - 0.5)/10^d. d may be negative (tens, hundreds, ...). Where
// x*10^d has no fraction left (or is infinite) x itself is the result; where
// 10^d is too small to be a double, zero.
double roundToDecimals(double x, int decimals);

// low + draw * (high - low) for a draw in [0, 1) and finite low < high, kept
// inside [low, high) even where high - low overflows or the sum rounds up.
double randomBetween(double low, double high, double draw);

// Remainder with the quotient truncated toward zero (sign of a); NaN for b = 0.
double truncatedRemainder(double a, double b);

// shift > 0: arithmetic right shift by shift mod 32; shift < 0: left shift by
// (-shift) mod 32; 0: unchanged.
std::int32_t bitShift(std::int32_t value, std::int32_t shift);

// Arc sine as atan2(x, sqrt(1 - x^2)); arc cosine as 2 atan(sqrt((1 - x)/(1 + x))),
// pi for x = -1.
double arcSine(double x);
double arcCosine(double x);

// atof-style reading independent of the C locale: leading white space, sign,
// digits, fraction, exponent; stops at the first unusable byte; 0.0 if none.
double parseLeadingDouble(std::string_view text);

// atoi-style reading: leading white space, sign, decimal digits, accumulated
// modulo 2^64 without overflow detection.
std::int64_t parseLeadingInteger(std::string_view text);

}  // namespace wexlar

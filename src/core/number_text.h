#pragma once
// Text <-> number rules of script values, independent of the C runtime's locale
// and printf flavour: the decimal point is always '.', and doubles print like
// "%.15g" with an exponent of at least three digits ("1e+020", "1e-005").
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace wexlar {

// Enough for any formatted number, handle or infinity spelling.
inline constexpr std::size_t kNumberTextSize = 32;

// "%.15g" with three-digit exponents; "1.#INF", "-1.#INF", "-1.#IND" (NaN).
std::size_t formatDouble(double value, char (&out)[kNumberTextSize]) noexcept;
std::size_t formatInteger(int64_t value, char (&out)[kNumberTextSize]) noexcept;
// A pointer as 16 upper-case hexadecimal digits with leading zeros.
std::size_t formatPointer(const void* pointer, char (&out)[kNumberTextSize]) noexcept;

// A text as a number, the way a String value converts:
//  - "0x"/"0X" at the very start: up to 8 hex digits read as a signed 32-bit
//    value (bad or too many digits give 0);
//  - otherwise leading white space, an optional sign and as much of a decimal
//    number as fits; nothing numeric gives 0.
// textToDouble reads a fraction and exponent; the integer forms read digits
// only and wrap modulo 2^32 / 2^64.
double textToDouble(std::string_view text) noexcept;
int32_t textToInt32(std::string_view text) noexcept;
int64_t textToInt64(std::string_view text) noexcept;

// Truncation toward zero to 64 bits; NaN and values outside the range give -2^63.
int64_t truncateToInt64(double value) noexcept;

}  // namespace wexlar

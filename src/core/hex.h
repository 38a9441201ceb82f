#pragma once
// Hexadecimal text helpers shared by conversions ("0x..." strings) and built-ins.
#include <cstdint>
#include <string>
#include <string_view>

namespace wexlar {

// Reads at most 8 hexadecimal digits (either case) as a 32-bit value; "FFFFFFFF"
// is -1. Any other character or more than 8 digits: out = 0 and false. The
// empty text gives 0 and true.
bool parseHex(std::string_view text, int32_t& out) noexcept;

// As parseHex with up to 16 digits: the width of a 64-bit window handle.
bool parseHex64(std::string_view text, uint64_t& out) noexcept;

// Writes exactly `digits` upper-case hexadecimal digits of the value's unsigned
// 32-bit pattern (low-order digits kept). Returns true when no non-zero digit
// was cut off. digits <= 0 writes nothing.
bool formatHex(int32_t value, int digits, std::string& out);

}  // namespace wexlar

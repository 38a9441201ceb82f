/*
 * Converts between hexadecimal text and 32- or 64-bit values through one digit parser, which
 * stores a value only after every digit has been read.
 */
#include "core/hex.h"

namespace wexlar {

namespace {

// At most `maxDigits` digits of either case; anything else gives 0 and false.
bool parseHexDigits(std::string_view text, std::size_t maxDigits, uint64_t& out) noexcept {
  out = 0;
  // The digit limit keeps the shifted value within its width: 8 digits fill 32 bits and 16 digits
  // fill 64.
  if (text.size() > maxDigits) return false;
  uint64_t value = 0;
  for (char c : text) {
    uint64_t digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<uint64_t>(c - '0');
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<uint64_t>(c - 'A' + 10);
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<uint64_t>(c - 'a' + 10);
    } else {
      return false;
    }
    value = (value << 4) | digit;
  }
  out = value;
  return true;
}

}  // namespace

bool parseHex(std::string_view text, int32_t& out) noexcept {
  uint64_t value;
  const bool ok = parseHexDigits(text, 8, value);
  out = static_cast<int32_t>(static_cast<uint32_t>(value));
  return ok;
}

bool parseHex64(std::string_view text, uint64_t& out) noexcept {
  return parseHexDigits(text, 16, out);
}

bool formatHex(int32_t value, int digits, std::string& out) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out.assign(digits > 0 ? static_cast<std::size_t>(digits) : 0, '0');
  uint32_t rest = static_cast<uint32_t>(value);
  // Digits are written from the right, and the loop stops once the value runs out, so the leading
  // zeros stay. Example: 0x1234 with 2 digits writes "34" and returns false because 0x12 remains.
  for (std::size_t i = out.size(); i > 0 && rest != 0; --i) {
    out[i - 1] = kDigits[rest & 0xF];
    rest >>= 4;
  }
  return rest == 0;
}

}  // namespace wexlar

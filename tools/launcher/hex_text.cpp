/*
 * Decodes text of paired hexadecimal digits into bytes, accepting either letter case and rejecting
 * anything else.
 */
#include "hex_text.h"

namespace launcher {

namespace {
int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<std::string> decodeHex(std::string_view digits) {
  // An odd count would make digits[i + 1] run past the end; an empty string yields empty bytes.
  if (digits.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(digits.size() / 2);
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    int high = digitValue(digits[i]);
    int low = digitValue(digits[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // "4" then "1" gives 4 * 16 + 1 = 65.
    bytes.push_back(static_cast<char>(high * 16 + low));
  }
  return bytes;
}

}  // namespace launcher

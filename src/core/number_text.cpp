#include "core/number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

#include "core/hex.h"

namespace wexlar {
namespace {

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t copyText(std::string_view text, char (&out)[kNumberTextSize]) {
  std::memcpy(out, text.data(), text.size());
  out[text.size()] = '\0';
  return text.size();
}

// A "0x"/"0X" prefix at the very start selects 32-bit hexadecimal reading.
bool hexValue(std::string_view text, int32_t& value) {
  if (text.size() < 2 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return false;
  parseHex(text.substr(2), value);  // failure leaves 0, which is the result
  return true;
}

// Reads white space, an optional sign and decimal digits, wrapping modulo 2^64
// (the 32-bit form keeps the low half, which equals wrapping modulo 2^32).
uint64_t wrappingDecimal(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint64_t value = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) value = value * 10 + static_cast<uint64_t>(text[i] - '0');
  return negative ? uint64_t{0} - value : value;
}

}  // namespace

std::size_t formatDouble(double value, char (&out)[kNumberTextSize]) noexcept {
  if (std::isnan(value)) return copyText("-1.#IND", out);
  if (std::isinf(value)) return copyText(value < 0 ? "-1.#INF" : "1.#INF", out);
  // A whole number of up to 15 digits (what Mod and Round mostly give) reads
  // as its digits in this format too; -0 keeps its sign below.
  if (std::fabs(value) < 1e15 && value == std::trunc(value) && !(value == 0 && std::signbit(value)))
    return formatInteger(static_cast<int64_t>(value), out);
  char raw[kNumberTextSize];
  auto [end, error] = std::to_chars(raw, raw + sizeof raw, value, std::chars_format::general, 15);
  if (error != std::errc()) return copyText("0", out);
  const std::string_view text(raw, static_cast<std::size_t>(end - raw));
  const std::size_t e = text.find('e');
  if (e == std::string_view::npos) return copyText(text, out);
  // Rewrite the exponent as sign plus at least three digits.
  std::string_view digits = text.substr(e + 2);
  std::size_t n = e + 2;
  std::memcpy(out, raw, n);
  for (std::size_t pad = digits.size(); pad < 3; ++pad) out[n++] = '0';
  std::memcpy(out + n, digits.data(), digits.size());
  n += digits.size();
  out[n] = '\0';
  return n;
}

std::size_t formatInteger(int64_t value, char (&out)[kNumberTextSize]) noexcept {
  auto result = std::to_chars(out, out + kNumberTextSize - 1, value);
  *result.ptr = '\0';
  return static_cast<std::size_t>(result.ptr - out);
}

std::size_t formatPointer(const void* pointer, char (&out)[kNumberTextSize]) noexcept {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  constexpr std::size_t kWidth = sizeof(void*) * 2;
  auto bits = reinterpret_cast<uintptr_t>(pointer);
  for (std::size_t i = kWidth; i > 0; --i) {
    out[i - 1] = kDigits[bits & 0xF];
    bits >>= 4;
  }
  out[kWidth] = '\0';
  return kWidth;
}

double textToDouble(std::string_view text) noexcept {
  if (int32_t hex = 0; hexValue(text, hex)) return hex;
  std::size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  // Find the longest prefix shaped like digits [. digits] [e [sign] digits].
  const std::size_t start = i;
  std::size_t mantissaDigits = 0;
  // Decimal magnitude estimate, only needed to tell overflow from underflow.
  long long magnitude = 0;
  bool seenNonZero = false;
  for (; i < text.size() && isDigit(text[i]); ++i, ++mantissaDigits) {
    if (text[i] != '0') seenNonZero = true;
    if (seenNonZero) ++magnitude;
  }
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && isDigit(text[i]); ++i, ++mantissaDigits) {
      if (text[i] != '0') seenNonZero = true;
      if (!seenNonZero) --magnitude;
    }
  }
  if (mantissaDigits == 0) return 0.0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    bool negativeExponent = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) negativeExponent = text[j++] == '-';
    if (j < text.size() && isDigit(text[j])) {
      long long exponent = 0;
      for (; j < text.size() && isDigit(text[j]); ++j) {
        if (exponent < 1000000) exponent = exponent * 10 + (text[j] - '0');
      }
      magnitude += negativeExponent ? -exponent : exponent;
      i = j;
    }
  }

  double value = 0.0;
  auto [end, error] = std::from_chars(text.data() + start, text.data() + i, value,
                                      std::chars_format::general);
  (void)end;
  if (error == std::errc::result_out_of_range) {
    value = !seenNonZero ? 0.0 : magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (error != std::errc()) {
    value = 0.0;
  }
  return negative ? -value : value;
}

int32_t textToInt32(std::string_view text) noexcept {
  if (int32_t hex = 0; hexValue(text, hex)) return hex;
  return static_cast<int32_t>(static_cast<uint32_t>(wrappingDecimal(text)));
}

int64_t textToInt64(std::string_view text) noexcept {
  if (int32_t hex = 0; hexValue(text, hex)) return hex;
  return static_cast<int64_t>(wrappingDecimal(text));
}

int64_t truncateToInt64(double value) noexcept {
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  constexpr double kLimit = 9223372036854775808.0;
  if (!(value >= -kLimit && value < kLimit)) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

}  // namespace wexlar

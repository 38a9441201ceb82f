#pragma once
// ASCII letter case, the same on every system and in every locale: only 'A'-'Z'
// and 'a'-'z' change; every other byte, including the code page's upper half,
// stays as it is. Names, switches, directives and case-insensitive text
// comparison all fold with these.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace wexlar {

constexpr bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

constexpr char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c; }

constexpr char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

constexpr bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  }
  return true;
}

constexpr bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

// Byte-wise order (bytes unsigned) with letters folded to lower case, so '_'
// sorts before letters; negative, zero or positive.
constexpr int compareNoCase(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(lowerAscii(a[i]));
    const auto y = static_cast<unsigned char>(lowerAscii(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

constexpr void upperInPlace(std::span<char> text) {
  for (char& c : text) c = upperAscii(c);
}

inline std::string upperCopy(std::string_view text) {
  std::string out(text);
  upperInPlace(out);
  return out;
}

}  // namespace wexlar

#pragma once
// The value of the decimal digits a field starts with, as date and time texts
// are read: "12ab" is 12, a field with no leading digit is 0. Fields are at
// most a few digits long, so the value cannot overflow.
#include <string_view>

namespace wexlar {

constexpr int leadingDigitsValue(std::string_view field) noexcept {
  int value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace wexlar

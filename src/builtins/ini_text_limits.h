#pragma once
// What the system's INI functions can be given. Each text they take is turned
// into a counted wide text of at most 32,766 characters: a longer section or
// key name, or file name, faults inside them, and a longer value or default
// comes out cut short while the call still reports success. So every text is
// checked here first and a longer one never reaches them. (Whole lines are no
// further limit: a key and a value of 32,766 characters each are written and
// read back intact.)
#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace wexlar {

inline constexpr std::size_t kIniTextLimit = 32766;

inline bool iniTextsFit(std::initializer_list<std::string_view> texts) {
  for (std::string_view text : texts)
    if (text.size() > kIniTextLimit) return false;
  return true;
}

}  // namespace wexlar

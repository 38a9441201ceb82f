#pragma once
// The longest text the system's ANSI functions take where each text becomes
// a counted wide text (INI files, environment variables): 32,766 characters.
// Past it, under Wine, a section, key or variable name or a file name faults
// inside them, an environment value faults or comes out cut, and an INI value
// or default comes out cut short while the call still reports success. So
// every such text is checked here first and a longer one never reaches them.
// (INI lines are no further limit: a key and a value of 32,766 characters
// each are written and read back intact.)
#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace wexlar {

inline constexpr std::size_t kSystemTextLimit = 32766;

inline bool systemTextsFit(std::initializer_list<std::string_view> texts) {
  for (std::string_view text : texts)
    if (text.size() > kSystemTextLimit) return false;
  return true;
}

}  // namespace wexlar

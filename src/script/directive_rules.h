#pragma once
// How a script line opens or closes a comment block, shared by the loader and
// by the packer's include expansion so both read a script the same way.
#include <cstddef>
#include <string_view>

namespace wexlar {

// True when `text` begins with `lowerPrefix`, letters compared without case.
inline bool startsWithNoCase(std::string_view text, std::string_view lowerPrefix) {
  if (text.size() < lowerPrefix.size()) return false;
  for (std::size_t i = 0; i < lowerPrefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    if (c != lowerPrefix[i]) return false;
  }
  return true;
}

inline bool opensCommentBlock(std::string_view line) {
  return startsWithNoCase(line, "#comments-start") || startsWithNoCase(line, "#cs");
}

inline bool closesCommentBlock(std::string_view line) {
  return startsWithNoCase(line, "#comments-end") || startsWithNoCase(line, "#ce");
}

}  // namespace wexlar

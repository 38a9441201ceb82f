#pragma once
// How a script line opens or closes a comment block, shared by the loader and
// by the packer's include expansion so both read a script the same way.
#include <string_view>

#include "platform/ascii.h"

namespace wexlar {

inline bool opensCommentBlock(std::string_view line) {
  return startsWithNoCase(line, "#comments-start") || startsWithNoCase(line, "#cs");
}

inline bool closesCommentBlock(std::string_view line) {
  return startsWithNoCase(line, "#comments-end") || startsWithNoCase(line, "#ce");
}

}  // namespace wexlar

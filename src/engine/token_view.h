#pragma once
// A view of a line's tokens, or of a bracketed part of them read as if it
// ended there: tokens at or after `end` read as EndOfLine. Calls evaluate
// their arguments in place through such a view instead of copying them.
#include <climits>

#include "script/token.h"

namespace wexlar {

struct TokenView {
  const TokenList& list;
  int end = INT32_MAX;
  const Token& operator[](int i) const { return i < end ? list.at(i) : kEnd; }
  static const Token kEnd;
};

}  // namespace wexlar

#pragma once
// The tokens of every script line, scanned the first time the line runs and
// kept for the whole run: lines never change once loaded, so a loop scans its
// lines once, and a list handed out stays valid while other lines are scanned.
#include <memory>
#include <vector>

#include "script/error_reporter.h"
#include "script/token.h"

namespace wexlar {

class ScriptLines;

class LineTokens {
 public:
  explicit LineTokens(const ScriptLines& lines) : lines_(lines) {}

  // The tokens of line `lineIndex` (1-based); nullptr for a line that does
  // not exist, or after a lexer error was reported through `reporter` (a line
  // that fails is scanned, and reported, again when it is reached again).
  const TokenList* get(int lineIndex, ErrorReporter& reporter) {
    const auto slot = static_cast<std::size_t>(lineIndex);
    if (lineIndex > 0 && slot < store_.size() && store_[slot]) return store_[slot].get();
    return scan(lineIndex, reporter);
  }

 private:
  const TokenList* scan(int lineIndex, ErrorReporter& reporter);

  const ScriptLines& lines_;
  std::vector<std::unique_ptr<const TokenList>> store_;
};

}  // namespace wexlar

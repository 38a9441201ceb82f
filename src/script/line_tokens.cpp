/*
 * Scans a line on its first request and stores its tokens by 1-based index; a failed scan stores
 * nothing.
 */
#include "script/line_tokens.h"

#include "script/lexer.h"
#include "script/script_lines.h"

namespace wexlar {

const TokenList* LineTokens::scan(int lineIndex, ErrorReporter& reporter) {
  const std::string* text = lines_.lineText(lineIndex);
  if (!text) return nullptr;
  auto tokens = std::make_unique<TokenList>();
  tokens->reserve(16);
  if (scanLine(*text, *tokens, reporter) != 0) return nullptr;
  const auto slot = static_cast<std::size_t>(lineIndex);
  // Sized to lineCount() + 1 so every 1-based index up to the last line fits.
  if (slot >= store_.size()) store_.resize(static_cast<std::size_t>(lines_.lineCount()) + 1);
  store_[slot] = std::move(tokens);
  return store_[slot].get();
}

}  // namespace wexlar

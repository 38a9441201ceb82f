// Forward scans from an opening statement to its closing line. Lines never
// change once loaded, so each opening line is scanned once and its partner
// lines are remembered; a later run of the same line reuses them, exactly as
// if it had scanned again.
#include "engine/engine.h"

namespace wexlar {

namespace {

bool isBlockIf(const TokenList& tokens) {
  if (!tokens.at(0).isKeyword(Keyword::If) || tokens.size() < 2) return false;
  return tokens.at(static_cast<std::ptrdiff_t>(tokens.size()) - 2).isKeyword(Keyword::Then);
}

}  // namespace

const Engine::BlockLinks& Engine::blockLinks(int openLine) {
  const auto slot = static_cast<size_t>(openLine);
  if (slot >= blockLinks_.size()) blockLinks_.resize(static_cast<size_t>(lines.lineCount()) + 2);
  if (blockLinks_[slot]) return *blockLinks_[slot];

  auto links = std::make_unique<BlockLinks>();
  const TokenList* opening = lineTokens(openLine);
  const Keyword kind = opening ? opening->at(0).keyword() : Keyword::And;
  Keyword closing = Keyword::And;
  switch (kind) {
    case Keyword::If: closing = Keyword::EndIf; break;
    case Keyword::While: closing = Keyword::Wend; break;
    case Keyword::Do: closing = Keyword::Until; break;
    case Keyword::For: closing = Keyword::Next; break;
    case Keyword::Select: closing = Keyword::EndSelect; break;
    default: break;
  }

  int nesting = 0;
  const int count = lines.lineCount();
  for (int line = openLine + 1; line <= count && closing != Keyword::And; ++line) {
    const TokenList* tokens = lineTokens(line);
    if (!tokens) break;
    const Token& first = tokens->at(0);
    if (!first.is(TokenKind::Keyword)) continue;
    const Keyword word = first.keyword();
    if (word == kind && (kind != Keyword::If || isBlockIf(*tokens))) {
      ++nesting;
      continue;
    }
    if (word == closing) {
      if (nesting > 0) {
        --nesting;
        continue;
      }
      links->matchLine = line;
      if (kind == Keyword::If) links->branches.push_back(line);
      break;
    }
    if (nesting == 0) {
      if (kind == Keyword::If && (word == Keyword::Else || word == Keyword::ElseIf))
        links->branches.push_back(line);
      else if (kind == Keyword::Select && word == Keyword::Case)
        links->branches.push_back(line);
    }
  }
  // Without a partner (impossible after the block check) the block reaches
  // past the last line, so jumps to it end the script instead of looping.
  if (links->matchLine == 0 && kind != Keyword::Select) links->matchLine = count + 1;
  blockLinks_[slot] = std::move(links);
  return *blockLinks_[slot];
}

}  // namespace wexlar

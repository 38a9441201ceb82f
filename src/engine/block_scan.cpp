// Forward scans from an opening statement to its closing line. Lines never
// change once loaded, so each opening line is scanned once and its partner
// lines are remembered; a later run of the same line reuses them, exactly as
// if it had scanned again.
#include "engine/engine.h"

namespace wexlar {

namespace {

// What a line's first word is to the blocks.
enum class Word { Other, If, Else, ElseIf, EndIf, While, Wend, Do, Until, For, Next, Select, Switch, Case, EndSelect, EndSwitch };

bool isBlockIf(const TokenList& tokens) {
  if (!tokens.at(0).isKeyword(Keyword::If) || tokens.size() < 2) return false;
  return tokens.at(static_cast<std::ptrdiff_t>(tokens.size()) - 2).isKeyword(Keyword::Then);
}

Word wordOf(const TokenList& tokens, const AddedWords& words) {
  const Token& first = tokens.at(0);
  switch (words.of(first)) {
    case AddedWord::Switch: return Word::Switch;
    case AddedWord::EndSwitch: return Word::EndSwitch;
    default: break;
  }
  if (!first.is(TokenKind::Keyword)) return Word::Other;
  switch (first.keyword()) {
    case Keyword::If: return isBlockIf(tokens) ? Word::If : Word::Other;
    case Keyword::Else: return Word::Else;
    case Keyword::ElseIf: return Word::ElseIf;
    case Keyword::EndIf: return Word::EndIf;
    case Keyword::While: return Word::While;
    case Keyword::Wend: return Word::Wend;
    case Keyword::Do: return Word::Do;
    case Keyword::Until: return Word::Until;
    case Keyword::For: return Word::For;
    case Keyword::Next: return Word::Next;
    case Keyword::Select: return Word::Select;
    case Keyword::Case: return Word::Case;
    case Keyword::EndSelect: return Word::EndSelect;
    default: return Word::Other;
  }
}

Word closingOf(Word opening) {
  switch (opening) {
    case Word::If: return Word::EndIf;
    case Word::While: return Word::Wend;
    case Word::Do: return Word::Until;
    case Word::For: return Word::Next;
    case Word::Select: return Word::EndSelect;
    case Word::Switch: return Word::EndSwitch;
    default: return Word::Other;
  }
}

bool opensCases(Word word) { return word == Word::Select || word == Word::Switch; }
bool closesCases(Word word) { return word == Word::EndSelect || word == Word::EndSwitch; }

}  // namespace

const Engine::BlockLinks& Engine::blockLinks(int openLine) {
  const auto slot = static_cast<size_t>(openLine);
  if (slot >= blockLinks_.size()) blockLinks_.resize(static_cast<size_t>(lines.lineCount()) + 2);
  if (blockLinks_[slot]) return *blockLinks_[slot];

  auto links = std::make_unique<BlockLinks>();
  const TokenList* opening = lineTokens(openLine);
  // A single-line If opens nothing; an opening line is always read as its
  // block's kind here.
  Word kind = opening ? wordOf(*opening, words_) : Word::Other;
  if (opening && kind == Word::Other && opening->at(0).isKeyword(Keyword::If)) kind = Word::If;
  const Word closing = closingOf(kind);
  const bool cases = opensCases(kind);

  // Blocks of the same kind nest; the Cases of a Select or Switch belong to
  // the innermost Select or Switch, whichever kind it is.
  int nesting = 0;
  const int count = lines.lineCount();
  for (int line = openLine + 1; line <= count && closing != Word::Other; ++line) {
    const TokenList* tokens = lineTokens(line);
    if (!tokens) break;
    const Word word = wordOf(*tokens, words_);
    if (cases ? opensCases(word) : word == kind) {
      ++nesting;
      continue;
    }
    if (cases ? closesCases(word) : word == closing) {
      if (nesting > 0) {
        --nesting;
        continue;
      }
      links->matchLine = line;
      if (kind == Word::If) links->branches.push_back(line);
      break;
    }
    if (nesting == 0) {
      if (kind == Word::If && (word == Word::Else || word == Word::ElseIf))
        links->branches.push_back(line);
      else if (cases && word == Word::Case)
        links->branches.push_back(line);
    }
  }
  // Without a partner (impossible after the block check) the block reaches
  // past the last line, so jumps to it end the script instead of looping.
  if (links->matchLine == 0 && !cases) links->matchLine = count + 1;
  blockLinks_[slot] = std::move(links);
  return *blockLinks_[slot];
}

}  // namespace wexlar

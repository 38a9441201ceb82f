#include "script/token.h"

#include <array>
#include <utility>

namespace wexlar {
namespace {

constexpr std::array<const char*, kKeywordCount> kKeywordTexts{
    "AND",    "OR",     "NOT",    "IF",        "THEN",         "ELSE",
    "ELSEIF", "ENDIF",  "WHILE",  "WEND",      "DO",           "UNTIL",
    "FOR",    "NEXT",   "TO",     "STEP",      "EXITLOOP",     "CONTINUELOOP",
    "SELECT", "CASE",   "ENDSELECT", "DIM",    "REDIM",        "LOCAL",
    "GLOBAL", "FUNC",   "ENDFUNC", "RETURN",   "EXIT",         "BYREF"};

}  // namespace

const char* keywordText(int index) {
  return index >= 0 && index < kKeywordCount ? kKeywordTexts[static_cast<std::size_t>(index)]
                                             : nullptr;
}

void TokenList::append(const Token& token) {
  pastEnd_.column = token.column;
  tokens_.push_back(token);
}

void TokenList::append(Token&& token) {
  pastEnd_.column = token.column;
  tokens_.push_back(std::move(token));
}

void TokenList::clear() {
  tokens_.clear();
  pastEnd_.column = 0;
}

}  // namespace wexlar

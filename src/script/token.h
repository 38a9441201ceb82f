#pragma once
// One lexical token of a script line, and the list of them the lexer produces.
#include <cstddef>
#include <cstdint>
#include <string>
#include <span>
#include <vector>


namespace wexlar {

// Token kinds; the numbers are fixed, other layers compare against them.
enum class TokenKind : std::int32_t {
  None = -1,  // a freshly made token
  Keyword = 0,
  Builtin = 1,
  Equal = 2,
  Greater = 3,
  Less = 4,
  NotEqual = 5,
  GreaterEqual = 6,
  LessEqual = 7,
  LeftParen = 8,
  RightParen = 9,
  Plus = 10,
  Minus = 11,
  Divide = 12,
  Multiply = 13,
  Variable = 14,
  EndOfLine = 15,
  FunctionName = 16,
  Comma = 17,
  Concat = 18,
  LeftBracket = 19,
  RightBracket = 20,
  Macro = 21,
  StrictEqual = 22,
  Power = 23,
  StringLiteral = 24,
  Int32Literal = 25,
  Int64Literal = 26,
  DoubleLiteral = 27,
  Member = 28,  // `.Name` right after a variable, `)`, `]` or another member
};

// Keyword indexes, in the order the lexer compares them.
enum class Keyword : std::int32_t {
  And = 0,
  Or = 1,
  Not = 2,
  If = 3,
  Then = 4,
  Else = 5,
  ElseIf = 6,
  EndIf = 7,
  While = 8,
  Wend = 9,
  Do = 10,
  Until = 11,
  For = 12,
  Next = 13,
  To = 14,
  Step = 15,
  ExitLoop = 16,
  ContinueLoop = 17,
  Select = 18,
  Case = 19,
  EndSelect = 20,
  Dim = 21,
  ReDim = 22,
  Local = 23,
  Global = 24,
  Func = 25,
  EndFunc = 26,
  Return = 27,
  Exit = 28,
  ByRef = 29,
};

inline constexpr int kKeywordCount = 30;

// The upper-case spelling of keyword `index` (0..29), nullptr outside.
const char* keywordText(int index);

// A token's value lives in one of three fields, chosen by its kind:
//  - `integer`: the keyword index (Keyword), the built-in row (Builtin), the
//    value of an Int32Literal (sign-extended) or of an Int64Literal;
//  - `real`: the value of a DoubleLiteral;
//  - `text`: the name of a Variable or Macro (without its sigil, as written),
//    of a FunctionName (upper-cased), of a Member (as written, without its
//    `.`), or the contents of a StringLiteral.
// Operators and EndOfLine carry nothing (integer 0).

struct Token {
  TokenKind kind = TokenKind::None;
  std::int32_t column = 0;  // 0-based position of the token's first character
  std::int64_t integer = 0;
  double real = 0.0;
  std::string text;

  bool is(TokenKind k) const { return kind == k; }
  bool isKeyword(Keyword k) const {
    return kind == TokenKind::Keyword && integer == static_cast<std::int64_t>(k);
  }
  Keyword keyword() const { return static_cast<Keyword>(integer); }
  int builtinIndex() const { return static_cast<int>(integer); }
  std::int32_t int32Value() const { return static_cast<std::int32_t>(integer); }
  std::int64_t int64Value() const { return integer; }
  double doubleValue() const { return real; }

  static Token make(TokenKind kind, int column) {
    Token t;
    t.kind = kind;
    t.column = column;
    return t;
  }
};

// The tokens of one line, in order. Reading past either end yields an
// EndOfLine token, so parsers can step beyond the last token freely.
class TokenList {
 public:
  std::size_t size() const { return tokens_.size(); }
  bool empty() const { return tokens_.empty(); }

  // Token `i`; for any `i` outside 0..size()-1 (negative too) an EndOfLine
  // token whose column is that of the list's last token (0 when empty).
  const Token& at(std::ptrdiff_t i) const {
    return static_cast<std::size_t>(i) < tokens_.size() ? tokens_[static_cast<std::size_t>(i)]
                                                        : pastEnd_;
  }
  const Token& operator[](std::ptrdiff_t i) const { return at(i); }

  void append(const Token& token);
  void append(Token&& token);
  void clear();
  void reserve(std::size_t n) { tokens_.reserve(n); }

  std::vector<Token>::const_iterator begin() const { return tokens_.begin(); }
  std::vector<Token>::const_iterator end() const { return tokens_.end(); }

 private:
  std::vector<Token> tokens_;
  Token pastEnd_ = Token::make(TokenKind::EndOfLine, 0);
};

}  // namespace wexlar

/*
 * Splits one script line into a TokenList, each token carrying the 0-based column where it starts.
 * scanLine clears the list and runs a LineScanner, whose loop skips blanks and dispatches on the
 * next character to a reader for members, numbers, names, strings, sigil names or operators. Each
 * reader appends its token and moves the shared position past it. The first error is reported
 * through the ErrorReporter and stops the scan with status 1.
 */
#include "script/lexer.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

#include "platform/ascii.h"
#include "script/builtin_names.h"

namespace wexlar {
namespace {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isNameChar(char c) { return isAsciiLetter(c) || isDigit(c) || c == '_'; }
constexpr bool isHexDigit(char c) {
  return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
constexpr unsigned hexValue(char c) {
  return isDigit(c) ? static_cast<unsigned>(c - '0')
                    : static_cast<unsigned>(lowerAscii(c) - 'a' + 10);
}

// The longest run of name characters starting at `pos`.
std::size_t nameRunEnd(std::string_view text, std::size_t pos) {
  while (pos < text.size() && isNameChar(text[pos])) ++pos;
  return pos;
}

// Reads a decimal floating-point text ('.' is always the decimal point).
double parseDouble(std::string_view digits) {
  // Declared outside the branch because `digits` is re-pointed into it and must stay valid until
  // from_chars has read it; ".5" becomes "0.5".
  std::string padded;
  if (digits.front() == '.') {
    // The parser wants a digit before the point; ".5" and a lone "." are valid here.
    padded.reserve(digits.size() + 1);
    padded.push_back('0');
    padded.append(digits);
    digits = padded;
  }
  double value = 0.0;
  const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The sign after the exponent letter picks the result: "1e-400" gives 0.0, "1e400" gives
  // infinity.
  if (ec == std::errc::result_out_of_range) {
    // Too large overflows to infinity, too small underflows to zero.
    const std::size_t e = digits.find_first_of("eE");
    const bool negativeExponent = e != std::string_view::npos && e + 1 < digits.size() &&
                                  digits[e + 1] == '-';
    return negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
  }
  if (ec != std::errc() || ptr != digits.data() + digits.size()) {
    // Only texts like "0.e5" with no mantissa digits get here: their value is 0.
    return 0.0;
  }
  return value;
}

// Reads an unsigned decimal integer; values beyond 64 bits saturate.
std::int64_t parseInteger(std::string_view digits) {
  std::uint64_t value = 0;
  constexpr std::uint64_t kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  for (char c : digits) {
    const auto d = static_cast<std::uint64_t>(c - '0');
    // Stops before value * 10 + d could pass kMax; e.g. 9223372036854775808 saturates to
    // 9223372036854775807.
    if (value > (kMax - d) / 10) return std::numeric_limits<std::int64_t>::max();
    value = value * 10 + d;
  }
  return static_cast<std::int64_t>(value);
}

class LineScanner {
 public:
  LineScanner(std::string_view text, TokenList& out, ErrorReporter& reporter)
      : text_(text), out_(out), reporter_(reporter) {}

  int run() {
    const std::size_t n = text_.size();
    std::size_t pos = 0;
    for (;;) {
      while (pos < n && (text_[pos] == ' ' || text_[pos] == '\t')) ++pos;
      if (pos >= n) {
        // Each successful scan ends with one EndOfLine, here at column n, one past the last
        // character.
        out_.append(Token::make(TokenKind::EndOfLine, static_cast<int>(n)));
        return 0;
      }
      const char c = text_[pos];
      // Tested before the number branch because a '.' may start either; memberFollows decides by
      // the text around it and the previous token.
      if (c == '.' && memberFollows(pos)) {
        member(pos);
      } else if (isDigit(c) || c == '.') {
        if (number(pos) != 0) return 1;
      } else if (isAsciiLetter(c) || c == '_') {
        identifier(pos);
      } else if (c == '"' || c == '\'') {
        if (stringLiteral(pos) != 0) return 1;
      } else if (c == '$' || c == '@') {
        if (sigilName(pos, c == '$' ? TokenKind::Variable : TokenKind::Macro) != 0) return 1;
      } else if (c == ';') {
        // Everything after ';' is a comment and is not scanned, so an unclosed quote there raises
        // no error.
        out_.append(Token::make(TokenKind::EndOfLine, static_cast<int>(pos)));
        return 0;
      } else {
        const TokenKind kind = operatorKind(pos);
        if (kind == TokenKind::None) {
          // Any character no reader claims, such as '!', stops the line with the error at its
          // column.
          return reporter_.reportError(ScriptError::UnableToParseLine, static_cast<int>(pos));
        }
      }
    }
  }

 private:
  void emit(TokenKind kind, std::size_t column) {
    out_.append(Token::make(kind, static_cast<int>(column)));
  }

  // One- and two-character operators; advances `pos`, or returns None.
  TokenKind operatorKind(std::size_t& pos) {
    const std::size_t column = pos;
    const char c = text_[pos];
    const char next = pos + 1 < text_.size() ? text_[pos + 1] : '\0';
    TokenKind kind = TokenKind::None;
    std::size_t length = 1;
    switch (c) {
      case '&': kind = TokenKind::Concat; break;
      case '(': kind = TokenKind::LeftParen; break;
      case ')': kind = TokenKind::RightParen; break;
      case '*': kind = TokenKind::Multiply; break;
      case '+': kind = TokenKind::Plus; break;
      case ',': kind = TokenKind::Comma; break;
      case '-': kind = TokenKind::Minus; break;
      case '/': kind = TokenKind::Divide; break;
      case '[': kind = TokenKind::LeftBracket; break;
      case ']': kind = TokenKind::RightBracket; break;
      case '^': kind = TokenKind::Power; break;
      case '<':
        if (next == '=') {
          kind = TokenKind::LessEqual, length = 2;
        } else if (next == '>') {
          kind = TokenKind::NotEqual, length = 2;
        } else {
          kind = TokenKind::Less;
        }
        break;
      case '=':
        if (next == '=') {
          kind = TokenKind::StrictEqual, length = 2;
        } else {
          kind = TokenKind::Equal;
        }
        break;
      case '>':
        if (next == '=') {
          kind = TokenKind::GreaterEqual, length = 2;
        } else {
          kind = TokenKind::Greater;
        }
        break;
      // Returns before emit and without moving pos, so run() reports the error at this character.
      default: return TokenKind::None;
    }
    emit(kind, column);
    pos += length;
    return kind;
  }

  // A `.` right against a variable, `)`, `]` or a member, with a name after
  // it, reaches a member of an object; anywhere else it starts a number.
  bool memberFollows(std::size_t pos) const {
    if (pos == 0 || pos + 1 >= text_.size() || out_.empty()) return false;
    const char before = text_[pos - 1];
    const char after = text_[pos + 1];
    // A blank before the dot or a non-name start after it rules out a member: in "$a.b" the dot
    // yields Member "b", while "$a .5" and "$a.5" read .5 as a number.
    if (before == ' ' || before == '\t' || !(isAsciiLetter(after) || after == '_')) return false;
    const TokenKind last = out_.at(static_cast<std::ptrdiff_t>(out_.size()) - 1).kind;
    return last == TokenKind::Variable || last == TokenKind::RightParen || last == TokenKind::RightBracket ||
           last == TokenKind::Member;
  }

  void member(std::size_t& pos) {
    const std::size_t dot = pos;
    // The member's text is the name run after the dot, without the dot; the token's column is the
    // dot's.
    pos = nameRunEnd(text_, dot + 1);
    Token token = Token::make(TokenKind::Member, static_cast<int>(dot));
    token.text.assign(text_.substr(dot + 1, pos - dot - 1));
    out_.append(std::move(token));
  }

  void identifier(std::size_t& pos) {
    const std::size_t start = pos;
    pos = nameRunEnd(text_, pos);
    // Names compare in upper case, so matching ignores case; keywords are tried before builtins,
    // and a name that is neither becomes a FunctionName carrying its upper-case text.
    const std::string upper = upperCopy(text_.substr(start, pos - start));
    Token token = Token::make(TokenKind::FunctionName, static_cast<int>(start));
    for (int k = 0; k < kKeywordCount; ++k) {
      if (upper == keywordText(k)) {
        token.kind = TokenKind::Keyword;
        token.integer = k;
        out_.append(std::move(token));
        return;
      }
    }
    if (const int row = findBuiltin(upper); row >= 0) {
      token.kind = TokenKind::Builtin;
      token.integer = row;
    } else {
      token.text = std::move(upper);
    }
    out_.append(std::move(token));
  }

  int sigilName(std::size_t& pos, TokenKind kind) {
    const std::size_t sigil = pos;
    const std::size_t end = nameRunEnd(text_, sigil + 1);
    // The sigil must be followed by at least one name character, so a lone "$" or "@(" reports at
    // the sigil's column; digits count, so "$1" is accepted.
    if (end == sigil + 1) {
      return reporter_.reportError(ScriptError::BadVariableOrMacro, static_cast<int>(sigil));
    }
    Token token = Token::make(kind, static_cast<int>(sigil));
    token.text.assign(text_.substr(sigil + 1, end - sigil - 1));
    out_.append(std::move(token));
    pos = end;
    return 0;
  }

  int stringLiteral(std::size_t& pos) {
    const std::size_t open = pos;
    // Either quote opens a literal and only the same quote closes it, so the other kind appears
    // inside as plain text.
    const char quote = text_[pos++];
    Token token = Token::make(TokenKind::StringLiteral, static_cast<int>(open));
    const std::size_t n = text_.size();
    for (;;) {
      // Copy the run up to the next quote in one piece.
      const std::size_t q = text_.find(quote, pos);
      if (q == std::string_view::npos) {
        return reporter_.reportError(ScriptError::StringMissingQuote, static_cast<int>(open));
      }
      token.text.append(text_.substr(pos, q - pos));
      // E.g. 'it''s' yields it's: the run "it" is copied, the doubled quote adds one quote, and
      // the scan resumes after both.
      if (q + 1 < n && text_[q + 1] == quote) {
        token.text.push_back(quote);  // a doubled quote stands for one
        pos = q + 2;
      } else {
        pos = q + 1;
        break;
      }
    }
    out_.append(std::move(token));
    return 0;
  }

  int number(std::size_t& pos) {
    const std::size_t start = pos;
    const std::size_t n = text_.size();
    if (text_[pos] == '0' && pos + 1 < n && (text_[pos + 1] == 'x' || text_[pos + 1] == 'X')) {
      std::size_t end = pos + 2;
      while (end < n && isHexDigit(text_[end])) ++end;
      // More than eight hex digits would not fit 32 bits; the error points just past the last
      // digit.
      if (end - (pos + 2) > 8) {
        return reporter_.reportError(ScriptError::UnableToParseLine, static_cast<int>(end));
      }
      std::uint32_t bits = 0;
      for (std::size_t i = pos + 2; i < end; ++i) bits = (bits << 4) | hexValue(text_[i]);
      Token token = Token::make(TokenKind::Int32Literal, static_cast<int>(start));
      // The 32 bits are taken as signed, so 0xFFFFFFFF gives -1 and 0x7FFFFFFF gives 2147483647.
      token.integer = static_cast<std::int32_t>(bits);
      out_.append(std::move(token));
      pos = end;
      return 0;
    }

    // A point is allowed once and only before the exponent, a sign only right after 'e' or 'E',
    // and the exponent letter needs a digit or point before it. A disallowed character ends the
    // number rather than failing it: "1.2.3" reads 1.2, and the next pass reads .3.
    bool pointAllowed = true, exponentAllowed = true, signAllowed = false, digitNeeded = true;
    bool isDouble = false;
    std::size_t end = pos;
    for (; end < n; ++end) {
      const char c = text_[end];
      if (isDigit(c)) {
        digitNeeded = false;
        signAllowed = false;
      } else if (c == '.') {
        if (!pointAllowed) break;
        pointAllowed = false, exponentAllowed = true, signAllowed = false, digitNeeded = false;
        isDouble = true;
      } else if (c == 'e' || c == 'E') {
        if (!exponentAllowed || digitNeeded) break;
        pointAllowed = false, exponentAllowed = false, signAllowed = true, digitNeeded = true;
        isDouble = true;
      } else if (c == '+' || c == '-') {
        if (!signAllowed) break;
        pointAllowed = false, exponentAllowed = false, signAllowed = false, digitNeeded = true;
      } else {
        break;
      }
    }
    // The text stopped where a digit was still needed, as in "1e" or "1e+", so the error points
    // where that digit was expected.
    if (digitNeeded) {
      return reporter_.reportError(ScriptError::UnableToParseLine, static_cast<int>(end));
    }
    const std::string_view digits = text_.substr(start, end - start);
    Token token;
    token.column = static_cast<int>(start);
    if (isDouble) {
      token.kind = TokenKind::DoubleLiteral;
      token.real = parseDouble(digits);
    } else {
      token.integer = parseInteger(digits);
      // Integers that fit int32 stay Int32Literal: 2147483647 is Int32Literal, 2147483648 is
      // Int64Literal.
      token.kind = token.integer <= std::numeric_limits<std::int32_t>::max()
                       ? TokenKind::Int32Literal
                       : TokenKind::Int64Literal;
    }
    out_.append(std::move(token));
    pos = end;
    return 0;
  }

  std::string_view text_;
  TokenList& out_;
  ErrorReporter& reporter_;
};

}  // namespace

int scanLine(std::string_view text, TokenList& out, ErrorReporter& reporter) {
  // A reused list never carries a previous line's tokens; after an error it keeps what was scanned
  // before the failure.
  out.clear();
  return LineScanner(text, out, reporter).run();
}

}  // namespace wexlar

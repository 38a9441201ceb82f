// Writes the script fuzzer's dictionary (libFuzzer's format, one quoted word
// a line) from the language's own tables: keywords, the added statement
// words, built-in names, macros, options, and every operator the lexer reads.
#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include "engine/added_words.h"
#include "engine/builtin_table.h"
#include "engine/options.h"
#include "native_families.h"
#include "script/builtin_names.h"
#include "script/lexer.h"
#include "script/token.h"

namespace {

// Swallows lexer errors, so probing arbitrary character pairs prints nothing.
class SilentReporter : public wexlar::ErrorReporter {
 public:
  int reportError(wexlar::ScriptError, int) override { return 1; }
};

// Token kinds counted as operators; Equal is among them, which lets both "=" and compound forms
// such as an operator followed by "=" qualify.
bool isOperator(wexlar::TokenKind kind) {
  using wexlar::TokenKind;
  switch (kind) {
    case TokenKind::Equal: case TokenKind::Greater: case TokenKind::Less: case TokenKind::NotEqual:
    case TokenKind::GreaterEqual: case TokenKind::LessEqual: case TokenKind::LeftParen:
    case TokenKind::RightParen: case TokenKind::Plus: case TokenKind::Minus: case TokenKind::Divide:
    case TokenKind::Multiply: case TokenKind::Comma: case TokenKind::Concat: case TokenKind::LeftBracket:
    case TokenKind::RightBracket: case TokenKind::StrictEqual: case TokenKind::Power:
      return true;
    default:
      return false;
  }
}

// The punctuation the lexer reads as one operator, or as an operator and
// "=" (the compound assignments).
void addOperators(std::set<std::string>& words) {
  // Tries every printable first character with every printable second character; a second
  // character of ' ' stands for the first character alone, so both one- and two-character
  // spellings are probed.
  SilentReporter reporter;
  wexlar::TokenList tokens;
  for (char first = '!'; first <= '~'; ++first) {
    for (char second = ' '; second <= '~'; ++second) {
      // A ';' would turn the rest of the text into a comment, so pairs containing it are skipped.
      if (first == ';' || second == ';') continue;  // a comment's start
      std::string text(1, first);
      if (second != ' ') text += second;
      if (wexlar::scanLine(text, tokens, reporter) != 0) continue;
      size_t count = tokens.size();  // without the closing EndOfLine
      // The trailing EndOfLine token is dropped from the count, so a bare operator counts as one
      // token.
      if (count > 0 && tokens[static_cast<std::ptrdiff_t>(count) - 1].kind == wexlar::TokenKind::EndOfLine) --count;
      const bool one = count == 1 && isOperator(tokens[0].kind);
      // Kept as compound when the lexer gives an operator other than Equal followed by Equal, as
      // for "+=" read as Plus and Equal; "==" does not qualify this way.
      const bool compound = count == 2 && tokens[1].kind == wexlar::TokenKind::Equal &&
                            tokens[0].kind != wexlar::TokenKind::Equal && isOperator(tokens[0].kind);
      if (one || compound) words.insert(text);
    }
  }
}

// Writes one dictionary line: quote and backslash are escaped with a backslash, other bytes
// outside ' '..'~' become \xHH, so "\r\n" is written as "\x0D\x0A". A char at or above 0x80 is
// negative where char is signed and falls under c < ' '; the unsigned cast prints its true hex
// value.
void quoted(std::FILE* out, std::string_view word) {
  std::fputc('"', out);
  for (const char c : word) {
    if (c == '"' || c == '\\') {
      std::fprintf(out, "\\%c", c);
    } else if (c < ' ' || c > '~') {
      std::fprintf(out, "\\x%02X", static_cast<unsigned char>(c));
    } else {
      std::fputc(c, out);
    }
  }
  std::fputs("\"\n", out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: script_dictionary OUT.dict\n");
    return 2;
  }
  // The native families are bound before any table is read.
  wexlar::registerNativeBuiltins();
  std::set<std::string> words;
  for (int k = 0; k < wexlar::kKeywordCount; ++k) words.insert(wexlar::keywordText(k));
  for (const std::string_view added : {"SWITCH", "ENDSWITCH", "CONTINUECASE", "CONST", "DEFAULT", "IN"}) {
    // An added word goes in only if AddedWords recognises its spelling.
    if (wexlar::AddedWords::spelled(added) != wexlar::AddedWord::None) words.insert(std::string(added));
  }
  for (const wexlar::BuiltinName& row : wexlar::kBuiltinNames) words.insert(row.name);
  // Macros are written as scripts spell them, with a leading '@'.
  for (const wexlar::MacroEntry& macro : wexlar::macroTable()) words.insert("@" + std::string(macro.name));
  for (size_t k = 0; k < wexlar::optionCount(); ++k) words.insert(std::string(wexlar::optionName(k)));
  addOperators(words);
  // Fixed extras, including limits: 1e308 is near the largest double, 2147483648 is one past
  // INT32_MAX, and -9223372036854775808 is INT64_MIN.
  words.insert({"$", "\"", "'", ";", "_", "\r\n", "0x", "1e308", "2147483648", "-9223372036854775808"});

  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) return 1;
  // The set removes duplicates and writes the words in sorted order.
  for (const std::string& word : words) quoted(out, word);
  // A failing close, where buffered writes may be lost, gives exit code 1.
  return std::fclose(out) == 0 ? 0 : 1;
}

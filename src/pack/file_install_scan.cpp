/*
 * Finds calls of fileinstall, in any letter case, in logical lines; string literals are skipped
 * whole and a ';' outside them ends the line. A call whose first argument is a quoted literal is
 * recorded with its text and origin. Other calls record only the origin, in nonLiteral, and words
 * right after $ or @ are ignored.
 */
#include "pack/file_install_scan.h"

#include "platform/ascii.h"

namespace wexlar::pack {

namespace {

bool isNameChar(char c) { return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_'; }

void skipBlanks(std::string_view text, std::size_t& pos) {
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
}

// After the name: '(' then a literal followed by ',' or ')'.
bool literalArgument(std::string_view text, std::size_t pos, std::string& source) {
  skipBlanks(text, pos);
  if (pos >= text.size() || text[pos] != '(') return false;
  ++pos;
  skipBlanks(text, pos);
  if (pos >= text.size() || (text[pos] != '"' && text[pos] != '\'')) return false;
  if (!readStringLiteral(text, pos, source)) return false;
  skipBlanks(text, pos);
  // A literal followed by anything else, such as "a.txt" & $x, is not the whole argument, so the
  // call counts as not literal.
  return pos < text.size() && (text[pos] == ',' || text[pos] == ')');
}

}  // namespace

// text[pos] must be the opening quote, and a doubled quote stands for one, so 'it''s' reads as
// it's. On success pos moves past the closing quote; an unterminated literal returns false and
// leaves pos as it was.
bool readStringLiteral(std::string_view text, std::size_t& pos, std::string& value) {
  const char quote = text[pos];
  value.clear();
  for (std::size_t i = pos + 1; i < text.size(); ++i) {
    if (text[i] != quote) {
      value += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == quote) {
      value += quote;
      ++i;
    } else {
      pos = i + 1;
      return true;
    }
  }
  return false;
}

FileInstallScan findFileInstallCalls(const std::vector<LogicalLine>& lines) {
  FileInstallScan scan;
  std::string literal;
  for (const LogicalLine& line : lines) {
    const std::string_view text = line.text;
    std::size_t pos = 0;
    while (pos < text.size()) {
      const char c = text[pos];
      if (c == ';') break;  // a comment runs to the end of the line
      if (c == '"' || c == '\'') {
        // An unterminated literal ends the scan of this line.
        if (!readStringLiteral(text, pos, literal)) break;
        continue;
      }
      if (!isNameChar(c)) {
        ++pos;
        continue;
      }
      // A word; after $ or @ it is a variable or macro name, not a function.
      const bool sigil = pos > 0 && (text[pos - 1] == '$' || text[pos - 1] == '@');
      const std::size_t start = pos;
      while (pos < text.size() && isNameChar(text[pos])) ++pos;
      // The whole word is consumed first, so only a word equal to fileinstall matches, not one
      // that merely contains it.
      if (sigil || !equalsNoCase(text.substr(start, pos - start), "fileinstall")) continue;
      if (literalArgument(text, pos, literal)) {
        scan.literal.push_back(FileInstallCall{literal, line.origin});
      } else {
        scan.nonLiteral.push_back(line.origin);
      }
    }
  }
  return scan;
}

}  // namespace wexlar::pack

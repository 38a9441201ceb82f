// Searching, replacing, stripping and classifying byte strings.
#include "builtins/string_ops.h"

#include <algorithm>
#include <array>

#include "core/text_search.h"

namespace wexlar {

bool isWhiteSpaceByte(unsigned char c) { return (c >= 9 && c <= 13) || c == 32; }

std::string replaceMatches(std::string_view s, std::string_view find, std::string_view replacement,
                           int maxCount, bool caseSensitive) {
  std::string out;
  // An empty find returns s unchanged; because the search resumes at at + find.size(), an empty
  // find would never move forward.
  if (find.empty()) return std::string(s);
  out.reserve(s.size());
  std::size_t from = 0;
  int made = 0;
  // maxCount <= 0 means no limit. For example, s "aaa", find "a", replacement "b" and maxCount 2
  // give two replacements and then append the tail "a", making "bba".
  while (maxCount <= 0 || made < maxCount) {
    const std::size_t at = findFrom(s, find, from, caseSensitive);
    if (at == kNotFound) break;
    out.append(s.substr(from, at - from));
    out.append(replacement);
    // The search resumes in s after the match, so overlapping matches are skipped: in "aaa", find
    // "aa" matches only at 0.
    from = at + find.size();
    ++made;
  }
  // Appends the text after the last match, or all of s when nothing matched.
  out.append(s.substr(from));
  return out;
}

std::string stripWhiteSpace(std::string_view s, int flags) {
  auto isSpace = [](char c) { return isWhiteSpaceByte(static_cast<unsigned char>(c)); };
  std::string out;
  // Flag 8 overrides 1, 2 and 4: " a b " becomes "ab".
  if (flags & 8) {
    out.reserve(s.size());
    for (char c : s) {
      if (!isSpace(c)) out.push_back(c);
    }
    return out;
  }
  if (flags & 1) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  }
  if (flags & 2) {
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  }
  if (!(flags & 4)) return std::string(s);
  out.reserve(s.size());
  // Starting false means a run of white space at the start still keeps one byte when flag 1 was
  // not set.
  bool previousWasSpace = false;
  for (char c : s) {
    const bool space = isSpace(c);
    // Keeps the first byte of each run, which may be a tab: "a \t b" becomes "a b".
    if (!(space && previousWasSpace)) out.push_back(c);
    previousWasSpace = space;
  }
  return out;
}

bool isFloatText(std::string_view s) {
  // Only one sign is stripped, so "+-1" fails at the '-'.
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
  int digits = 0;
  int points = 0;
  for (char c : s) {
    if (c >= '0' && c <= '9') ++digits;
    else if (c == '.') ++points;
    else return false;
  }
  // "1." and ".5" pass; ".", "", "1.2.3" and exponent forms such as "1e5" fail.
  return points == 1 && digits > 0;
}

bool isIntText(std::string_view s) {
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
  // A lone sign or an empty text is false.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string addCarriageReturns(std::string_view s) {
  std::string out;
  out.reserve(s.size() + static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n')));
  for (char c : s) {
    // An LF already preceded by CR still gets one, so "\r\n" becomes "\r\r\n".
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

std::string removeCarriageReturns(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c != '\r') out.push_back(c);
  }
  return out;
}

namespace {

std::array<bool, 256> delimiterTable(std::string_view delimiters) {
  // Indexed by unsigned byte value and starts all false; repeated delimiter bytes are harmless.
  std::array<bool, 256> isDelimiter{};
  for (char d : delimiters) isDelimiter[static_cast<unsigned char>(d)] = true;
  return isDelimiter;
}

}  // namespace

std::size_t countPieces(std::string_view s, std::string_view delimiters) {
  // With no delimiters each byte is a piece, so an empty s gives 0.
  if (delimiters.empty()) return s.size();
  const auto isDelimiter = delimiterTable(delimiters);
  // Pieces are one more than the delimiter bytes: "" gives 1 empty piece, and "a,,b" with ","
  // gives 3.
  return 1 + static_cast<std::size_t>(std::count_if(
                 s.begin(), s.end(), [&](char c) { return isDelimiter[static_cast<unsigned char>(c)]; }));
}

std::vector<std::string_view> splitOnAnyByte(std::string_view s, std::string_view delimiters) {
  std::vector<std::string_view> pieces;
  if (delimiters.empty()) {
    pieces.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) pieces.push_back(s.substr(i, 1));
    return pieces;
  }
  const auto isDelimiter = delimiterTable(delimiters);
  pieces.reserve(countPieces(s, delimiters));
  std::size_t start = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (isDelimiter[static_cast<unsigned char>(s[i])]) {
      // Empty pieces are kept: "a,,b" gives "a", "", "b". The pieces are views into s, so s must
      // outlive them.
      pieces.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  // The final piece follows the last delimiter, and is empty when s ends with one.
  pieces.push_back(s.substr(start));
  return pieces;
}

}  // namespace wexlar

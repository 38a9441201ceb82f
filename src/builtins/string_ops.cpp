// Searching, replacing, stripping and classifying byte strings.
#include "builtins/string_ops.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace wexlar {

namespace {

inline unsigned char foldAscii(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

bool matchesAt(std::string_view s, std::size_t at, std::string_view sub, bool caseSensitive) {
  if (caseSensitive) return std::memcmp(s.data() + at, sub.data(), sub.size()) == 0;
  for (std::size_t i = 0; i < sub.size(); ++i) {
    if (foldAscii(static_cast<unsigned char>(s[at + i])) != foldAscii(static_cast<unsigned char>(sub[i]))) {
      return false;
    }
  }
  return true;
}

// First match at or after `from`, or npos.
std::size_t findForward(std::string_view s, std::string_view sub, std::size_t from, bool caseSensitive) {
  if (caseSensitive) return s.find(sub, from);
  if (sub.size() > s.size()) return std::string_view::npos;
  const unsigned char first = foldAscii(static_cast<unsigned char>(sub[0]));
  const std::size_t last = s.size() - sub.size();
  for (std::size_t k = from; k <= last; ++k) {
    if (foldAscii(static_cast<unsigned char>(s[k])) == first && matchesAt(s, k, sub, false)) return k;
  }
  return std::string_view::npos;
}

}  // namespace

bool isWhiteSpaceByte(unsigned char c) { return (c >= 9 && c <= 13) || c == 32; }

int findOccurrence(std::string_view s, std::string_view sub, bool caseSensitive, int occurrence) {
  if (occurrence == 0 || s.empty() || sub.size() > s.size()) return 0;
  if (sub.empty()) return occurrence > 0 ? 1 : static_cast<int>(s.size());
  if (occurrence > 0) {
    std::size_t at = 0;
    for (int found = 0;; ++at) {
      at = findForward(s, sub, at, caseSensitive);
      if (at == std::string_view::npos) return 0;
      if (++found == occurrence) return static_cast<int>(at) + 1;
    }
  }
  // From the right: |occurrence|-th start position counting down.
  long long wanted = -static_cast<long long>(occurrence);
  for (std::size_t k = s.size() - sub.size() + 1; k-- > 0;) {
    if (matchesAt(s, k, sub, caseSensitive) && --wanted == 0) return static_cast<int>(k) + 1;
  }
  return 0;
}

std::string replaceMatches(std::string_view s, std::string_view find, std::string_view replacement,
                           int maxCount, bool caseSensitive) {
  std::string out;
  if (find.empty()) return std::string(s);
  out.reserve(s.size());
  std::size_t from = 0;
  int made = 0;
  while (maxCount <= 0 || made < maxCount) {
    const std::size_t at = findForward(s, find, from, caseSensitive);
    if (at == std::string_view::npos) break;
    out.append(s.substr(from, at - from));
    out.append(replacement);
    from = at + find.size();
    ++made;
  }
  out.append(s.substr(from));
  return out;
}

std::string stripWhiteSpace(std::string_view s, int flags) {
  auto isSpace = [](char c) { return isWhiteSpaceByte(static_cast<unsigned char>(c)); };
  std::string out;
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
  bool previousWasSpace = false;
  for (char c : s) {
    const bool space = isSpace(c);
    if (!(space && previousWasSpace)) out.push_back(c);
    previousWasSpace = space;
  }
  return out;
}

bool isFloatText(std::string_view s) {
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
  int digits = 0;
  int points = 0;
  for (char c : s) {
    if (c >= '0' && c <= '9') ++digits;
    else if (c == '.') ++points;
    else return false;
  }
  return points == 1 && digits > 0;
}

bool isIntText(std::string_view s) {
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string addCarriageReturns(std::string_view s) {
  std::string out;
  out.reserve(s.size() + static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n')));
  for (char c : s) {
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
  std::array<bool, 256> isDelimiter{};
  for (char d : delimiters) isDelimiter[static_cast<unsigned char>(d)] = true;
  return isDelimiter;
}

}  // namespace

std::size_t countPieces(std::string_view s, std::string_view delimiters) {
  if (delimiters.empty()) return s.size();
  const auto isDelimiter = delimiterTable(delimiters);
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
      pieces.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  pieces.push_back(s.substr(start));
  return pieces;
}

}  // namespace wexlar

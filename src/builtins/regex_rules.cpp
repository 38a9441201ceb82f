#include "builtins/regex_rules.h"

#include <boost/regex.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace wexlar {

namespace {

using Regex = boost::regex;
using Match = boost::match_results<const char*>;

// Perl's defaults: `^` and `$` at the ends of the text only, `.` not across a
// line feed, until (?m) or (?s) says otherwise.
constexpr Regex::flag_type kSyntax = Regex::perl | Regex::no_mod_m | Regex::no_mod_s;

// Scripts match the same few patterns over and over, often in a loop:
// compiling one costs far more than a match, so the last few stay compiled.
class PatternCache {
 public:
  // The compiled pattern, valid until the next call. Throws boost::regex_error
  // for a bad pattern (which is not kept).
  const Regex& compiled(std::string_view pattern) {
    ++clock_;
    for (Slot& slot : slots_) {
      if (slot.lastUse != 0 && slot.pattern == pattern) {
        slot.lastUse = clock_;
        return slot.regex;
      }
    }
    Regex regex(pattern.data(), pattern.data() + pattern.size(), kSyntax);
    Slot& oldest = *std::min_element(slots_.begin(), slots_.end(),
                                     [](const Slot& a, const Slot& b) { return a.lastUse < b.lastUse; });
    oldest.pattern.assign(pattern);
    oldest.regex.swap(regex);
    oldest.lastUse = clock_;
    return oldest.regex;
  }

 private:
  struct Slot {
    std::string pattern;
    Regex regex;
    std::uint64_t lastUse = 0;  // 0: empty
  };
  std::array<Slot, 16> slots_;
  std::uint64_t clock_ = 0;
};

const Regex& compiledPattern(std::string_view pattern) {
  static PatternCache cache;
  return cache.compiled(pattern);
}

// A failure as @error and @extended.
struct RegexFault {
  std::int32_t error;
  std::int32_t extended;
};

// The first byte of the text; an empty view may have no storage at all.
const char* textStart(std::string_view text) { return text.empty() ? "" : text.data(); }

// Calls work(regex, begin, end) with the compiled pattern and the text's
// bounds, turning whatever either throws into a fault: a pattern the library
// rejects gives its offset, a match it gave up on (too complex, out of
// memory) kRegexTooComplex.
template <class Work>
bool withPattern(std::string_view text, std::string_view pattern, RegexFault& fault, Work work) noexcept {
  try {
    const char* begin = textStart(text);
    work(compiledPattern(pattern), begin, begin + text.size());
    return true;
  } catch (const boost::regex_error& e) {
    const bool gaveUp = e.code() == boost::regex_constants::error_complexity ||
                        e.code() == boost::regex_constants::error_stack;
    const std::ptrdiff_t at = e.position();
    fault = {kRegexBadPattern, gaveUp || at < 0 || at > std::numeric_limits<std::int32_t>::max()
                                   ? kRegexTooComplex
                                   : static_cast<std::int32_t>(at)};
  } catch (...) {
    fault = {kRegexBadPattern, kRegexTooComplex};
  }
  return false;
}

// Calls visit(match) for each match from `start` on, until it returns false.
// As in Perl, after an empty match only a non-empty one may start at the same
// place; failing that the search moves on one byte. `^`, look-behind and `\b`
// see the whole text from `begin`.
template <class Visit>
void forEachMatch(const char* begin, const char* end, const char* start, const Regex& regex, Visit visit) {
  Match match;
  const char* from = start;
  bool afterEmpty = false;
  for (;;) {
    boost::match_flag_type flags = boost::match_default;
    if (from != begin) flags |= boost::match_prev_avail;
    if (afterEmpty) flags |= boost::match_not_null | boost::match_continuous;
    if (!boost::regex_search(from, end, match, regex, flags, begin)) {
      if (!afterEmpty || from == end) return;
      ++from;
      afterEmpty = false;
      continue;
    }
    if (!visit(match)) return;
    from = match[0].second;
    afterEmpty = match[0].first == match[0].second;
  }
}

std::string_view groupText(const Match& match, std::size_t group) {
  if (group >= match.size() || !match[group].matched) return {};
  return {match[group].first, static_cast<std::size_t>(match[group].second - match[group].first)};
}

// Group 0 when the pattern has no group, else groups 1 to n.
void appendGroups(const Match& match, std::vector<std::string_view>& pieces) {
  if (match.size() == 1) {
    pieces.push_back(groupText(match, 0));
    return;
  }
  for (std::size_t group = 1; group < match.size(); ++group) pieces.push_back(groupText(match, group));
}

std::int32_t positionAfter(const Match& match, const char* begin) {
  return static_cast<std::int32_t>(match[0].second - begin) + 1;
}

// One piece of a replacement: literal bytes, or a group (kLiteral for none).
struct ReplacementPart {
  static constexpr std::size_t kLiteral = std::numeric_limits<std::size_t>::max();
  std::string literal;
  std::size_t group = kLiteral;
};

// `\0`-`\9` and `${digits}` name groups, `\\` is one backslash; every other
// byte is itself.
std::vector<ReplacementPart> parseReplacement(std::string_view replacement) {
  std::vector<ReplacementPart> parts(1);
  const auto addGroup = [&parts](std::size_t group) {
    parts.push_back({{}, group});
    parts.emplace_back();
  };
  for (std::size_t i = 0; i < replacement.size(); ++i) {
    const char c = replacement[i];
    const char next = i + 1 < replacement.size() ? replacement[i + 1] : '\0';
    if (c == '\\' && next >= '0' && next <= '9') {
      addGroup(static_cast<std::size_t>(next - '0'));
      ++i;
      continue;
    }
    if (c == '\\' && next == '\\') {
      parts.back().literal += '\\';
      ++i;
      continue;
    }
    if (c == '$' && next == '{') {
      std::size_t close = i + 2;
      std::size_t group = 0;
      while (close < replacement.size() && replacement[close] >= '0' && replacement[close] <= '9') {
        // A number past any group's can only name a group that is not there.
        group = std::min<std::size_t>(group * 10 + static_cast<std::size_t>(replacement[close] - '0'),
                                      ReplacementPart::kLiteral - 1);
        ++close;
      }
      if (close > i + 2 && close < replacement.size() && replacement[close] == '}') {
        addGroup(group);
        i = close;
        continue;
      }
    }
    parts.back().literal += c;
  }
  return parts;
}

void appendReplacement(const std::vector<ReplacementPart>& parts, const Match& match, std::string& out) {
  for (const ReplacementPart& part : parts) {
    if (part.group == ReplacementPart::kLiteral) out += part.literal;
    else out += groupText(match, part.group);
  }
}

}  // namespace

RegexMatchResult regexMatch(std::string_view text, std::string_view pattern, std::int32_t flag,
                            std::int32_t offset) {
  RegexMatchResult result;
  if (flag < 0 || flag > 3) {
    result.error = kRegexBadFlag;
    return result;
  }
  const auto mode = static_cast<RegexMode>(flag);
  const std::size_t skip = offset < 1 ? 0 : static_cast<std::size_t>(offset) - 1;
  RegexFault fault{};
  const bool ran = withPattern(text, pattern, fault, [&](const Regex& regex, const char* begin, const char* end) {
    if (skip > text.size()) return;
    forEachMatch(begin, end, begin + skip, regex, [&](const Match& match) {
      result.matched = true;
      result.extended = positionAfter(match, begin);
      if (mode == RegexMode::FirstMatch) {
        for (std::size_t group = 0; group < match.size(); ++group)
          result.pieces.push_back(groupText(match, group));
      } else if (mode != RegexMode::Test) {
        appendGroups(match, result.pieces);
      }
      return mode == RegexMode::AllGroups;
    });
  });
  if (!ran) {
    result = {};
    result.error = fault.error;
    result.extended = fault.extended;
  } else if (!result.matched && mode != RegexMode::Test) {
    result.error = kRegexNoMatch;
  }
  return result;
}

RegexReplaceResult regexReplace(std::string_view text, std::string_view pattern, std::string_view replacement,
                                std::int32_t maxCount) {
  RegexReplaceResult result;
  RegexFault fault{};
  const bool ran = withPattern(text, pattern, fault, [&](const Regex& regex, const char* begin, const char* end) {
    const std::vector<ReplacementPart> parts = parseReplacement(replacement);
    const char* copied = begin;  // text before this is already in the result
    forEachMatch(begin, end, begin, regex, [&](const Match& match) {
      result.text.append(copied, match[0].first);
      appendReplacement(parts, match, result.text);
      copied = match[0].second;
      ++result.extended;
      return maxCount <= 0 || result.extended < maxCount;
    });
    result.text.append(copied, end);
  });
  if (!ran) {
    result.error = fault.error;
    result.extended = fault.extended;
    result.text.assign(text);
  }
  return result;
}

}  // namespace wexlar

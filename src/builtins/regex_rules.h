#pragma once
// Perl-style regular expressions over byte strings, behind StringRegExp and
// StringRegExpReplace, free of script values. Nothing the library throws
// leaves these functions: a bad pattern or a match that grows too complex
// comes back as a status.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wexlar {

// The @error values of the regular-expression built-ins.
inline constexpr std::int32_t kRegexNoMatch = 1;
inline constexpr std::int32_t kRegexBadPattern = 2;  // also a match given up as too complex
inline constexpr std::int32_t kRegexBadFlag = 3;

// @extended of a match given up as too complex (a bad pattern gives its offset, never negative).
inline constexpr std::int32_t kRegexTooComplex = -1;

// What StringRegExp reports besides its result.
enum class RegexMode : std::int32_t {
  Test = 0,          // does the pattern match?
  FirstGroups = 1,   // the groups of the first match (the whole match when it has none)
  FirstMatch = 2,    // the whole first match, then its groups
  AllGroups = 3,     // the groups of every match, one match after another
};

struct RegexMatchResult {
  std::int32_t error = 0;
  // The 1-based position just after the first match (the last one for
  // AllGroups), 0 without a match; for a bad pattern its offset.
  std::int32_t extended = 0;
  bool matched = false;
  // For modes 1-3: views into the searched text (a group that took no part is empty).
  std::vector<std::string_view> pieces;
};

// Searches `text` from the 1-based byte `offset` (below 1 counts as 1; beyond
// the length + 1 finds nothing). `^`, look-behind and `\b` still see the bytes
// before the offset. A flag outside 0-3 gives kRegexBadFlag; no match gives
// kRegexNoMatch in modes 1-3 and only `matched` false in mode 0.
RegexMatchResult regexMatch(std::string_view text, std::string_view pattern, std::int32_t flag,
                            std::int32_t offset);

struct RegexReplaceResult {
  std::int32_t error = 0;
  // The number of replacements; for a bad pattern its offset.
  std::int32_t extended = 0;
  // The text after replacement; on an error the text unchanged.
  std::string text;
};

// Replaces the matches left to right, at most `maxCount` (all when it is 0 or
// less). In `replacement`, `\0`-`\9` and `${n}` stand for group n (empty when
// there is no such group), `\\` for one backslash; any other backslash or `$`
// is itself. After an empty match only a non-empty one may start at the same
// place; failing that the search moves on one byte.
RegexReplaceResult regexReplace(std::string_view text, std::string_view pattern, std::string_view replacement,
                                std::int32_t maxCount);

}  // namespace wexlar

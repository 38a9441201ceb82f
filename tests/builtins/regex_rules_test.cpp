// Regular-expression matching and replacement over byte strings: the modes,
// offsets, the position after a match, Perl's syntax, back-references in
// replacements, empty matches, bad patterns and patterns that blow up.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "builtins/regex_rules.h"

namespace wexlar {
namespace {

// Builds the trace text as "text ~ pattern", for example "abc ~ b".
std::string label(const char* text, const char* pattern) { return std::string(text) + " ~ " + pattern; }

// One regexMatch call and what it should give: flag is the mode, offset the 1-based start, and
// extended the 1-based position just after the (last) match, or 0 when nothing matched.
struct MatchCase {
  const char* text;
  const char* pattern;
  std::int32_t flag;
  std::int32_t offset;
  std::int32_t error;
  std::int32_t extended;
  bool matched;
  std::vector<std::string> pieces;
};

// Checks all four outputs of each case; pieces are copied into a std::vector<std::string> so they
// compare with the expected list.
void expectMatches(const std::vector<MatchCase>& cases) {
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(label(c.text, c.pattern) + " flag " + std::to_string(c.flag) + " offset " +
                 std::to_string(c.offset));
    // Tracing "abc" ~ "b": the match covers byte 2, so extended is 3.
    const RegexMatchResult r = regexMatch(c.text, c.pattern, c.flag, c.offset);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.extended, c.extended);
    EXPECT_EQ(r.matched, c.matched);
    EXPECT_EQ(std::vector<std::string>(r.pieces.begin(), r.pieces.end()), c.pieces);
  }
}

// Mode 0 reports only whether the pattern matched, and a miss is not an error there. Mode 1 gives
// the groups, or the whole match when there are none. Mode 2 gives the whole match followed by its
// groups. Mode 3 gives every match's groups in turn. Flags outside 0 to 3 give kRegexBadFlag.
TEST(RegexRules, ModesGiveTheTestTheGroupsOrEveryMatch) {
  expectMatches({
      {"abc", "b", 0, 1, 0, 3, true, {}},
      {"abc", "x", 0, 1, 0, 0, false, {}},
      {"key=value", "(\\w+)=(\\w+)", 1, 1, 0, 10, true, {"key", "value"}},
      {"key=value", "\\w+", 1, 1, 0, 4, true, {"key"}},
      {"key=value", "(\\w+)=(\\w+)", 2, 1, 0, 10, true, {"key=value", "key", "value"}},
      {"key=value", "\\w+", 2, 1, 0, 4, true, {"key"}},
      {"a1b22c333", "([a-z])(\\d+)", 3, 1, 0, 10, true, {"a", "1", "b", "22", "c", "333"}},
      {"a1b22 ", "\\d+", 3, 1, 0, 6, true, {"1", "22"}},
      // A group that took no part is empty.
      {"ac", "a(b)?c", 1, 1, 0, 3, true, {""}},
      {"b", "(a)|(b)", 2, 1, 0, 2, true, {"b", "", "b"}},
      {"x", "(a)|(b)", 1, 1, kRegexNoMatch, 0, false, {}},
      {"x", "a", 2, 1, kRegexNoMatch, 0, false, {}},
      {"x", "a", 3, 1, kRegexNoMatch, 0, false, {}},
      {"abc", "b", 4, 1, kRegexBadFlag, 0, false, {}},
      {"abc", "b", -1, 1, kRegexBadFlag, 0, false, {}},
  });
}

// Offsets below 1 act as 1, and one past the end still lets "$" match there. "^" and "\b" still
// see the bytes before the offset, so "^b" from 2 fails.
TEST(RegexRules, OffsetStartsTheSearchButTheBytesBeforeItStillCount) {
  expectMatches({
      {"abcb", "b", 0, 3, 0, 5, true, {}},
      {"a1b22c333", "\\d+", 3, 3, 0, 10, true, {"22", "333"}},
      {"a1b22c333", "\\d+", 1, 5, 0, 6, true, {"2"}},
      {"abc", "a", 0, 0, 0, 2, true, {}},
      {"abc", "a", 0, -7, 0, 2, true, {}},
      {"abc", "b", 0, 5, 0, 0, false, {}},
      {"abc", "$", 0, 4, 0, 4, true, {}},
      {"abc", "^b", 0, 2, 0, 0, false, {}},
      {"abc", "(?<=a)b", 0, 2, 0, 3, true, {}},
      {"ab", "\\bb", 0, 2, 0, 0, false, {}},
      {"a b", "\\bb", 0, 2, 0, 4, true, {}},
  });
}

// Named groups land in pieces like plain ones. Inline (?i), (?m) and (?s) switch case, line and
// dot rules. Matching is by bytes.
TEST(RegexRules, PerlSyntax) {
  expectMatches({
      {"2024-05-06", "(?<year>\\d+)-(?<month>\\d+)", 1, 1, 0, 8, true, {"2024", "05"}},
      {"abab", "(?<pair>ab)\\k<pair>", 0, 1, 0, 5, true, {}},
      {"HeLLo", "hello", 0, 1, 0, 0, false, {}},
      {"HeLLo", "(?i)hello", 0, 1, 0, 6, true, {}},
      {"a\nb", "^b", 0, 1, 0, 0, false, {}},
      {"a\nb", "(?m)^b", 0, 1, 0, 4, true, {}},
      {"a\nb", "a$", 0, 1, 0, 0, false, {}},
      {"a\nb", "(?m)a$", 0, 1, 0, 2, true, {}},
      {"a\nb", "a.b", 0, 1, 0, 0, false, {}},
      {"a\nb", "(?s)a.b", 0, 1, 0, 4, true, {}},
      {"<a><b>", "<.+?>", 1, 1, 0, 4, true, {"<a>"}},
      {"<a><b>", "<.+>", 1, 1, 0, 7, true, {"<a><b>"}},
      {"100EUR 200USD", "\\d+(?=USD)", 1, 1, 0, 11, true, {"200"}},
      {"100EUR 200USD", "\\d+(?!\\d|USD)", 1, 1, 0, 4, true, {"100"}},
      {"EUR100 USD200", "(?<=USD)\\d+", 1, 1, 0, 14, true, {"200"}},
      {"EUR100 USD200", "(?<!EUR)(?<!\\d)\\d+", 1, 1, 0, 14, true, {"200"}},
      // Bytes, not characters: the Latin-1 e-acute is one byte of its own.
      {"caf\xE9!", "[\x80-\xFF]", 1, 1, 0, 5, true, {"\xE9"}},
  });
}

// After an empty match the search moves one byte on. An empty match may follow a real one at the
// same place: "b*" on "abc" gives "", "b", "" at 3 and "" at the end, so extended is 4.
TEST(RegexRules, EmptyMatchesMoveOn) {
  expectMatches({
      {"abc", "x*", 3, 1, 0, 4, true, {"", "", "", ""}},
      {"abc", "b*", 3, 1, 0, 4, true, {"", "b", "", ""}},
      {"", "x*", 3, 1, 0, 1, true, {""}},
  });
}

// For a bad pattern, extended holds the 0-based pattern offset where the library stops: "(b" fails
// at 2, its end, and "*a" fails at 0.
TEST(RegexRules, BadPatternsGiveTheirOffset) {
  struct Case {
    const char* pattern;
    std::int32_t offset;
  };
  // Where the library places each fault: the ends of an unclosed group and
  // class, a stray parenthesis, a bad bound, a leading repeat, a trailing
  // escape, a variable-width look-behind, a missing named group.
  const Case cases[] = {{"(b", 2}, {"[a", 2},   {"a)", 1},       {"a{2,1}", 4},
                        {"*a", 0}, {"ab\\", 3}, {"(?<=a+)b", 0}, {"\\k<zz>", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    // Every mode, and regexReplace below, must report the same fault; the replacement leaves the
    // text unchanged.
    for (std::int32_t flag = 0; flag <= 3; ++flag) {
      const RegexMatchResult r = regexMatch("ab", c.pattern, flag, 1);
      EXPECT_EQ(r.error, kRegexBadPattern);
      EXPECT_EQ(r.extended, c.offset);
      EXPECT_FALSE(r.matched);
      EXPECT_TRUE(r.pieces.empty());
    }
    const RegexReplaceResult replaced = regexReplace("ab", c.pattern, "x", 0);
    EXPECT_EQ(replaced.error, kRegexBadPattern);
    EXPECT_EQ(replaced.extended, c.offset);
    EXPECT_EQ(replaced.text, "ab");
  }
}

// Thirty a's followed by a b make "(a+)+$" backtrack exponentially. The engine gives up with
// kRegexBadPattern and kRegexTooComplex rather than running on, and returns no pieces and the text
// unchanged.
TEST(RegexRules, CatastrophicBacktrackingEndsInAnError) {
  const std::string text = std::string(30, 'a') + "b";
  for (std::int32_t flag = 0; flag <= 3; ++flag) {
    const RegexMatchResult r = regexMatch(text, "(a+)+$", flag, 1);
    EXPECT_EQ(r.error, kRegexBadPattern) << flag;
    EXPECT_EQ(r.extended, kRegexTooComplex) << flag;
    EXPECT_TRUE(r.pieces.empty()) << flag;
  }
  const RegexReplaceResult replaced = regexReplace(text, "(a+)+$", "x", 0);
  EXPECT_EQ(replaced.error, kRegexBadPattern);
  EXPECT_EQ(replaced.extended, kRegexTooComplex);
  EXPECT_EQ(replaced.text, text);
}

// Counts of 0 or below replace every match. The result's extended is the number made, and inserted
// text is not searched again: "aaa" becomes "aaaaaa".
TEST(RegexRules, ReplacementsWithBackReferencesAndCount) {
  struct Case {
    const char* text;
    const char* pattern;
    const char* replacement;
    std::int32_t count;
    const char* expected;
    std::int32_t replacements;
  };
  // A backslash takes one digit, so "\10" is group 1 then "0", while "${10}" and "${010}" are both
  // group 10. Absent or overflowing group numbers insert nothing. "\\" is a backslash, and
  // malformed "$" or "\n" forms stay as written.
  const Case cases[] = {
      {"a1b2c3", "\\d", "#", 0, "a#b#c#", 3},
      {"a1b2c3", "\\d", "#", 2, "a#b#c3", 2},
      {"a1b2c3", "\\d", "#", -1, "a#b#c#", 3},
      {"abc", "\\d", "#", 0, "abc", 0},
      {"abc", "b", "[\\0]", 0, "a[b]c", 1},
      {"John Smith", "(\\w+) (\\w+)", "\\2, \\1", 0, "Smith, John", 1},
      {"ab", "(a)", "<\\9>", 0, "<>b", 1},
      {"abcdefghij", "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", "${10}${1}|\\10|${010}", 0, "ja|a0|j", 1},
      {"ab", "(a)", "${99999999999999999999}|${2}", 0, "|b", 1},
      {"ab", "b", "\\\\", 0, "a\\", 1},
      {"ab", "b", "\\\\1", 0, "a\\1", 1},
      {"ab", "b", "$1 ${x} ${} ${1 $", 0, "a$1 ${x} ${} ${1 $", 1},
      {"ab", "b", "\\n\\", 0, "a\\n\\", 1},
      {"aAa", "(?i)a", "x", 0, "xxx", 3},
      {"aaa", "a", "aa", 0, "aaaaaa", 3},
      {"abc", "x*", "-", 0, "-a-b-c-", 4},
      {"abc", "b*", "-", 0, "-a--c-", 4},
      {"abc", "x*", "-", 2, "-a-bc", 2},
      {"", "x*", "-", 0, "-", 1},
      {"a\nb\n", "(?m)^", "> ", 0, "> a\n> b\n> ", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(label(c.text, c.pattern) + " -> " + c.replacement);
    const RegexReplaceResult r = regexReplace(c.text, c.pattern, c.replacement, c.count);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.text, c.expected);
    EXPECT_EQ(r.extended, c.replacements);
  }
}

TEST(RegexRules, ManyPatternsInTurnStayCorrect) {
  // More patterns than are kept compiled, twice over: each answer is its own pattern's.
  for (int round = 0; round < 2; ++round) {
    // The text is "y" plus 20 x's. For n = 0 the empty match at the end still gives extended 22,
    // and n above 20 finds nothing.
    for (int n = 0; n < 40; ++n) {
      const std::string text = "y" + std::string(20, 'x');
      const std::string pattern = "x{" + std::to_string(n) + "}$";
      const RegexMatchResult r = regexMatch(text, pattern, 2, 1);
      if (n > 20) {
        EXPECT_EQ(r.error, kRegexNoMatch) << pattern;
        continue;
      }
      ASSERT_EQ(r.error, 0) << pattern;
      ASSERT_EQ(r.pieces.size(), 1u) << pattern;
      EXPECT_EQ(r.pieces[0], std::string(static_cast<std::size_t>(n), 'x')) << pattern;
      // Every match ends at byte 21, so the position after it is 22.
      EXPECT_EQ(r.extended, 22) << pattern;
    }
  }
}

}  // namespace
}  // namespace wexlar

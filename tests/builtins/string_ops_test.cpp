// Replacing, stripping, classifying and splitting byte strings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builtins/string_ops.h"

namespace wexlar {
namespace {

// A count of 0 replaces every match, while a count of 1 replaces only the first. Replacement text
// is never searched again: "aaa" with "a"→"aa" gives "aaaaaa". Matches do not overlap: "aaaa" with
// "aa" gives "bb". An empty find string returns the input unchanged.
TEST(StringOps, ReplaceMatchesLeftToRightWithoutRescanning) {
  struct Case {
    const char* s;
    const char* find;
    const char* replacement;
    int count;
    bool caseSensitive;
    const char* expected;
  };
  const Case cases[] = {
      {"aAa", "a", "x", 0, false, "xxx"},  {"aAa", "a", "x", 0, true, "xAx"},
      {"aAa", "a", "x", 1, false, "xAa"},  {"aAa", "a", "x", -3, false, "xxx"},
      {"aaa", "a", "aa", 0, false, "aaaaaa"}, {"abab", "ab", "", 0, false, ""},
      {"aaaa", "aa", "b", 0, false, "bb"},  {"abc", "x", "y", 0, false, "abc"},
      {"", "a", "b", 0, false, ""},          {"abc", "", "y", 0, false, "abc"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(replaceMatches(c.s, c.find, c.replacement, c.count, c.caseSensitive), c.expected) << c.s;
  }
}

// Flag 1 strips leading space and flag 2 trailing space, with 3 doing both. Flag 4 shrinks each
// inner run to its first byte, so "a\t \tb" becomes "a\tb". Flag 8 removes all white space. Flag
// 16 alone changes nothing, and the cases treat \t \n \v \f \r as white space.
TEST(StringOps, StripWhiteSpaceByFlags) {
  struct Case {
    const char* s;
    int flags;
    const char* expected;
  };
  const Case cases[] = {
      {"  a  b  ", 1, "a  b  "}, {"  a  b  ", 2, "  a  b"}, {"  a  b  ", 3, "a  b"},
      {"  a  b  ", 7, "a b"},    {"  a  b  ", 8, "ab"},     {"  a  b  ", 15, "ab"},
      {"\t\n\v\f\r a", 1, "a"},  {"a\t \tb", 4, "a\tb"},    {"", 7, ""},
      {"   ", 3, ""},             {"a b", 16, "a b"},
  };
  for (const auto& c : cases) EXPECT_EQ(stripWhiteSpace(c.s, c.flags), c.expected) << c.flags;
}

// A float text needs a dot and at least one digit, allowing one leading sign. An int text is
// digits with at most one sign. Exponents, surrounding spaces and repeated signs fail both tests,
// and "5.0" is a float but not an int.
TEST(StringOps, ClassifiesFloatAndIntTexts) {
  struct Case {
    const char* s;
    bool isFloat, isInt;
  };
  const Case cases[] = {
      {"1.", true, false},   {".5", true, false},    {"-1.5", true, false}, {"+.5", true, false},
      {"", false, false},    {".", false, false},    {"+.", false, false},  {"-.", false, false},
      {"1", false, true},    {"1.2.3", false, false}, {"1e5", false, false}, {"1.5 ", false, false},
      {"+5", false, true},   {"-12", false, true},   {"007", false, true},  {"5.0", true, false},
      {" 5", false, false},  {"+", false, false},    {"-", false, false},   {"--5", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isFloatText(c.s), c.isFloat) << '"' << c.s << '"';
    EXPECT_EQ(isIntText(c.s), c.isInt) << '"' << c.s << '"';
  }
}

// addCarriageReturns puts \r before every \n, even one that already has a \r in front of it.
// removeCarriageReturns drops every \r wherever it appears.
TEST(StringOps, CarriageReturnsAndSplitting) {
  EXPECT_EQ(addCarriageReturns("a\nb\r\n"), "a\r\nb\r\r\n");
  EXPECT_EQ(removeCarriageReturns("\ra\r\nb\r"), "a\nb");
  struct Case {
    const char* s;
    const char* delimiters;
    std::vector<std::string_view> pieces;
  };
  // Any byte of the delimiter set splits the text, and adjacent delimiters give empty pieces. An
  // empty delimiter set splits into single bytes. An empty text gives one empty piece, unless the
  // delimiter set is also empty, which gives no pieces.
  const std::vector<Case> cases = {
      {"a;b,c", ";,", {"a", "b", "c"}}, {"a,,b", ",", {"a", "", "b"}}, {",a,", ",", {"", "a", ""}},
      {"abc", ",", {"abc"}},            {"", ",", {""}},                 {"ab", "", {"a", "b"}},
      {"", "", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(splitOnAnyByte(c.s, c.delimiters), c.pieces) << c.s;
    // countPieces must agree with the number of pieces splitOnAnyByte returns, for every case.
    EXPECT_EQ(countPieces(c.s, c.delimiters), c.pieces.size()) << c.s;
  }
}

}  // namespace
}  // namespace wexlar

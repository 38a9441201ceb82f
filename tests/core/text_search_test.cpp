// The one substring search: occurrences from either end, overlapping matches,
// the ASCII case fold, empty needles and texts, and the forward search.
#include <gtest/gtest.h>

#include <string>

#include "core/text_search.h"

namespace wexlar {
namespace {

// Marks an expected miss in the tables below.
constexpr std::size_t N = kNotFound;

// Each row holds the text, the needle, whether case matters, the wanted match, and the expected
// zero-based index or N. A positive match counts from the start, a negative one from the end, and
// 0 never matches.
struct OccurrenceCase {
  const char* text;
  const char* needle;
  bool caseSensitive;
  int occurrence;
  std::size_t at;
};

// In "a.b.c" the dots sit at 1 and 3, so occurrence -1 gives 3, -2 gives 1 and -3 misses.
// Overlapping matches count, so "aa" occurs at 0 and 1 in "aaa". A needle longer than the text
// misses, and so does INT32_MIN as the occurrence.
TEST(TextSearch, FindsTheOccurrenceFromEitherEnd) {
  const OccurrenceCase cases[] = {
      {"Hello", "L", false, 1, 2},
      {"Hello", "L", true, 1, N},
      {"Hello", "l", true, 2, 3},
      {"aaa", "aa", false, 2, 1},  // overlapping matches count
      {"aaa", "aa", false, 3, N},
      {"a.b.c", ".", false, -1, 3},
      {"a.b.c", ".", false, -2, 1},
      {"a.b.c", ".", false, -3, N},
      {"abcABC", "abc", false, -1, 3},
      {"abcABC", "abc", true, -1, 0},
      {"xABxab", "ab", false, -1, 4},
      {"xABxab", "AB", true, -1, 1},
      {"abcabc", "abc", true, 2, 3},
      {"abc", "abc", false, -1, 0},
      {"ab", "abcd", false, -1, N},
      {"ab", "abcd", false, 1, N},
      {"abc", "b", false, 0, N},
      {"", "a", false, 1, N},
      {"x", "y", false, -2147483647 - 1, N},
      {"\xC4\xE4", "\xE4", false, 1, 1},  // only ASCII letters fold
      {"[_]", "_", false, 1, 1},          // '_' is no letter: never folded to or from
  };
  for (const auto& c : cases) {
    EXPECT_EQ(findOccurrence(c.text, c.needle, c.caseSensitive, c.occurrence), c.at)
        << c.text << " / " << c.needle << " #" << c.occurrence;
  }
}

// An empty needle matches once, at the first position scanned. That is index 0 going forward and
// the text length going backward ("abc" gives 3), and it matches nowhere in an empty text.
TEST(TextSearch, EmptyNeedleMatchesOnlyAtTheFirstPositionScanned) {
  const OccurrenceCase cases[] = {
      {"abc", "", false, 1, 0},  {"abc", "", false, 2, N}, {"abc", "", false, -1, 3},
      {"abc", "", true, -1, 3},  {"abc", "", false, -2, N}, {"", "", false, 1, N},
      {"", "", false, -1, N},    {"a", "", false, -1, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(findOccurrence(c.text, c.needle, c.caseSensitive, c.occurrence), c.at)
        << '"' << c.text << "\" #" << c.occurrence;
  }
}

// The start is a zero-based index, and a start past the end, such as 9 in a four-byte text, gives
// N.
TEST(TextSearch, FindFromStartsAtThePosition) {
  EXPECT_EQ(findFrom("abAB", "ab", 0, false), 0u);
  EXPECT_EQ(findFrom("abAB", "ab", 1, false), 2u);
  EXPECT_EQ(findFrom("abAB", "ab", 1, true), N);
  EXPECT_EQ(findFrom("abAB", "AB", 0, true), 2u);
  EXPECT_EQ(findFrom("abAB", "ab", 9, false), N);
  EXPECT_EQ(findFrom("ab", "abc", 0, false), N);
}

// Maps a zero-based index to a one-based script position, with N becoming 0.
TEST(TextSearch, ScriptPositionsAreOneBased) {
  EXPECT_EQ(oneBasedPosition(0), 1);
  EXPECT_EQ(oneBasedPosition(3), 4);
  EXPECT_EQ(oneBasedPosition(N), 0);
}

}  // namespace
}  // namespace wexlar

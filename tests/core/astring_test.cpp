// AString capacity rules, editing and searching.
#include <gtest/gtest.h>

#include <string>

#include "core/astring.h"

namespace wexlar {
namespace {

// A new string's capacity is the smallest multiple of 8 above its length, leaving room for the
// NUL: 7 → 8, 8 → 16, 16 → 24, 100 → 104. Appending that does not fit grows to (2 × new length +
// 8) & ~7. Assigning that does not fit grows to (length + 8) & ~7, and clear returns to 8.
TEST(AString, CapacityRules) {
  AString empty;
  EXPECT_EQ(empty.capacity(), 8u);
  EXPECT_STREQ(empty.c_str(), "");

  const struct {
    std::string text;
    std::size_t capacity;
  } made[] = {{"", 8}, {"abc", 8}, {"abcdefg", 8}, {"abcdefgh", 16}, {std::string(15, 'x'), 16},
              {std::string(16, 'x'), 24}, {std::string(100, 'x'), 104}};
  for (const auto& c : made) {
    AString s(c.text);
    EXPECT_EQ(s.capacity(), c.capacity) << c.text.size();
    EXPECT_EQ(s.view(), c.text);
  }

  AString s("abcdefg");  // 7 bytes, capacity 8: full
  s.append("h");          // length 8 does not fit: (2*8 + 8) & ~7
  EXPECT_EQ(s.capacity(), 24u);
  s.append("ijklmnop");  // 16 + 1 fits in 24
  EXPECT_EQ(s.capacity(), 24u);
  s.append("qrstuvwxyz");  // 26: (52 + 8) & ~7
  EXPECT_EQ(s.capacity(), 56u);
  EXPECT_EQ(s.view(), "abcdefghijklmnopqrstuvwxyz");

  s.assign("short");  // fits: the buffer stays
  EXPECT_EQ(s.capacity(), 56u);
  s.assign(std::string(60, 'y'));  // does not fit: (60 + 8) & ~7
  EXPECT_EQ(s.capacity(), 64u);
  s.assign('z');
  EXPECT_EQ(s.view(), "z");
  EXPECT_GE(s.capacity(), 8u);
  s.clear();
  EXPECT_EQ(s.capacity(), 8u);
  EXPECT_TRUE(s.empty());
}

TEST(AString, SelfReferencingEditsAreSafe) {
  AString s("abc");
  // Appending the string's own view must work even when the buffer is reallocated during the
  // append.
  s.append(s.view());
  EXPECT_EQ(s.view(), "abcabc");
  s.append(s.view());  // forces a reallocation while reading the old buffer
  EXPECT_EQ(s.view(), "abcabcabcabc");
  s.assign(s.view().substr(3, 3));
  EXPECT_EQ(s.view(), "abc");
}

TEST(AString, Editing) {
  AString s("Hello, world");
  EXPECT_EQ(s.at(0), 'H');
  EXPECT_EQ(s[11], 'd');
  // Reading at the length or past it gives '\0' instead of failing.
  EXPECT_EQ(s.at(12), '\0');
  EXPECT_EQ(s.at(1000), '\0');

  // erase clamps a count that runs past the end and ignores a start past the end. truncate to more
  // than the length changes nothing, and insert past the end appends.
  s.erase(5, 2);
  EXPECT_EQ(s.view(), "Helloworld");
  s.erase(8, 100);
  EXPECT_EQ(s.view(), "Hellowor");
  s.erase(50, 1);
  EXPECT_EQ(s.view(), "Hellowor");
  s.truncate(5);
  EXPECT_EQ(s.view(), "Hello");
  s.truncate(50);
  EXPECT_EQ(s.view(), "Hello");
  s.insert(0, ">");
  s.insert(3, "-");
  s.insert(99, "<");
  EXPECT_EQ(s.view(), ">He-llo<");
  s.setAt(1, 'h');
  EXPECT_EQ(s.view(), ">he-llo<");
  // Writing '\0' at index 3 shortens the string to ">he".
  s.setAt(3, '\0');
  EXPECT_EQ(s.view(), ">he");

  s.assignSubstring("abcdef", 2, 3);
  EXPECT_EQ(s.view(), "cde");
  s.assignSubstring("abcdef", 4);
  EXPECT_EQ(s.view(), "ef");
  // A start past the end gives an empty string; leaving out the count takes the rest.
  s.assignSubstring("abcdef", 10, 2);
  EXPECT_EQ(s.view(), "");
}

TEST(AString, BufferFilledFromOutside) {
  AString s;
  s.reserve(64);
  EXPECT_GE(s.capacity(), 64u);
  std::snprintf(s.data(), s.capacity(), "%s", "written");
  // setLength scans only up to the first NUL, so asking for 63 leaves the length at 7 ("written").
  // Setting 3 cuts it and writes a NUL at index 3.
  s.setLength(63);  // stops at the first NUL
  EXPECT_EQ(s.view(), "written");
  s.setLength(3);
  EXPECT_EQ(s.view(), "wri");
  EXPECT_EQ(s.c_str()[3], '\0');
}

TEST(AString, CharacterSets) {
  const AString s("  key = value  ");
  // In "  key = value  " the '=' is at 6. Searching 'e' from 4 skips "key"'s e at 3 and finds
  // value's final e at 12, and the last non-space is that same 12.
  EXPECT_EQ(s.findFirstOf("=:"), 6u);
  EXPECT_EQ(s.findFirstOf("e", 4), 12u);
  EXPECT_EQ(s.findFirstOf("#"), AString::npos);
  EXPECT_EQ(s.findLastNotOf(" "), 12u);
  EXPECT_EQ(AString("   ").findLastNotOf(" "), AString::npos);
  EXPECT_EQ(AString("").findFirstOf("a"), AString::npos);
}

// Positive occurrences count from the left and negative ones from the right, and overlapping
// matches count. Occurrence 0 and the smallest int give npos. An empty needle matches at 0 in a
// non-empty text and nowhere in an empty one.
TEST(AString, SearchByOccurrence) {
  const struct {
    const char* haystack;
    const char* needle;
    bool caseSensitive;
    int occurrence;
    std::size_t index;
  } cases[] = {
      {"Hello", "L", false, 1, 2},
      {"Hello", "L", true, 1, AString::npos},
      {"Hello", "l", false, 2, 3},
      {"aaa", "aa", false, 2, 1},  // overlapping matches count
      {"aaa", "aa", false, 3, AString::npos},
      {"a.b.c", ".", false, -1, 3},
      {"a.b.c", ".", false, -2, 1},
      {"a.b.c", ".", false, -3, AString::npos},
      {"abcABC", "abc", false, -1, 3},
      {"abcABC", "abc", true, -1, 0},
      {"ab", "abcd", false, -1, AString::npos},
      {"ab", "abcd", false, 1, AString::npos},
      {"abc", "b", false, 0, AString::npos},
      {"abc", "", false, 1, 0},
      {"", "", false, 1, AString::npos},
      {"abc", "abc", false, 1, 0},
      {"x", "y", false, -2147483647 - 1, AString::npos},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.haystack) + " / " + c.needle + " #" + std::to_string(c.occurrence));
    EXPECT_EQ(AString(c.haystack).find(c.needle, c.caseSensitive, c.occurrence), c.index);
  }
}

TEST(AString, CopyAndMove) {
  AString a("payload");
  AString b = a;
  b.append("!");
  EXPECT_EQ(a.view(), "payload");
  AString c = std::move(b);
  EXPECT_EQ(c.view(), "payload!");
  // The moved-from string reads empty and takes new text like any other.
  EXPECT_STREQ(b.c_str(), "");  // NOLINT(bugprone-use-after-move): moved-from reads empty
  b.append("reused");
  EXPECT_EQ(b.view(), "reused");
}

}  // namespace
}  // namespace wexlar

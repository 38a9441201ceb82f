// ASCII case: only the 52 letters change, every other byte (digits, '_', '@',
// '[', the code page's upper half) stays, whatever the locale says.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/ascii.h"

namespace wexlar {
namespace {

static_assert(upperAscii('q') == 'Q' && lowerAscii('Q') == 'q');
static_assert(equalsNoCase("WinTitleMatchMode", "wintitlematchmode"));
static_assert(compareNoCase("_", "A") < 0);  // letters fold to lower case for ordering

TEST(Ascii, OnlyLettersChangeCase) {
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    const bool upper = byte >= 'A' && byte <= 'Z';
    const bool lower = byte >= 'a' && byte <= 'z';
    EXPECT_EQ(isAsciiLetter(c), upper || lower) << byte;
    EXPECT_EQ(upperAscii(c), lower ? static_cast<char>(byte - 32) : c) << byte;
    EXPECT_EQ(lowerAscii(c), upper ? static_cast<char>(byte + 32) : c) << byte;
  }
}

TEST(Ascii, ComparesIgnoringLetterCaseOnly) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
    int order;  // sign of compareNoCase(a, b)
  };
  const Case cases[] = {
      {"abc", "ABC", true, 0},      {"", "", true, 0},         {"a", "", false, 1},
      {"ab", "abc", false, -1},     {"[", "{", false, -1},     {"@", "`", false, -1},
      {"_", "a", false, -1},        {"Z", "_", false, 1},      {"\xE4", "\xC4", false, 1},
      {"x\xFF", "X\x01", false, 1},  // bytes compare unsigned
  };
  for (const auto& c : cases) {
    EXPECT_EQ(equalsNoCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    const int order = compareNoCase(c.a, c.b);
    EXPECT_EQ((order > 0) - (order < 0), c.order) << c.a << " / " << c.b;
  }
  EXPECT_TRUE(startsWithNoCase("#Comments-Start x", "#comments-start"));
  EXPECT_TRUE(startsWithNoCase("#CS", "#cs"));
  EXPECT_FALSE(startsWithNoCase("#c", "#cs"));
  EXPECT_FALSE(startsWithNoCase("#ce", "#cs"));
}

TEST(Ascii, UpperCopyIgnoresTheLocale) {
  // A locale whose rules would change bytes above 127 must not matter.
  const std::string saved = std::setlocale(LC_CTYPE, nullptr);
  std::setlocale(LC_CTYPE, "German_Germany.1252");
  EXPECT_EQ(upperCopy("abc_\xE4z9"), "ABC_\xE4Z9");
  std::string text = "mixed Case";
  upperInPlace(text);
  EXPECT_EQ(text, "MIXED CASE");
  std::setlocale(LC_CTYPE, saved.c_str());
}

}  // namespace
}  // namespace wexlar

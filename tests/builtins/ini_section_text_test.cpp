// The texts of the INI section built-ins: the system's NUL-ended lists read
// into names and entries, and the lines a section write passes, from a text
// or entry by entry.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "builtins/ini_section_text.h"

namespace wexlar {
namespace {

using namespace std::string_view_literals;

TEST(IniSectionText, NulListsSplitUpToTheEmptyString) {
  const struct {
    std::string_view list;
    std::vector<std::string_view> strings;
  } cases[] = {
      {""sv, {}},
      {"\0"sv, {}},
      {"one\0"sv, {"one"}},
      {"one\0two\0"sv, {"one", "two"}},
      {"one\0two"sv, {"one", "two"}},           // the last NUL left out
      {"one\0\0ignored\0"sv, {"one"}},          // the list ends at the empty string
  };
  for (const auto& c : cases) EXPECT_EQ(splitNulList(c.list), c.strings) << c.list.size();
}

TEST(IniSectionText, EntriesLoseTheirBlanksAndCommentsGiveNone) {
  const std::string_view lines =
      "a=1\0  spaced key \t=  spaced value  \0;comment=x\0  ;indented\0flag\0expr=a=b\0empty=\0=novalue\0"sv;
  const std::vector<std::pair<std::string_view, std::string_view>> want = {
      {"a", "1"},   {"spaced key", "spaced value"}, {"flag", ""}, {"expr", "a=b"},
      {"empty", ""}, {"", "novalue"}};
  const std::vector<IniEntry> entries = sectionEntries(lines);
  ASSERT_EQ(entries.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(entries[i].key, want[i].first) << i;
    EXPECT_EQ(entries[i].value, want[i].second) << i;
  }
}

TEST(IniSectionText, EntriesTheFileCouldNotGiveBackAreRefused) {
  const struct {
    std::string_view key, value;
    bool added;
  } cases[] = {
      {"key", "value", true},
      {" key ", " a = b ", true},
      {"key", "", true},
      {"", "value", false},
      {"  ", "value", false},
      {"k=ey", "value", false},
      {"[key]", "value", false},
      {";key", "value", false},
      {"ke\ny", "value", false},
      {"key", "line\rbreak", false},
      {"key", "line\nbreak", false},
      {"key", "nul\0inside"sv, false},
  };
  for (const auto& c : cases) {
    SectionLines lines;
    EXPECT_EQ(lines.add(c.key, c.value), c.added) << c.key << "=" << c.value;
    if (!c.added) EXPECT_EQ(lines.length(), 0u) << c.key;
  }
  SectionLines lines;
  ASSERT_TRUE(lines.add(" key ", " a = b "));
  ASSERT_TRUE(lines.add("n", "1"));
  EXPECT_EQ(std::string_view(lines.text(), lines.length() + 1), "key=a = b\0n=1\0\0"sv);
}

TEST(IniSectionText, TextLinesSplitAtLineFeeds) {
  const struct {
    std::string_view text;
    bool ok;
    std::string_view lines;  // with their NULs
  } cases[] = {
      {"a=1\nb=2", true, "a=1\0b=2\0"sv},
      {"a=1\r\nb = 2 \r\n", true, "a=1\0b=2\0"sv},
      {"\n\r\n  \na=1\n\n", true, "a=1\0"sv},
      {"", true, ""sv},
      {"a=1\nno equals\nb=2", false, ""sv},
      {"a=1\n=2", false, ""sv},
      {"a=1\rb=2", false, ""sv},  // a lone CR ends no line, and no value may hold one
  };
  for (const auto& c : cases) {
    const auto lines = sectionLinesFromText(c.text);
    if (!c.ok) {
      EXPECT_FALSE(lines) << c.text;
      continue;
    }
    ASSERT_TRUE(lines) << c.text;
    EXPECT_EQ(std::string_view(lines->text(), lines->length()), c.lines) << c.text;
  }
}

}  // namespace
}  // namespace wexlar

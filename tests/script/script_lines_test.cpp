/*
 * Tests ScriptLines on its own. loadFromText or addLine fills the store, buildIndex numbers the
 * kept lines from 1, and lineText, lineNumberOf and fileIndexOf read them back, with nullptr or -1
 * for any position outside. Loading joins continued lines, drops blanks, comments, comment blocks
 * and directives, and limits text to 4095 characters. A separate source-file table stores full
 * paths, matches them without regard to case and holds at most 64 entries.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "script/script_lines.h"

namespace wexlar {
namespace {

// Reads every indexed line, 1 to lineCount, into plain strings for comparison.
std::vector<std::string> linesOf(const ScriptLines& store) {
  std::vector<std::string> out;
  for (int i = 1; i <= store.lineCount(); ++i) out.push_back(*store.lineText(i));
  return out;
}

std::vector<std::string> load(std::string_view text) {
  ScriptLines store;
  // Loads with file index 0 and no origins, then indexes so the lines can be read back.
  store.loadFromText(text.data(), text.size(), 0);
  store.buildIndex();
  return linesOf(store);
}

struct LoadCase {
  std::string_view text;
  std::vector<std::string> lines;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class LoadFromText : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadFromText, GivesLogicalLines) {
  EXPECT_EQ(load(GetParam().text), GetParam().lines) << GetParam().text;
}

// A line holding only "_" joins onto nothing, leaving "x". A final "x = 1 _" has no next line to
// join, so it keeps its trailing space.
INSTANTIATE_TEST_SUITE_P(
    Texts, LoadFromText,
    ::testing::Values(
        // Joining: the space before '_' stays, the next line's indent goes.
        LoadCase{"MsgBox(0, _\n    \"a\", \"b\")", {"MsgBox(0, \"a\", \"b\")"}},
        LoadCase{"a _\n b_\n\tc _\nd\ne", {"a bc d", "e"}},
        LoadCase{"_\nx", {"x"}},
        LoadCase{"x = 1 _", {"x = 1 "}},
        // LF CR leaves an empty line behind, which a continuation joins.
        LoadCase{"a _\n\rb", {"a ", "b"}},
        // Blank lines and whole-line comments take no index, except at the end.
        LoadCase{"a\n\n; note\nb", {"a", "b"}},
        LoadCase{"  \t a \t \r\n\t;c\n b", {"a", "b"}},
        LoadCase{"a\n; tail", {"a", "; tail"}},
        // Comment blocks, nested and in any case, with everything inside.
        LoadCase{"a\n#cs\nx\n#cs\ny\n#ce\nz\n#ce\nkeep", {"a", "keep"}},
        LoadCase{"#Comments-Start\nx\n#CE\nkeep", {"keep"}},
        LoadCase{"#comments-start\n  #COMMENTS-END  \nk", {"k"}},
        LoadCase{"#csfoo\nx\n#cefoo\nk", {"k"}},
        LoadCase{"#cs\n$a = 1 _\n#ce\nk", {"k"}},
        LoadCase{"a\n#cs\nb\nc", {"a"}},
        // Other directive lines vanish; a joined-on line is never filtered.
        LoadCase{"#include <x>\nk\n#NoTrayIcon", {"k"}},
        LoadCase{"a _\n#b", {"a #b"}},
        // A dropped directive takes its own continuation lines with it.
        LoadCase{"a\n#define x _\ny _\nz\nw", {"a", "w"}},
        LoadCase{"a\n#cs _\n#ce\ny", {"a", "y"}},
        // A comment line ending in '_' swallows the next line into the comment.
        LoadCase{"a\n; see _\nb\nc", {"a", "c"}}));

// CRLF, LF, lone CR and a mixed "\r\r\n" must all split into the same lines, with the blank line
// dropped each time.
TEST(ScriptLinesLoad, LineEndsAllGiveTheSameLines) {
  const std::vector<std::string> expected{"a", "b b", "c"};
  for (std::string_view text : {"a\r\nb _\r\nb\r\n\r\nc\r\n", "a\nb _\nb\n\nc\n",
                                "a\rb _\rb\r\rc\r", "a\r\r\nb _\nb\n\n\nc"}) {
    EXPECT_EQ(load(text), expected) << text;
  }
}

// An over-long physical line is split: 5000 characters become 4095 and 905. A joined line is cut
// instead: 3000 a's plus 3000 b's keeps only 4095 characters, so 1095 b's survive and the rest is
// lost.
TEST(ScriptLinesLoad, LongLinesAreSplitAndJoinedLinesCut) {
  const std::string longLine(5000, 'x');
  const std::vector<std::string> split = load(longLine + "\ny");
  ASSERT_EQ(split.size(), 3u);
  EXPECT_EQ(split[0].size(), 4095u);
  EXPECT_EQ(split[1].size(), 905u);
  EXPECT_EQ(split[2], "y");

  const std::string exact(4095, 'e');
  EXPECT_EQ(load(exact + "\r\nz"), (std::vector<std::string>{exact, "z"}));

  const std::vector<std::string> joined = load(std::string(3000, 'a') + "_\n" + std::string(3000, 'b'));
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_EQ(joined[0], std::string(3000, 'a') + std::string(1095, 'b'));
}

TEST(ScriptLinesLoad, ReadsOnlyTheGivenSize) {
  const char text[] = "abc\ndef";
  ScriptLines store;
  // A size of 5 covers only "abc\nd". With no origins given, each line reports line number 0 and
  // the passed file index, 2.
  store.loadFromText(text, 5, 2);
  EXPECT_EQ(linesOf(store), (std::vector<std::string>{"abc", "d"}));
  EXPECT_EQ(store.lineNumberOf(2), 0);
  EXPECT_EQ(store.fileIndexOf(2), 2);
}

TEST(ScriptLinesLoad, OriginsGiveLineNumbersAndFiles) {
    const std::string_view text = "x\r\n\r\ny _\r\nz\r\n#cs\r\nq\r\n#ce\r\nw\n\rv";
  std::vector<LineOrigin> origins;
  // LineOrigin is filled as {file index, line number}; odd lines get file 3 and even lines get
  // file 4.
  for (int i = 0; i < 10; ++i) origins.push_back(LineOrigin{i % 2 ? 3 : 4, 100 + i});
  ScriptLines store;
  store.loadFromText(text.data(), text.size(), 9, origins);
  ASSERT_EQ(linesOf(store), (std::vector<std::string>{"x", "y z", "w", "v"}));
  const int expected[][2] = {{100, 4}, {102, 4}, {107, 3}, {109, 3}};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(store.lineNumberOf(i), expected[i - 1][0]) << i;
    EXPECT_EQ(store.fileIndexOf(i), expected[i - 1][1]) << i;
  }

  // Lines past the end of the origins fall back to line 0 of the given file.
  ScriptLines partial;
  partial.loadFromText(text.data(), text.size(), 9, std::span(origins).first(3));
  EXPECT_EQ(partial.lineNumberOf(2), 102);
  EXPECT_EQ(partial.lineNumberOf(3), 0);
  EXPECT_EQ(partial.fileIndexOf(3), 9);
}

TEST(ScriptLines, AddLineDropsBlankAndCommentLastLines) {
  ScriptLines store;
  // appendToLast on an empty store has no line to extend and adds nothing.
  store.appendToLast("ignored");
  EXPECT_EQ(store.lineCount(), 0);
  store.addLine(1, "a", 0);
  store.addLine(2, "", 0);
  store.addLine(3, "; c", 0);
  store.addLine(4, "  b _", 1);
  store.appendToLast("+tail");
  store.addLine(5, ";last", 0);
  store.buildIndex();
  // The blank line and the "; c" comment are dropped because more lines followed, but ";last"
  // survives as the final line. addLine stores text as given, without trimming or joining, so the
  // " _" stays.
  ASSERT_EQ(linesOf(store), (std::vector<std::string>{"a", "  b _+tail", ";last"}));
  EXPECT_EQ(store.lineNumberOf(2), 4);
  EXPECT_EQ(store.fileIndexOf(2), 1);
  // Index 0, negative indexes and past-the-end indexes all read as nullptr and -1.
  for (int outside : {0, -1, 4}) {
    EXPECT_EQ(store.lineText(outside), nullptr) << outside;
    EXPECT_EQ(store.lineNumberOf(outside), -1) << outside;
    EXPECT_EQ(store.fileIndexOf(outside), -1) << outside;
  }
  // The comment last line gives way; texts are cut at 4095 characters.
  store.addLine(1, std::string(5000, 'q'), -1);
  // The new line replaces the trailing ";last" rather than following it, so the count stays at 3.
  ASSERT_EQ(store.lineCount(), 3);
  EXPECT_EQ(store.lineText(3)->size(), 4095u);
  store.freeAll();
  EXPECT_EQ(store.lineCount(), 0);
  EXPECT_EQ(store.lineText(1), nullptr);
}

TEST(ScriptLines, SourceFilesAreFullPathsMatchedWithoutCase) {
  char cwd[MAX_PATH];
  // Relative names are expected to resolve against the process's current directory, so the
  // expected paths are built from it.
  ASSERT_GT(GetCurrentDirectoryA(MAX_PATH, cwd), 0u);
  std::string base(cwd);
  if (base.back() != '\\') base += '\\';

  ScriptLines store;
  EXPECT_EQ(store.addSourceFile("Main.wxl"), 0);
  ASSERT_NE(store.sourceFilePath(0), nullptr);
  EXPECT_EQ(*store.sourceFilePath(0), base + "Main.wxl");
  // "sub\..\MAIN.WXL" and an upper-case full path both resolve to the first entry, so matching is
  // done on the resolved path without regard to case.
  EXPECT_EQ(store.addSourceFile("sub\\..\\MAIN.WXL"), 0);
  EXPECT_EQ(store.addSourceFile(base + "main.wxl"), 0);
  EXPECT_EQ(store.addSourceFile("other.wxl"), 1);
  for (int k = 2; k < 64; ++k) EXPECT_EQ(store.addSourceFile("f" + std::to_string(k)), k);
  // Indexes 0 to 63 fill the table; a new 65th name is refused with -1, but names already stored
  // are still found.
  EXPECT_EQ(store.addSourceFile("one-too-many"), -1);
  EXPECT_EQ(store.addSourceFile("other.wxl"), 1);
  EXPECT_EQ(*store.sourceFilePath(63), base + "f63");
  EXPECT_EQ(store.sourceFilePath(-1), nullptr);
  EXPECT_EQ(store.sourceFilePath(64), nullptr);

  ScriptLines fresh;
  EXPECT_EQ(fresh.sourceFilePath(0), nullptr);
  // freeAll empties the source-file table as well, so the next file added takes index 0 again.
  store.freeAll();
  EXPECT_EQ(store.sourceFilePath(0), nullptr);
  EXPECT_EQ(store.addSourceFile("again"), 0);
}

}  // namespace
}  // namespace wexlar

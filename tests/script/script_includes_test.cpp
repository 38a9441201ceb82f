// Include expansion as the packer does it: relative and <dir> includes, the
// loader's own reading rules (comment blocks, continued lines), the origin of
// every line, and refusals with the file and line named.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "script/script_includes.h"
#include "support/pack_test_support.h"

namespace wexlar {
namespace {

using testing::ScratchDir;

struct FileText {
  const char* name;
  const char* text;
};

// One expected origin: the base name of the source file and the 1-based line number within it.
struct Expected {
  std::string file;  // file name of the origin
  uint32_t line;
};

struct Case {
  const char* name;
  std::vector<FileText> files;  // the first is the main script
  std::vector<std::string> includeDirs;  // relative to the scratch directory
  const char* text;                      // the assembled script
  std::vector<Expected> origins;         // one per line of the assembled script
};

// Origins are compared by base name only, since the scratch folder's full path differs from run to
// run.
std::string fileName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

TEST(ScriptIncludes, ExpandsAsTheLoaderReads) {
  // two.wx is found beside one.wx in lib, not in main.wx's folder. An #include is matched in any
  // case, with leading blanks and a trailing ; comment. Inside a #cs block, or after a line ending
  // in _, the #include line stays as text. A #cs opened in an included file is still open back in
  // main.wx, so the following #include is not expanded either.
  const Case cases[] = {
      {"nested relative includes, missing final line end",
       {{"main.wx", "a\r\n#include \"lib/one.wx\"\r\nb\r\n"},
        {"lib/one.wx", "one1\n#include \"two.wx\"\none2"},
        {"lib/two.wx", "two1\r\n"}},
       {},
       "a\r\none1\ntwo1\r\none2\r\nb\r\n",
       {{"main.wx", 1}, {"one.wx", 1}, {"two.wx", 1}, {"one.wx", 3}, {"main.wx", 3}}},
      {"angled include from an include directory, any case, blanks and a comment",
       {{"main.wx", "x\n  #INCLUDE <util.wx> ; helpers\ny"}, {"inc/util.wx", "u1\ru2\r"}},
       {"inc"},
       "x\nu1\ru2\r\ny",
       {{"main.wx", 1}, {"util.wx", 1}, {"util.wx", 2}, {"main.wx", 3}}},
      {"single quotes, and one file included twice",
       {{"main.wx", "#include 'p.wx'\n#include \"p.wx\"\n"}, {"p.wx", "p\n"}},
       {},
       "p\np\n",
       {{"p.wx", 1}, {"p.wx", 1}}},
      {"blank line runs keep their line numbers; an empty include leaves nothing",
       {{"main.wx", "a\n\n\n#include \"e.wx\"\n\n\nb\n"}, {"e.wx", ""}},
       {},
       "a\n\n\nb\n",
       {{"main.wx", 1}, {"main.wx", 2}, {"main.wx", 3}, {"main.wx", 7}}},
      {"inside a comment block nothing is included",
       {{"main.wx", "#cs\n#include \"nowhere.wx\"\n#ce\nz\n"}},
       {},
       "#cs\n#include \"nowhere.wx\"\n#ce\nz\n",
       {{"main.wx", 1}, {"main.wx", 2}, {"main.wx", 3}, {"main.wx", 4}}},
      {"a continued line is not a directive",
       {{"main.wx", "x = 1 _\n#include \"nowhere.wx\"\n"}},
       {},
       "x = 1 _\n#include \"nowhere.wx\"\n",
       {{"main.wx", 1}, {"main.wx", 2}}},
      {"other words starting with #include are plain directives",
       {{"main.wx", "#include-once\nk\n"}},
       {},
       "#include-once\nk\n",
       {{"main.wx", 1}, {"main.wx", 2}}},
      {"a comment block opened in an included file runs on",
       {{"main.wx", "#include \"c.wx\"\n#include \"nowhere.wx\"\n#ce\nq\n"}, {"c.wx", "#cs\n"}},
       {},
       "#cs\n#include \"nowhere.wx\"\n#ce\nq\n",
       {{"c.wx", 1}, {"main.wx", 2}, {"main.wx", 3}, {"main.wx", 4}}},
  };
  // Every case gets its own scratch folder. The first file listed is the one expanded, and every
  // output line maps through lines[i].fileIndex into files.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    for (const FileText& f : c.files) dir.write(f.name, f.text);
    std::vector<std::string> includeDirs;
    for (const std::string& d : c.includeDirs) includeDirs.push_back((dir / d).string());
    ExpandedScript out;
    std::string error;
    // On failure, error carries the refusal message, which is shown with the failed assertion.
    ASSERT_TRUE(expandScript((dir / c.files[0].name).string(), includeDirs, out, error)) << error;
    EXPECT_EQ(out.text, c.text);
    ASSERT_EQ(out.lines.size(), c.origins.size());
    for (std::size_t i = 0; i < c.origins.size(); ++i) {
      // Origins must appear in output order, one per line of the assembled text, so the lines and
      // origins lists must be the same length.
      EXPECT_EQ(fileName(out.files[out.lines[i].fileIndex]), c.origins[i].file) << "line " << i;
      EXPECT_EQ(out.lines[i].lineNumber, c.origins[i].line) << "line " << i;
    }
  }
}

TEST(ScriptIncludes, RefusalsNameTheFileAndLine) {
  struct Refusal {
    const char* name;
    std::vector<FileText> files;
    std::vector<std::string> mustContain;
  };
  const Refusal cases[] = {
      {"cycle of two files",
       {{"a.wx", "1\n#include \"b.wx\"\n"}, {"b.wx", "#include \"a.wx\"\n"}},
       {"b.wx:1: include cycle refused: ", "a.wx -> ", "b.wx -> ", "a.wx"}},
      {"a file including itself",
       {{"self.wx", "x\n\n#include \"self.wx\"\n"}},
       {"self.wx:3: include cycle refused: ", "self.wx -> ", "self.wx"}},
      {"missing relative include",
       {{"m.wx", "x\n#include \"gone.wx\"\n"}},
       {"m.wx:2: cannot find include file gone.wx"}},
      {"angled include with no directory holding it",
       {{"m.wx", "#include <gone.wx>\n"}},
       {"m.wx:1: cannot find include file gone.wx in the include directories"}},
      {"no quotes",
       {{"m.wx", "#include gone.wx\n"}},
       {"m.wx:1: malformed #include"}},
      {"text after the name",
       {{"m.wx", "\n#include \"gone.wx\" extra\n"}},
       {"m.wx:2: malformed #include"}},
      {"unclosed name",
       {{"m.wx", "#include <gone.wx\n"}},
       {"m.wx:1: malformed #include"}},
      {"error deep inside an included file",
       {{"m.wx", "#include \"i.wx\"\n"}, {"i.wx", "a\nb\n#include \"gone.wx\"\n"}},
       {"i.wx:3: cannot find include file gone.wx"}},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    for (const FileText& f : c.files) dir.write(f.name, f.text);
    ExpandedScript out;
    std::string error;
    // No include folders are passed, so an angled include has nowhere to be found.
    EXPECT_FALSE(expandScript((dir / c.files[0].name).string(), {}, out, error));
    for (const std::string& part : c.mustContain) {
      EXPECT_NE(error.find(part), std::string::npos) << "'" << part << "' not in: " << error;
    }
  }
}

// logicalLines keep only statement lines. Continuations are joined, keeping the space before _ and
// dropping the next line's indent. #cs blocks and directive lines are dropped, and a directive's
// continued line goes with it. A ; comment line stays, and each line's origin is its first
// physical line.
TEST(ScriptIncludes, LogicalLinesJoinContinuationsAndDropDirectives) {
  ScratchDir dir;
  dir.write("main.wx", "a(1, _\n   2)\n#cs\nhidden\n#ce\n; note\n#include \"i.wx\"\nlast\n");
  // "#other _" is a directive that continues onto "dropped", so both lines vanish. The indent
  // before "in" is trimmed too.
  dir.write("i.wx", "  in _\n side\n#other _\ndropped\n");
  ExpandedScript out;
  std::string error;
  ASSERT_TRUE(expandScript((dir / "main.wx").string(), {}, out, error)) << error;
  struct Line {
    const char* text;
    const char* file;
    uint32_t line;
  };
  const Line expected[] = {{"a(1, 2)", "main.wx", 1}, {"; note", "main.wx", 6},
                           {"in side", "i.wx", 1}, {"last", "main.wx", 8}};
  // std::size on the array gives 4, the number of logical lines expected.
  ASSERT_EQ(out.logicalLines.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(out.logicalLines[i].text, expected[i].text);
    EXPECT_EQ(fileName(out.files[out.logicalLines[i].origin.fileIndex]), expected[i].file);
    EXPECT_EQ(out.logicalLines[i].origin.lineNumber, expected[i].line);
  }
}

}  // namespace
}  // namespace wexlar

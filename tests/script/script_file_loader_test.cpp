// Loading a script straight from its file: its #includes, from its own folder
// and from the include folders, keep their files and line numbers; a file
// that cannot be read or assembled is refused with a notice.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "script/loader_test_support.h"
#include "script/script_lines.h"
#include "support/pack_test_support.h"

namespace wexlar {
namespace {

using testing::notices;
using testing::recordNotice;
using testing::ScratchDir;

// gtest builds a new fixture for each test, so every test gets its own scratch folder, and SetUp
// clears the shared notices list.
class ScriptFileLoader : public ::testing::Test {
 public:
  void SetUp() override { notices.clear(); }

  std::string path(const std::string& name) const { return (dir / name).string(); }

  // Include folders are named relative to the scratch folder and made full paths here; every
  // notice from loadFromFile goes to recordNotice.
  bool load(ScriptLines& lines, const char* main, std::vector<std::string> includeDirs = {}) {
    for (std::string& d : includeDirs) d = path(d);
    return lines.loadFromFile(path(main), includeDirs, recordNotice);
  }

  ScratchDir dir;
};

TEST_F(ScriptFileLoader, LinesKeepTheirSourceFileAndLine) {
  // The continued "b(1, _" line joins with the next one and keeps the number of its first line, 4.
  dir.write("app\\main.wx", "a()\r\n#include \"lib\\inc.wx\"\r\n\r\nb(1, _\r\n  2)\r\n#include <util.wx>\r\n");
  dir.write("app\\lib\\inc.wx", "; helpers\r\nc()\r\n#cs\r\nx\r\n#ce\r\nd()");
  dir.write("shared\\util.wx", "\r\nu()\r\n");
  ScriptLines lines;
  // No file is written under "empty", so <util.wx> can only resolve through "shared".
  ASSERT_TRUE(load(lines, "app\\main.wx", {"empty", "shared"}));
  EXPECT_TRUE(notices.empty());
  EXPECT_TRUE(lines.fromSourceFiles());
  const testing::ExpectedLine expected[] = {{"a()", "app\\main.wx", 1},     {"c()", "app\\lib\\inc.wx", 2},
                                            {"d()", "app\\lib\\inc.wx", 6}, {"b(1, 2)", "app\\main.wx", 4},
                                            {"u()", "shared\\util.wx", 2}};
  testing::expectLines(lines, expected, dir.path());
}

TEST_F(ScriptFileLoader, ErrorReportsNameTheIncludedFileAndLine) {
  dir.write("main.wx", "ConsoleWrite(1)\r\n#include \"inc.wx\"\r\n");
  dir.write("inc.wx", "\r\n\r\nNoSuchFunction()\r\n");
  ScriptLines lines;
  ASSERT_TRUE(load(lines, "main.wx"));
  const std::string output = testing::failedStartReport(lines, path("main.wx"));
  EXPECT_EQ(output.rfind(path("inc.wx") + " (3) : ==> ", 0), 0u) << output;
  EXPECT_NE(output.find("NoSuchFunction()"), std::string::npos) << output;
}

TEST_F(ScriptFileLoader, UnreadableOrBrokenScriptsAreRefused) {
  dir.write("main.wx", "a()\r\n#include \"absent.wx\"\r\n");
  dir.write("cycle.wx", "#include \"cycle.wx\"\r\n");
  // Writing a file inside folder.wx makes folder.wx a directory, which cannot be opened as a
  // script.
  dir.write("folder.wx\\x.wx", "");
  struct Case {
    const char* script;
    std::string notice;
  };
  // A missing file and a directory give the same open notice. Include failures name the including
  // file and line, and a cycle lists the chain back to its start.
  const Case cases[] = {
      {"missing.wx", "Wexlar Error|Unable to open the script file."},
      {"folder.wx", "Wexlar Error|Unable to open the script file."},
      {"main.wx", "Wexlar Error|" + path("main.wx") + ":2: cannot find include file absent.wx"},
      {"cycle.wx", "Wexlar Error|" + path("cycle.wx") + ":1: include cycle refused: " + path("cycle.wx") +
                       " -> " + path("cycle.wx")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    notices.clear();
    ScriptLines lines;
    // Each refusal must leave the store fully empty, with no lines, no source files and
    // fromSourceFiles false, and give exactly one notice.
    EXPECT_FALSE(load(lines, c.script));
    EXPECT_EQ(lines.lineCount(), 0);
    EXPECT_EQ(lines.sourceFilePath(0), nullptr);
    EXPECT_FALSE(lines.fromSourceFiles());
    EXPECT_EQ(notices, std::vector<std::string>{c.notice});
  }
}

}  // namespace
}  // namespace wexlar

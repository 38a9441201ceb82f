// Loading a script straight from its file: its #includes, from its own folder
// and from the include folders, keep their files and line numbers; a file
// that cannot be read or assembled is refused with a notice.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "engine/application_state.h"
#include "engine/engine.h"
#include "script/archive_loader.h"
#include "script/script_lines.h"
#include "support/capturing_host.h"
#include "support/pack_test_support.h"

namespace wexlar {
namespace {

using testing::ScratchDir;

std::vector<std::string> notices;

void recordNotice(std::string_view caption, std::string_view text) {
  notices.push_back(std::string(caption) + "|" + std::string(text));
}

class ScriptFileLoader : public ::testing::Test {
 public:
  void SetUp() override { notices.clear(); }

  std::string path(const std::string& name) const { return (dir / name).string(); }

  bool load(ScriptLines& lines, const char* main, std::vector<std::string> includeDirs = {}) {
    for (std::string& d : includeDirs) d = path(d);
    return lines.loadFromFile(path(main), includeDirs, recordNotice);
  }

  ScratchDir dir;
};

TEST_F(ScriptFileLoader, LinesKeepTheirSourceFileAndLine) {
  dir.write("app\\main.wx", "a()\r\n#include \"lib\\inc.wx\"\r\n\r\nb(1, _\r\n  2)\r\n#include <util.wx>\r\n");
  dir.write("app\\lib\\inc.wx", "; helpers\r\nc()\r\n#cs\r\nx\r\n#ce\r\nd()");
  dir.write("shared\\util.wx", "\r\nu()\r\n");
  ScriptLines lines;
  ASSERT_TRUE(load(lines, "app\\main.wx", {"empty", "shared"}));
  EXPECT_TRUE(notices.empty());
  EXPECT_TRUE(lines.fromSourceFiles());
  struct Line {
    const char* text;
    const char* file;
    int number;
  };
  const Line expected[] = {{"a()", "app\\main.wx", 1},        {"c()", "app\\lib\\inc.wx", 2},
                           {"d()", "app\\lib\\inc.wx", 6},    {"b(1, 2)", "app\\main.wx", 4},
                           {"u()", "shared\\util.wx", 2}};
  ASSERT_EQ(lines.lineCount(), static_cast<int>(std::size(expected)));
  for (int i = 1; i <= lines.lineCount(); ++i) {
    const Line& e = expected[i - 1];
    ASSERT_NE(lines.lineText(i), nullptr);
    EXPECT_EQ(*lines.lineText(i), e.text);
    const std::string* file = lines.sourceFilePath(lines.fileIndexOf(i));
    ASSERT_NE(file, nullptr) << e.text;
    EXPECT_EQ(*file, path(e.file)) << e.text;
    EXPECT_EQ(lines.lineNumberOf(i), e.number) << e.text;
  }
}

TEST_F(ScriptFileLoader, ErrorReportsNameTheIncludedFileAndLine) {
  dir.write("main.wx", "ConsoleWrite(1)\r\n#include \"inc.wx\"\r\n");
  dir.write("inc.wx", "\r\n\r\nNoSuchFunction()\r\n");
  ScriptLines lines;
  ASSERT_TRUE(load(lines, "main.wx"));
  lines.buildIndex();
  ApplicationState app;
  app.errorStdOut = true;
  testing::CapturingHost host;
  Engine engine(lines, app, &host);
  ASSERT_NE(engine.initialise(path("main.wx")), 0);
  EXPECT_EQ(host.output.rfind(path("inc.wx") + " (3) : ==> ", 0), 0u) << host.output;
  EXPECT_NE(host.output.find("NoSuchFunction()"), std::string::npos) << host.output;
}

TEST_F(ScriptFileLoader, UnreadableOrBrokenScriptsAreRefused) {
  dir.write("main.wx", "a()\r\n#include \"absent.wx\"\r\n");
  dir.write("cycle.wx", "#include \"cycle.wx\"\r\n");
  dir.write("folder.wx\\x.wx", "");
  struct Case {
    const char* script;
    std::string notice;
  };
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
    EXPECT_FALSE(load(lines, c.script));
    EXPECT_EQ(lines.lineCount(), 0);
    EXPECT_EQ(lines.sourceFilePath(0), nullptr);
    EXPECT_FALSE(lines.fromSourceFiles());
    EXPECT_EQ(notices, std::vector<std::string>{c.notice});
  }
}

}  // namespace
}  // namespace wexlar

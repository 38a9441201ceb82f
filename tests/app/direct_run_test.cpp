// A runner without a packed script runs the script file its command line
// names: the switches before the name, the script's own arguments after it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/direct_run.h"
#include "core/array_value.h"
#include "engine/application_state.h"
#include "engine/engine.h"
#include "script/script_lines.h"
#include "support/pack_test_support.h"

using namespace wexlar;

namespace {

// The first field is the index of the first argument to inspect, which is 1 when /ErrorStdOut was
// already taken. found, includeDirs, script and scriptIndex are what findDirectRun must report.
struct FindCase {
  const char* text;
  std::size_t first;  // after /ErrorStdOut
  bool found;
  std::vector<std::string> includeDirs;
  const char* script;
  std::size_t scriptIndex;
};

class DirectRunFind : public ::testing::TestWithParam<FindCase> {};

TEST_P(DirectRunFind, ReadsSwitchesThenTheScript) {
  const FindCase& c = GetParam();
  CommandLine line;
  line.split(c.text);
  const std::optional<DirectRun> run = findDirectRun(line, c.first);
  ASSERT_EQ(run.has_value(), c.found);
  if (!run) return;
  EXPECT_EQ(run->includeDirs, c.includeDirs);
  EXPECT_EQ(run->script, c.script);
  EXPECT_EQ(run->scriptIndex, c.scriptIndex);
}

// /Include is matched regardless of case and takes the next argument as a folder. The first other
// argument is the script, and anything after it, even /Include, is left to the script. A line with
// no script, or a trailing /Include with or without a folder, gives no run.
INSTANTIATE_TEST_SUITE_P(
    Cases, DirectRunFind,
    ::testing::Values(
        FindCase{"s.wx a b", 0, true, {}, "s.wx", 0},
        FindCase{"/ErrorStdOut \"my dir\\s.wx\" a", 1, true, {}, "my dir\\s.wx", 1},
        FindCase{"/include C:\\inc /INCLUDE \"D:\\my inc\" s.wx /Include x", 0, true,
                 {"C:\\inc", "D:\\my inc"}, "s.wx", 4},
        FindCase{"s.wx /Include d", 0, true, {}, "s.wx", 0},
        FindCase{"", 0, false, {}, "", 0},
        FindCase{"/ErrorStdOut", 1, false, {}, "", 0},
        FindCase{"/Include", 0, false, {}, "", 0},
        FindCase{"/Include C:\\inc", 0, false, {}, "", 0}));

// Members are built in declaration order, so lines and state exist before the engine that is given
// them, and all three exist before the application.
struct Shell {
  ApplicationState state;
  ScriptLines lines;
  Engine engine{lines, state};
  Application app{state, lines, engine};
};

// An absent or non-array CmdLine gives an empty list. This lets the failure test compare the list
// before and after loadScript.
std::vector<std::string> cmdLine(Engine& engine) {
  std::vector<std::string> items;
  Variant* v = engine.variables.lookup("CmdLine", ScopeMode::Global);
  if (!v || !v->asArray()) return items;
  for (std::size_t i = 0; i < v->asArray()->elementCount(); ++i) {
    items.emplace_back(v->asArray()->at(i).toText());
  }
  return items;
}

std::string cmdLineRaw(Engine& engine) {
  Variant* raw = engine.variables.lookup("CmdLineRaw", ScopeMode::Global);
  return raw ? std::string(raw->toText()) : "<none>";
}

TEST(DirectRun, LoadsTheNamedScriptWithItsArguments) {
  wexlar::testing::ScratchDir dir;
  const std::string script = dir.write("app\\main.wx", "#include <lib.wx>\r\nmain()\r\n").string();
  const std::string lib = dir.write("inc\\lib.wx", "Func main()\r\nEndFunc\r\n").string();
  Shell shell;
  shell.app.processCommandLine("/ErrorStdOut /Include \"" + (dir / "inc").string() + "\" \"" + script +
                               "\" a \"b c\"  d\"\"e");
  std::string path;
  ASSERT_TRUE(shell.app.loadScript(path));
  EXPECT_TRUE(shell.state.errorStdOut);
  // CmdLine begins with the argument count, 3 here, followed by the arguments as split. CmdLineRaw
  // keeps the text after the script name with its quotes and double blank.
  EXPECT_EQ(cmdLine(shell.engine), (std::vector<std::string>{"3", "a", "b c", "d\"e"}));
  EXPECT_EQ(cmdLineRaw(shell.engine), "a \"b c\"  d\"\"e");
  ASSERT_EQ(shell.lines.lineCount(), 3);
  EXPECT_EQ(*shell.lines.lineText(1), "Func main()");
  EXPECT_EQ(*shell.lines.sourceFilePath(shell.lines.fileIndexOf(1)), lib);

  // The index is built before initialise, which must return 0 and derive the full path, file name
  // and folder from the path that loadScript filled in.
  shell.lines.buildIndex();
  ASSERT_EQ(shell.engine.initialise(path), 0);
  EXPECT_EQ(shell.engine.scriptFullPath(), script);
  EXPECT_EQ(shell.engine.scriptName(), "main.wx");
  EXPECT_EQ(shell.engine.scriptDir(), (dir / "app").string());
}

TEST(DirectRun, WithoutAScriptNothingLoadsAndTheArgumentsStay) {
  wexlar::testing::ScratchDir dir;
  // Covers both no script at all and a script path that does not exist. Each must print the same
  // error to standard output, load no lines and leave CmdLine as processCommandLine set it.
  for (const std::string& text :
       {std::string("/ErrorStdOut"), "/ErrorStdOut \"" + (dir / "absent.wx").string() + "\" x"}) {
    SCOPED_TRACE(text);
    Shell shell;
    shell.app.processCommandLine(text);
    const std::vector<std::string> before = cmdLine(shell.engine);
    std::string path;
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(shell.app.loadScript(path));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Wexlar Error: Unable to open the script file.\n");
    EXPECT_EQ(shell.lines.lineCount(), 0);
    EXPECT_EQ(cmdLine(shell.engine), before);
  }
}

}  // namespace

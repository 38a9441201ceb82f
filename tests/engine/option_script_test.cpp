// Opt and WexlarSetOption as scripts use them: the previous value comes
// back, both names share one setting, unknown names stop the script, and
// the options already read by the interpreter take effect at once.
#include <gtest/gtest.h>

#include <string>

#include "support/script_harness.h"

namespace wexlar {
namespace {

// One script, paired with the exact console text it must produce.
struct OptionCase {
  const char* name;
  const char* script;
  const char* output;
};

class OptionScript : public ::testing::TestWithParam<OptionCase> {};

// Every case must run without errors and print exactly the expected text.
TEST_P(OptionScript, Prints) {
  const OptionCase& c = GetParam();
  // One run supplies both the error count and the console text.
  const ScriptResult r = runScript(c.script);
  EXPECT_EQ(r.errorCount, 0) << r.output;
  EXPECT_EQ(r.output, c.output) << c.script;
}

// Each output joins the values that Opt hands back. ReturnsPrevious prints 1 (the default), then
// 2, then 1, because 9 falls back to 1. IgnoredBelowMinimum ignores -5, so 250 comes back twice.
// FallbacksApply prints 1, 1, 0, since 0, 3 and 2000 are replaced by 1, 1 and 0. TextValueConverts
// turns "abc" into 0 and "0x10" into 16. In ExitFunctionRenamed, Opt returns the old OnWexlarExit,
// and at exit Bye prints bye with @ExitMethod 0. ExitFunctionMissing runs neither function.
INSTANTIATE_TEST_SUITE_P(
    Values, OptionScript,
    ::testing::Values(
        OptionCase{"ReturnsPrevious",
                   "ConsoleWrite(Opt(\"WinTitleMatchMode\", 2) & Opt(\"WinTitleMatchMode\", 9) & "
                   "Opt(\"WinTitleMatchMode\", 4))",
                   "121"},
        OptionCase{"BothNamesShareTheSetting",
                   "Opt(\"WinWaitDelay\", 100)\nConsoleWrite(WexlarSetOption(\"winwaitdelay\", 5) & \"|\" & "
                   "Opt(\"WINWAITDELAY\", 0))",
                   "100|5"},
        OptionCase{"IgnoredBelowMinimum",
                   "ConsoleWrite(Opt(\"WinWaitDelay\", -5) & \"|\" & Opt(\"WinWaitDelay\", 0))", "250|250"},
        OptionCase{"SendKeyDelayAcceptsMinusOne",
                   "ConsoleWrite(Opt(\"SendKeyDelay\", -1) & \"|\" & Opt(\"SendKeyDelay\", -2) & \"|\" & "
                   "Opt(\"SendKeyDelay\", 5))",
                   "5|-1|-1"},
        OptionCase{"FallbacksApply",
                   "Opt(\"WinTextMatchMode\", 0)\nOpt(\"GUICoordMode\", 3)\nOpt(\"GUIResizeMode\", 2000)\n"
                   "ConsoleWrite(Opt(\"WinTextMatchMode\", 1) & Opt(\"GUICoordMode\", 1) & Opt(\"GUIResizeMode\", 0))",
                   "110"},
        OptionCase{"FlagStoresOne",
                   "ConsoleWrite(Opt(\"WinSearchChildren\", 7) & Opt(\"WinSearchChildren\", 0))", "01"},
        OptionCase{"ResultTypes",
                   "ConsoleWrite(VarType(Opt(\"ColorMode\", 1)) & VarType(Opt(\"OnExitFunc\", \"\")))", "14"},
        OptionCase{"TextValueConverts",
                   "Opt(\"MouseClickDelay\", \"abc\")\nOpt(\"PixelCoordMode\", \"0x10\")\n"
                   "ConsoleWrite(Opt(\"MouseClickDelay\", 1) & \"|\" & Opt(\"PixelCoordMode\", 1))",
                   "0|16"},
        OptionCase{"TrayIconHideWithoutShell",
                   "ConsoleWrite(Opt(\"TrayIconHide\", 1) & Opt(\"TrayIconHide\", 0) & Opt(\"TrayIconHide\", 0))",
                   "010"},
        OptionCase{"ExitFunctionRenamed",
                   "Func Bye()\nConsoleWrite(\"bye\" & @ExitMethod)\nEndFunc\n"
                   "Func OnWexlarExit()\nConsoleWrite(\"default\")\nEndFunc\n"
                   "ConsoleWrite(Opt(\"onexitfunc\", \"Bye\") & \"|\")",
                   "OnWexlarExit|bye0"},
        OptionCase{"ExitFunctionMissing",
                   "Func OnWexlarExit()\nConsoleWrite(\"default\")\nEndFunc\nOpt(\"OnExitFunc\", \"NoSuchFunc\")\n"
                   "ConsoleWrite(\"end\")",
                   "end"},
        OptionCase{"ExpandEnvStrings",
                   "ConsoleWrite(\"%COMSPEC%\" = @ComSpec)\nOpt(\"ExpandEnvStrings\", 1)\n"
                   "ConsoleWrite(\"%COMSPEC%\" = @ComSpec)",
                   "01"}),
    [](const ::testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

// Fields of the expected error report: error is the last error code, and column is passed to
// errorReport unchanged (-1 for the option errors, 0 for the others).
struct OptionErrorCase {
  const char* name;
  const char* script;
  int lineNumber;    // of the failing line, the script's first line being 2
  const char* line;  // the failing line as written
  int error;
  int column;
  const char* message;
};

class OptionError : public ::testing::TestWithParam<OptionErrorCase> {};

TEST_P(OptionError, StopsTheScript) {
  const OptionErrorCase& c = GetParam();
  std::string script = "ConsoleWrite(\"a\")\n";
  script += c.script;
  script += "\nConsoleWrite(\"b\")";
  const ScriptResult r = runScript(script);
  EXPECT_EQ(r.lastError, c.error);
  EXPECT_EQ(r.errorCount, 1);
  std::string expected = "a";
  expected += errorReport(c.lineNumber, c.message, c.line, c.column);
  EXPECT_EQ(r.output, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, OptionError,
    ::testing::Values(
        OptionErrorCase{"UnknownName", "Opt(\"NoSuchOption\", 1)", 2, "Opt(\"NoSuchOption\", 1)", 139, -1,
                        "Unknown option or bad parameter specified."},
        OptionErrorCase{"UnknownThroughOtherName", "$x = WexlarSetOption(\"WinTitle\", 1)", 2,
                        "$x = WexlarSetOption(\"WinTitle\", 1)", 139, -1,
                        "Unknown option or bad parameter specified."},
        OptionErrorCase{"OneArgument", "Opt(\"WinWaitDelay\")", 2, "Opt(\"WinWaitDelay\")", 112, 0,
                        "Incorrect number of parameters in function call."},
        OptionErrorCase{"MustDeclareVarsHonoured", "Opt(\"MustDeclareVars\", 1)\n$undeclared = 1", 3,
                        "$undeclared = 1", 121, 0, "Variable used without being declared."}),
    [](const ::testing::TestParamInfo<OptionErrorCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wexlar

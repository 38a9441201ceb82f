// The language core built natively: scripts run through the real runner with
// the portable built-ins give what they give on Windows, a built-in the
// native build lacks is a clean script error, and an endless script ends at
// its line budget.
#include <gtest/gtest.h>

#include <string>

#include "core/shared_text.h"
#include "native_script_run.h"

namespace wexlar {
namespace {

// Line budget for each parameterized case, given to runNativeScript alongside the script; these
// scripts run only a handful of lines, so the budget comes into play only for a script that never
// ends.
constexpr uint64_t kBudget = 100000;

// One script and the exact text its run must write. The name becomes the test's suffix through the
// name generator at the end of the instantiation, so it may hold only letters, digits and
// underscores.
struct NativeCase {
  const char* name;
  const char* script;
  const char* output;
};

class NativeScripts : public ::testing::TestWithParam<NativeCase> {};

// The whole output is compared, so any extra or missing text, even a trailing space or newline,
// fails the case.
TEST_P(NativeScripts, GiveTheirOutput) {
  const NativeRunResult r = runNativeScript(GetParam().script, kBudget);
  EXPECT_EQ(r.output, GetParam().output);
}

// Worked example, Arithmetic: 1 + 2 * 3 gives 7, 7 / 2 gives 3.5 and Mod(-7, 3) gives -1, joined
// by "|" into "7|3.5|-1". In UserFunctionsByRef, f doubles $v through ByRef with the default $y =
// 2 (5 to 10), and @NumParams is 1 because only one argument was passed.
INSTANTIATE_TEST_SUITE_P(
    Language, NativeScripts,
    ::testing::Values(
        NativeCase{"Arithmetic", "ConsoleWrite(1 + 2 * 3 & \"|\" & 7 / 2 & \"|\" & Mod(-7, 3))", "7|3.5|-1"},
        NativeCase{"Strings",
                   "ConsoleWrite(StringUpper(\"abc\") & StringLen(\"hello\") & StringMid(\"wexlar\", 2, 3))",
                   "ABC5exl"},
        NativeCase{"RegularExpressions", "ConsoleWrite(StringRegExpReplace(\"a1b22c\", \"\\d+\", \"#\"))", "a#b#c"},
        NativeCase{"ArraysAndLoops",
                   "Dim $a[3] = [4, 5, 6]\nLocal $s = 0\nFor $x In $a\n$s += $x\nNext\nConsoleWrite($s & UBound($a))",
                   "153"},
        NativeCase{"UserFunctionsByRef",
                   "Func f(ByRef $x, $y = 2)\n$x *= $y\nReturn @NumParams\nEndFunc\n"
                   "$v = 5\n$n = f($v)\nConsoleWrite($v & \"|\" & $n)",
                   "10|1"},
        NativeCase{"EvalAssignAndCall",
                   "Func g()\nReturn 42\nEndFunc\nAssign(\"w\", 7)\nConsoleWrite(Eval(\"w\") & Call(\"g\") & "
                   "IsDeclared(\"w\"))",
                   "7421"},
        NativeCase{"SwitchAndSelect",
                   "Switch 5\nCase 1 To 4\nConsoleWrite(\"low\")\nCase 5, 6\nConsoleWrite(\"mid\")\nEndSwitch",
                   "mid"},
        NativeCase{"Options", "Opt(\"ExpandVarStrings\", 1)\n$x = 3\nConsoleWrite(\"x=$x$\")", "x=3"},
        // Every message comes from the one table in strings.rc.
        NativeCase{"ErrorReportFromTheTable", "$x = $y",
                   " (1) : ==> Variable used without being declared.: \n$x = $y \n$x = ^ ERROR\n"},
        NativeCase{"DesktopBuiltinNotBuilt", "ConsoleWrite(\"a\")\nWinActivate(\"x\")\nConsoleWrite(\"b\")",
                   "a (2) : ==> Function not available in this version of Wexlar:: \nWinActivate(\"x\") \n"
                   "WINACTIVATE\n"}),
    [](const ::testing::TestParamInfo<NativeCase>& info) { return std::string(info.param.name); });

// The fuzzer's finds, each a whole script.
TEST(NativeFinds, ATextDoubledPastTheLimitIsAScriptError) {
  // Thirty-two doublings of the 16-byte block would ask for 16 × 2^32 bytes. With a 1 MiB limit
  // (16 × 2^16), the loop reaches the limit after about sixteen passes.
  SharedText::setCapacityLimit(1 << 20);
  const NativeRunResult r = runNativeScript(
      "$block = \"0123456789abcdef\"\nFor $i = 1 To 32\n  $block = $block & $block\nNext\nConsoleWrite(\"x\")", 5000);
  // The unlimited capacity is restored before any check, so the lowered limit does not stay set
  // for other tests in the same process.
  SharedText::setCapacityLimit(SIZE_MAX);
  EXPECT_NE(r.output.find("(3) : ==> Not enough memory for the value this line makes."), std::string::npos)
      << r.output;
}

TEST(NativeBudget, EndsAnEndlessLoop) {
  // While 1 never ends, so the ConsoleWrite after WEnd is never reached and the output must stay
  // empty.
  const NativeRunResult r = runNativeScript("While 1\nWEnd\nConsoleWrite(\"never\")", 5000);
  EXPECT_EQ(r.output, "");
  // The window of 5000 to 5099 lines allows a small overshoot before the budget is noticed, but
  // fails if the budget is ignored or checked only rarely.
  EXPECT_GE(r.linesExecuted, 5000u);
  EXPECT_LT(r.linesExecuted, 5100u);
}

}  // namespace
}  // namespace wexlar

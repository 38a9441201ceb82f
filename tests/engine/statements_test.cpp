// Statements and control flow: If/ElseIf/Else, While, Do/Until, For with
// steps, Select/Case, ExitLoop/ContinueLoop with levels, Exit and Return.
#include <gtest/gtest.h>

#include "support/script_harness.h"

namespace wexlar {
namespace {

// One table row: the script source, the exact console text it must produce, and the exit code it
// must end with. The name becomes the generated test's suffix through caseName, so each name has
// to be unique within an instantiation.
struct StatementCase {
  const char* name;
  const char* script;
  const char* output;
  int exitCode;
};

class Statement : public ::testing::TestWithParam<StatementCase> {};

// Each row runs in its own runScript call. Output and exit code are checked separately, and the
// script is streamed on failure so the failing row can be found among the many generated tests.
TEST_P(Statement, ProducesOutput) {
  const StatementCase& c = GetParam();
  ScriptResult r = runScript(c.script);
  EXPECT_EQ(r.output, c.output) << c.script;
  EXPECT_EQ(r.exitCode, c.exitCode) << c.script;
}

// Checks truthiness and branch selection. In SingleLineAssign, the "=" in the condition compares
// and the "=" after Then assigns, so $b becomes 7. StringZeroIsTrue shows that a non-empty string
// such as "0" counts as true. ElseIfNotEvaluatedAfterTakenBranch expects no "called", so once a
// branch runs, the later ElseIf conditions are not evaluated. NestedIfBlocks expects "z", so a
// skipped outer block also skips its inner Else.
INSTANTIATE_TEST_SUITE_P(
    Conditionals, Statement,
    ::testing::Values(
        StatementCase{"SingleLineTrue", "$a = 1\nIf $a Then ConsoleWrite(\"yes\")\nConsoleWrite(\".\")", "yes.", 0},
        StatementCase{"SingleLineFalse", "$a = 0\nIf $a Then ConsoleWrite(\"yes\")\nConsoleWrite(\".\")", ".", 0},
        StatementCase{"SingleLineAssign", "$a = 1\nIf $a = 1 Then $b = 7\nConsoleWrite($b)", "7", 0},
        StatementCase{"BlockThen",
                   "If 1 Then\nConsoleWrite(\"a\")\nElse\nConsoleWrite(\"b\")\nEndIf\nConsoleWrite(\".\")", "a.", 0},
        StatementCase{"BlockElse",
                   "If 0 Then\nConsoleWrite(\"a\")\nElse\nConsoleWrite(\"b\")\nEndIf\nConsoleWrite(\".\")", "b.", 0},
        StatementCase{"NoBranchTaken", "If 0 Then\nConsoleWrite(\"a\")\nEndIf\nConsoleWrite(\".\")", ".", 0},
        StatementCase{"ElseIfChain",
                   "For $i = 1 To 4\nIf $i = 1 Then\nConsoleWrite(\"one\")\nElseIf $i = 2 Then\n"
                   "ConsoleWrite(\"two\")\nElseIf $i = 3 Then\nConsoleWrite(\"three\")\nElse\n"
                   "ConsoleWrite(\"many\")\nEndIf\nNext",
                   "onetwothreemany", 0},
        StatementCase{"ElseIfNotEvaluatedAfterTakenBranch",
                   "Func f()\nConsoleWrite(\"called\")\nReturn 1\nEndFunc\n"
                   "If 1 Then\nConsoleWrite(\"first\")\nElseIf f() Then\nConsoleWrite(\"second\")\nEndIf",
                   "first", 0},
        StatementCase{"NestedIfBlocks",
                   "If 0 Then\nIf 1 Then\nConsoleWrite(\"x\")\nElse\nConsoleWrite(\"y\")\nEndIf\n"
                   "Else\nConsoleWrite(\"z\")\nEndIf",
                   "z", 0},
        StatementCase{"StringZeroIsTrue", "If \"0\" Then ConsoleWrite(\"t\")\nIf \"\" Then ConsoleWrite(\"f\")", "t", 0}),
    caseName);

// Checks loop bounds and the counter's final value. ForUp leaves $i at 4, one step past the end,
// and ForNever leaves it at the start value 1. At the Int32 top, 2147483645 steps to 2147483647,
// then to 2147483649, which ends the loop and is printed without wrapping.
// ForCounterMadeDoubleByBody runs 1 to 1.5 (printed), then the step gives 2.5, the body makes it 3
// (printed), and the next step gives 4, which passes 3. ForBoundsEvaluatedOnce keeps the end at 3
// after the body sets $n to 10.
INSTANTIATE_TEST_SUITE_P(
    Loops, Statement,
    ::testing::Values(
        StatementCase{"ForUp", "For $i = 1 To 3\nConsoleWrite($i)\nNext\nConsoleWrite(\"|\" & $i)", "123|4", 0},
        StatementCase{"ForDown", "For $i = 3 To 1 Step -1\nConsoleWrite($i)\nNext\nConsoleWrite(\"|\" & $i)",
                   "321|0", 0},
        StatementCase{"ForNever", "For $i = 1 To 0\nConsoleWrite($i)\nNext\nConsoleWrite(\"|\" & $i)", "|1", 0},
        StatementCase{"ForFloatStep", "For $i = 0 To 1 Step 0.25\nConsoleWrite($i & \" \")\nNext",
                   "0 0.25 0.5 0.75 1 ", 0},
        StatementCase{"ForCounterSteppingPastInt32Top",
                   "For $i = 2147483645 To 2147483647 Step 2\nConsoleWrite($i & \" \")\nNext\nConsoleWrite(\"|\" & $i)",
                   "2147483645 2147483647 |2147483649", 0},
        StatementCase{"ForCounterSteppingPastInt32Bottom",
                   "For $i = -2147483646 To -2147483647 - 1 Step -2\nConsoleWrite($i & \" \")\nNext\n"
                   "ConsoleWrite(\"|\" & $i)",
                   "-2147483646 -2147483648 |-2147483650", 0},
        StatementCase{"ForCounterMadeDoubleByBody",
                   "For $i = 1 To 3\n$i = $i + 0.5\nConsoleWrite($i & \" \")\nNext\nConsoleWrite(\"|\" & $i)",
                   "1.5 3 |4", 0},
        StatementCase{"ForBoundsEvaluatedOnce", "$n = 3\nFor $i = 1 To $n\n$n = 10\nConsoleWrite($i)\nNext", "123", 0},
        StatementCase{"While", "$i = 0\nWhile $i < 3\n$i = $i + 1\nConsoleWrite($i)\nWend\nConsoleWrite(\".\")",
                   "123.", 0},
        StatementCase{"WhileZero", "While 0\nConsoleWrite(\"x\")\nWend\nConsoleWrite(\".\")", ".", 0},
        StatementCase{"DoUntilOnce", "Do\nConsoleWrite(\"x\")\nUntil 1\nConsoleWrite(\".\")", "x.", 0},
        StatementCase{"DoUntil", "$i = 0\nDo\n$i = $i + 1\nConsoleWrite($i)\nUntil $i >= 3", "123", 0},
        StatementCase{"NestedLoops",
                   "For $i = 1 To 2\nFor $j = 1 To 2\nConsoleWrite($i & $j & \" \")\nNext\nNext", "11 12 21 22 ", 0},
        StatementCase{"ExitLoopOne", "For $i = 1 To 9\nIf $i = 3 Then ExitLoop\nConsoleWrite($i)\nNext\nConsoleWrite(\"|\" & $i)",
                   "12|3", 0},
        StatementCase{"ExitLoopTwo",
                   "While 1\nFor $i = 1 To 5\nIf $i = 2 Then\nExitLoop 2\nEndIf\nConsoleWrite($i)\nNext\n"
                   "ConsoleWrite(\"inner-done\")\nWend\nConsoleWrite(\"|out\")",
                   "1|out", 0},
        StatementCase{"ContinueLoopRunsNext",
                   "For $i = 1 To 5\nIf Mod($i, 2) = 0 Then ContinueLoop\nConsoleWrite($i)\nNext", "135", 0},
        StatementCase{"ContinueLoopTwo",
                   "For $i = 1 To 3\nFor $j = 1 To 3\nIf $j = 2 Then ContinueLoop 2\nConsoleWrite($i & $j & \" \")\n"
                   "Next\nNext",
                   "11 21 31 ", 0},
        StatementCase{"ExitLoopInWhileWithSelect",
                   "$i = 0\nWhile 1\n$i = $i + 1\nSelect\nCase $i = 3\nExitLoop\nEndSelect\nWend\nConsoleWrite($i)",
                   "3", 0},
        StatementCase{"ExitLoopZeroDoesNothing", "For $i = 1 To 2\nExitLoop 0\nConsoleWrite($i)\nNext", "12", 0}),
    caseName);

// Case conditions are tried in order and only the first true one runs. In FirstMatchWins no "f" is
// printed, so Case f() is not evaluated once $x = 2 matches. NestedSelect expects "y", so after
// the inner Select ends, the outer Select does not go on to its second Case 1.
INSTANTIATE_TEST_SUITE_P(
    Select, Statement,
    ::testing::Values(
        StatementCase{"FirstMatchWins",
                   "Func f()\nConsoleWrite(\"f\")\nReturn 1\nEndFunc\n$x = 2\nSelect\nCase $x = 1\n"
                   "ConsoleWrite(\"one\")\nCase $x = 2\nConsoleWrite(\"two\")\nCase f()\nConsoleWrite(\"f!\")\n"
                   "EndSelect\nConsoleWrite(\".\")",
                   "two.", 0},
        StatementCase{"CaseElse", "Select\nCase 0\nConsoleWrite(\"a\")\nCase Else\nConsoleWrite(\"b\")\nEndSelect", "b", 0},
        StatementCase{"NoMatch", "Select\nCase 0\nConsoleWrite(\"a\")\nEndSelect\nConsoleWrite(\".\")", ".", 0},
        StatementCase{"NestedSelect",
                   "Select\nCase 1\nSelect\nCase 0\nConsoleWrite(\"x\")\nCase 1\nConsoleWrite(\"y\")\nEndSelect\n"
                   "Case 1\nConsoleWrite(\"z\")\nEndSelect",
                   "y", 0}),
    caseName);

// Covers the ways a script ends. Exit stops the script at once and sets the exit code, and a bare
// Exit gives 0. The exit function OnWexlarExit still runs after Exit 3: it sees @ExitCode 3 and
// @ExitMethod 1, while running off the end gives "0,0". OnWexlarStart runs before the main body,
// and Opt("OnExitFunc") can name another function. The exit code may come from a call to a
// function defined further down, so Exit f() ends with 9.
INSTANTIATE_TEST_SUITE_P(
    Ending, Statement,
    ::testing::Values(
        StatementCase{"RunsOffEnd", "ConsoleWrite(\"a\")", "a", 0},
        StatementCase{"ExitWithCode", "Exit 5\nConsoleWrite(\"never\")", "", 5},
        StatementCase{"ExitWithoutCode", "Exit\nConsoleWrite(\"never\")", "", 0},
        StatementCase{"ReturnAtTopLevel", "ConsoleWrite(\"a\")\nReturn\nConsoleWrite(\"b\")", "a", 0},
        StatementCase{"ExitFunctionSeesCode",
                   "Exit 3\nFunc OnWexlarExit()\nConsoleWrite(@ExitCode & \",\" & @ExitMethod)\nEndFunc", "3,1", 0 + 3},
        StatementCase{"ExitFunctionAfterEnd",
                   "ConsoleWrite(\"a\")\nFunc OnWexlarExit()\nConsoleWrite(@ExitCode & \",\" & @ExitMethod)\nEndFunc",
                   "a0,0", 0},
        StatementCase{"StartFunctionRunsFirst",
                   "ConsoleWrite(\"main\")\nFunc OnWexlarStart()\nConsoleWrite(\"start-\")\nEndFunc", "start-main", 0},
        StatementCase{"OptOnExitFunc",
                   "Opt(\"OnExitFunc\", \"Bye\")\nFunc Bye()\nConsoleWrite(\"bye\")\nEndFunc", "bye", 0},
        StatementCase{"ExitCodeOfFunctionCall", "Exit f()\nFunc f()\nReturn 9\nEndFunc", "", 9}),
    caseName);

}  // namespace
}  // namespace wexlar

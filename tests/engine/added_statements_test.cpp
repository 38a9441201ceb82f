// The statements the language gained: default parameter values with Default
// and @NumParams, Switch with ranges and ContinueCase (in Select too),
// constants, compound assignment, array initialisers and For...In; their
// errors; and scripts that named a function like one of the new words,
// which keep their meaning.
#include <gtest/gtest.h>

#include "support/script_harness.h"

namespace wexlar {
namespace {

// Fixture for scripts that must run cleanly; each parameter carries the script and the exact text
// it should print.
class AddedStatements : public ::testing::TestWithParam<ScriptCase> {};

// Passes only when the whole output matches and no error was reported, so a script that prints the
// right text but also fails somewhere still fails.
TEST_P(AddedStatements, ProduceOutput) {
  const ScriptCase& c = GetParam();
  // The result carries the printed output and the error count checked below.
  ScriptResult r = runScript(c.script);
  // Streaming the script into the failure message shows its source when the output differs, which
  // the case name alone does not.
  EXPECT_EQ(r.output, c.output) << c.script;
  EXPECT_EQ(r.errorCount, 0) << c.script;
}

// In DefaultsFillTrailingParameters, f(1) fills $b with 5 and $c with "x" and @NumParams is 1,
// giving "15x1"; f(1, Default, "y") gives "15y3", so Default takes the declared value yet still
// counts as a passed argument. In SwitchPicksTheFirstCaseThatTakesTheSubject, $i = 3 fits both
// "Case 1, 3" and "Case 2 To 4" but prints only "a" from the earlier one, so 0 to 6 yield
// "-abab-c". In NumParamsIsTheCallersCount, outer keeps 1 after calling inner with three
// arguments, and the top level reads 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddedStatements,
    ::testing::Values(
        // Defaults: left out, given as Default, macros, negative numbers, ByRef.
        ScriptCase{"DefaultsFillTrailingParameters",
                   "Func f($a, $b = 5, $c = \"x\")\nReturn $a & $b & $c & @NumParams\nEndFunc\n"
                   "ConsoleWrite(f(1) & \"|\" & f(1, 2) & \"|\" & f(1, Default, \"y\") & \"|\" & f(1, 2, 3))",
                   "15x1|12x2|15y3|1233"},
        ScriptCase{"DefaultsOfEveryKind",
                   "Func f($n = -2, $d = 1.5, $t = @TAB)\nReturn $n & \"|\" & $d & \"|\" & StringLen($t) & VarType($n)\nEndFunc\n"
                   "ConsoleWrite(f())",
                   "-2|1.5|11"},
        ScriptCase{"ByRefDefaultIsAValueOfItsOwn",
                   "Func f(ByRef $x, ByRef $y = 0)\n$x = $x + 1\n$y = $y + 1\nReturn $y\nEndFunc\n"
                   "$a = 1\n$b = 10\nConsoleWrite(f($a) & f($a, $b) & $a & $b)",
                   "111311"},
        ScriptCase{"NumParamsIsTheCallersCount",
                   "Func outer($a = 0, $b = 0)\nLocal $n = @NumParams\ninner(1, 2, 3)\nReturn $n & @NumParams\nEndFunc\n"
                   "Func inner($x, $y, $z)\nEndFunc\nConsoleWrite(outer(7) & @NumParams)",
                   "110"},
        // Switch: values, ranges, Case Else, strings compared as `=` does.
        ScriptCase{"SwitchPicksTheFirstCaseThatTakesTheSubject",
                   "For $i = 0 To 6\nSwitch $i\nCase 1, 3\nConsoleWrite(\"a\")\nCase 2 To 4\nConsoleWrite(\"b\")\n"
                   "Case 6\nConsoleWrite(\"c\")\nCase Else\nConsoleWrite(\"-\")\nEndSwitch\nNext",
                   "-abab-c"},
        ScriptCase{"SwitchComparesTextAsEqualsDoes",
                   "Switch \"ABC\"\nCase \"x\"\nConsoleWrite(1)\nCase \"abc\"\nConsoleWrite(2)\nEndSwitch\n"
                   "Switch \"m\"\nCase \"a\" To \"z\"\nConsoleWrite(3)\nEndSwitch",
                   "23"},
        ScriptCase{"SwitchWithoutMatchSkipsEveryCase",
                   "Switch 9\nCase 1\nConsoleWrite(\"no\")\nEndSwitch\nConsoleWrite(\"after\")", "after"},
        ScriptCase{"SwitchSubjectRunsOnceAndValuesOnlyUntilAMatch",
                   "Func s($v)\nConsoleWrite(\"<\" & $v & \">\")\nReturn $v\nEndFunc\n"
                   "Switch s(2)\nCase s(1), s(2), s(3)\nConsoleWrite(\"hit\")\nCase s(4)\nEndSwitch",
                   "<2><1><2>hit"},
        ScriptCase{"ContinueCaseFallsIntoTheNextBody",
                   "Switch 1\nCase 1\nConsoleWrite(\"a\")\nContinueCase\nCase 2\nConsoleWrite(\"b\")\nContinueCase\n"
                   "Case Else\nConsoleWrite(\"c\")\nContinueCase\nEndSwitch\nConsoleWrite(\"d\")",
                   "abcd"},
        ScriptCase{"ContinueCaseInSelectLeavesInnerLoops",
                   "Select\nCase 1 = 1\nFor $i = 1 To 3\nConsoleWrite($i)\nIf $i = 2 Then ContinueCase\nNext\n"
                   "Case 1 = 2\nConsoleWrite(\"x\")\nEndSelect\nConsoleWrite(\"y\")",
                   "12xy"},
        ScriptCase{"SwitchInsideSelectKeepsItsCases",
                   "Select\nCase 1\nSwitch 2\nCase 1\nConsoleWrite(\"no\")\nCase 2\nConsoleWrite(\"in\")\nEndSwitch\n"
                   "Case Else\nConsoleWrite(\"else\")\nEndSelect",
                   "in"},
        // Constants.
        ScriptCase{"ConstantsReadLikeVariables",
                   "Const $A = 2\nGlobal Const $B = $A * 3\nFunc f()\nLocal Const $C = 1\nReturn $A + $B + $C\nEndFunc\n"
                   "ConsoleWrite(f())",
                   "9"},
        ScriptCase{"ALocalMayShadowAGlobalConstant",
                   "Global Const $K = 1\nFunc f()\nLocal $K = 5\n$K += 1\nReturn $K\nEndFunc\nConsoleWrite(f() & $K)",
                   "61"},
        // Compound assignment.
        ScriptCase{"CompoundAssignmentOnVariables",
                   "$n = 10\n$n += 5\n$n -= 3\n$n *= 2\n$n /= 4\n$t = \"a\"\n$t &= \"b\" & 1\nConsoleWrite($n & $t)",
                   "6ab1"},
        ScriptCase{"CompoundAssignmentRunsSubscriptsOnce",
                   "Dim $a[3] = [1, 2, 3]\nGlobal $k = 0\nFunc next1()\n$k += 1\nReturn $k\nEndFunc\n"
                   "$a[next1()] += 10\n$a[0] &= \"x\"\nConsoleWrite($a[0] & $a[1] & $a[2] & $k)",
                   "1x1231"},
        // Array initialisers.
        ScriptCase{"InitialisersFillInOrder",
                   "Dim $a[4] = [1, \"b\", 2 + 1]\nLocal $m[2][3] = [[1, 2, 3], [4, 5]]\nDim $s[] = [7, 8]\n"
                   "ConsoleWrite($a[0] & $a[1] & $a[2] & \"[\" & $a[3] & \"]\" & $m[1][1] & \"[\" & $m[1][2] & \"]\" & UBound($s) & $s[1])",
                   "1b3[0]5[0]28"},
        // For...In.
        ScriptCase{"ForInWalksEveryElement",
                   "Local $a = StringSplit(\"x,y\", \",\")\nFor $e In $a\nConsoleWrite($e & \";\")\nNext\nConsoleWrite($e)",
                   "2;x;y;y"},
        ScriptCase{"ForInOverAnExpressionAndWithExitLoop",
                   "For $e In StringSplit(\"a,b,c\", \",\")\nIf $e = \"b\" Then ExitLoop\nConsoleWrite($e)\nNext",
                   "3a"},
        ScriptCase{"ForInSeesTheArrayItWalksChange",
                   "Dim $a[3] = [1, 2, 3]\nFor $e In $a\nConsoleWrite($e)\nIf $e = 1 Then $a[2] = 9\nNext",
                   "129"},
        // Scripts that named a function like a new word keep calling it.
        ScriptCase{"FunctionsNamedLikeNewWordsStayCalls",
                   "Func Switch($x)\nConsoleWrite(\"s\" & $x)\nEndFunc\nFunc Default()\nReturn \"d\"\nEndFunc\n"
                   "Func In()\nReturn \"i\"\nEndFunc\nSwitch (1)\nConsoleWrite(Default() & In())",
                   "s1di"}),
    CaseName());

// One script that must fail, with where and how its single error report should read.
struct AddedErrorCase {
  const char* name;
  const char* script;
  int line;          // 1-based line of the report
  const char* text;  // the line as written
  // Plain number compared with lastError; both argument-count cases use 112, and the cases from
  // AssignToConstant to ConstantPassedByRef all use 174.
  int error;
  // Otherwise the count of leading characters of text copied before the caret, so 0 puts the caret
  // at the start of the line.
  int column;  // -1: no caret
};

// Fixture for scripts that must stop with exactly one reported error.
class AddedStatementError : public ::testing::TestWithParam<AddedErrorCase> {};

// Checks the error code, that only one error occurred, the line number in the report header, and
// the report's closing lines, which hold the source line and the caret.
TEST_P(AddedStatementError, ReportsWithCaret) {
  const AddedErrorCase& c = GetParam();
  ScriptResult r = runScript(c.script);
  EXPECT_EQ(r.lastError, c.error) << c.script;
  // A second report, such as one from code after the fault, would fail this.
  EXPECT_EQ(r.errorCount, 1) << c.script;
  // Only the header's line number is located here; the message between "==>" and the source line
  // is not checked by this test.
  EXPECT_NE(r.output.find(" (" + std::to_string(c.line) + ") : ==> "), std::string::npos) << r.output;
  // The report ends with the source line plus a space and newline, then the text up to the caret
  // column and "^ ERROR". For TooManyArguments (column 5) the tail is "f(1, 2) \nf(1, ^ ERROR\n".
  // With column -1 the caret line is empty, so EndSwitchAlone expects "EndSwitch \n\n".
  const std::string tail = std::string(c.text) + " \n" +
                           (c.column >= 0 ? std::string(c.text).substr(0, static_cast<size_t>(c.column)) + "^ ERROR" : "") +
                           "\n";
  // Compares the last tail.size() characters. std::min keeps the start position at 0 when the
  // output is shorter than the tail, where substr would otherwise throw, so a short output fails
  // as a plain mismatch.
  EXPECT_EQ(r.output.substr(r.output.size() - std::min(r.output.size(), tail.size())), tail) << r.output;
}

// Columns count the characters before the offending token. In "Func f($a = 1, $b)" column 15 is
// the "$" of $b, and in "For $e In $s" column 10 is the "$" of $s. DefaultsMustTrail and
// DefaultNotALiteral contain no call, so their faults are reported from the definition alone.
INSTANTIATE_TEST_SUITE_P(
    Errors, AddedStatementError,
    ::testing::Values(
        AddedErrorCase{"TooFewArguments", "Func f($a, $b = 1)\nEndFunc\nf()", 3, "f()", 112, 0},
        AddedErrorCase{"TooManyArguments", "Func f($a = 1)\nEndFunc\nf(1, 2)", 3, "f(1, 2)", 112, 5},
        AddedErrorCase{"DefaultForARequiredParameter", "Func f($a)\nEndFunc\nf(Default)", 3, "f(Default)", 110, 2},
        AddedErrorCase{"DefaultsMustTrail", "Func f($a = 1, $b)\nEndFunc", 1, "Func f($a = 1, $b)", 104, 15},
        AddedErrorCase{"DefaultNotALiteral", "Func f($a = $x)\nEndFunc", 1, "Func f($a = $x)", 104, 12},
        AddedErrorCase{"AssignToConstant", "Const $X = 1\n$X = 2", 2, "$X = 2", 174, 0},
        AddedErrorCase{"CompoundOnConstant", "Global Const $X = 1\nFunc f()\n$X += 1\nEndFunc\nf()", 3, "$X += 1", 174,
                       0},
        AddedErrorCase{"ConstantElement", "Const $A[2] = [1, 2]\n$A[0] = 5", 2, "$A[0] = 5", 174, 0},
        AddedErrorCase{"RedeclareConstant", "Const $X = 1\nDim $X = 2", 2, "Dim $X = 2", 174, 4},
        AddedErrorCase{"ConstantAsForCounter", "Const $I = 1\nFor $I = 1 To 2\nNext", 2, "For $I = 1 To 2", 174, 4},
        AddedErrorCase{"ConstantPassedByRef", "Func f(ByRef $v)\nEndFunc\nConst $C = 1\nf($C)", 4, "f($C)", 174, 2},
        AddedErrorCase{"ConstantWithoutValue", "Const $X", 1, "Const $X", 128, 8},
        AddedErrorCase{"CompoundOnUndeclared", "$nope += 1", 1, "$nope += 1", 121, 0},
        AddedErrorCase{"TooManyInitialValues", "Dim $a[2] = [1, 2, 3]", 1, "Dim $a[2] = [1, 2, 3]", 175, 4},
        AddedErrorCase{"TooManyInnerValues", "Dim $m[2][1] = [[1], [2, 3]]", 1, "Dim $m[2][1] = [[1], [2, 3]]", 175, 4},
        AddedErrorCase{"InitialiserShape", "Dim $m[2][2] = [1, 2]", 1, "Dim $m[2][2] = [1, 2]", 110, 16},
        AddedErrorCase{"ForInNotAnArray", "$s = 5\nFor $e In $s\nNext", 2, "For $e In $s", 176, 10},
        AddedErrorCase{"SwitchWithoutEnd", "Switch 1\nCase 1", 2, "Case 1", 171, -1},
        AddedErrorCase{"EndSwitchAlone", "EndSwitch", 1, "EndSwitch", 172, -1},
        AddedErrorCase{"ContinueCaseOutside", "ContinueCase", 1, "ContinueCase", 173, -1},
        AddedErrorCase{"CaseInsideWhileInsideSwitch", "Switch 1\nWhile 0\nCase 1\nWend\nEndSwitch", 3, "Case 1", 152,
                       -1}),
    CaseName());

}  // namespace
}  // namespace wexlar

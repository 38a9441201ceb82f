// Variables, scopes and declarations; arrays and their errors; the
// built-ins Eval, Assign, IsDeclared, UBound and VarType.
#include <gtest/gtest.h>

#include "support/script_harness.h"

namespace wexlar {
namespace {

class Variables : public ::testing::TestWithParam<ScriptCase> {};

// Same check as the call tests: exact output and zero reported errors.
TEST_P(Variables, ProducesOutput) {
  const ScriptCase& c = GetParam();
  ScriptResult r = runScript(c.script);
  EXPECT_EQ(r.output, c.output) << c.script;
  EXPECT_EQ(r.errorCount, 0) << c.script;
}

// IsDeclared gives 1 for a global, -1 for a local and 0 for an undeclared name. At top level,
// Local still makes a global. Dim inside a function reuses an existing global, so it prints 1 and
// then 5. Local shadows the global: it prints -1 and 5, and afterwards the global 1. A plain
// assignment in a function makes a local that is gone after the call. Each call starts without
// locals, and each recursion level keeps its own $x, so r(3) returns 3.
INSTANTIATE_TEST_SUITE_P(
    Scopes, Variables,
    ::testing::Values(
        ScriptCase{"CaseInsensitive", "$X = 1\n$x = $x + 1\nConsoleWrite($X)", "2"},
        ScriptCase{"SelfReferenceOnCreation", "$new = $new & \"x\"\nConsoleWrite($new)", "x"},
        ScriptCase{"LocalAtTopIsGlobal", "Local $x = 1\nConsoleWrite(IsDeclared(\"x\"))", "1"},
        ScriptCase{"DimReusesGlobalInFunction",
                   "Global $g = 1\nf()\nConsoleWrite($g)\nFunc f()\nDim $g = 5\nConsoleWrite(IsDeclared(\"g\"))\nEndFunc",
                   "15"},
        ScriptCase{"LocalShadowsGlobal",
                   "Global $g = 1\nf()\nConsoleWrite($g)\nFunc f()\nLocal $g = 5\nConsoleWrite(IsDeclared(\"g\") & $g)\nEndFunc",
                   "-151"},
        ScriptCase{"AssignInFunctionMakesLocal",
                   "f()\nConsoleWrite(IsDeclared(\"t\"))\nFunc f()\n$t = 1\nConsoleWrite(IsDeclared(\"t\"))\nEndFunc", "-10"},
        ScriptCase{"CallerLocalsInvisible",
                   "f()\nFunc f()\nLocal $mine = 1\ng()\nEndFunc\nFunc g()\nConsoleWrite(IsDeclared(\"mine\"))\nEndFunc", "0"},
        ScriptCase{"DimListAndRedeclareKeepsValue",
                   "Dim $a, $b = 2, $c[3]\nDim $b\nConsoleWrite(VarType($a) & $b & UBound($c))", "423"},
        ScriptCase{"EvalAssign",
                   "$x = 3\nConsoleWrite(Eval(\"x\") & \"|\" & Eval(\"nosuch\") & @error & \"|\" & Eval(\"1+1\") & @error)",
                   "3|1|1"},
        ScriptCase{"AssignFlags",
                   "ConsoleWrite(Assign(\"n\", 7, 4) & IsDeclared(\"n\"))\nConsoleWrite(Assign(\"n\", 7) & $n)\n"
                   "ConsoleWrite(Assign(\"n\", 8, 4) & $n)",
                   "001718"},
        ScriptCase{"AssignGlobalFromFunction",
                   "f()\nConsoleWrite($made)\nFunc f()\nAssign(\"made\", \"g\", 2)\nAssign(\"loc\", 1)\n"
                   "ConsoleWrite(IsDeclared(\"loc\"))\nEndFunc",
                   "-1g"},
        ScriptCase{"CallsStartWithNoLocals",
                   "f()\nf()\nFunc f()\nConsoleWrite(IsDeclared(\"t\"))\nLocal $t = 1\nEndFunc", "00"},
        ScriptCase{"EachRecursionLevelOwnsItsLocals",
                   "ConsoleWrite(r(3))\nFunc r($n)\nLocal $x = $n\nIf $n > 0 Then r($n - 1)\nReturn $x\nEndFunc", "3"},
        ScriptCase{"TextNamesMeetTokenNames",
                   "Assign(\"MiXed\", 4)\nConsoleWrite($mixed & Eval(\"MIXED\") & IsDeclared(\"mIxEd\"))", "441"},
        ScriptCase{"NameSeenButNotDeclared",
                   "ConsoleWrite(IsDeclared(\"later\") & Eval(\"later\") & @error)\n$later = 1", "01"},
        ScriptCase{"ByRefReachesCallersLocal",
                   "f()\nFunc f()\nLocal $v = 1\ng($v)\nConsoleWrite($v)\nEndFunc\nFunc g(ByRef $x)\n$x = $x + 1\nEndFunc",
                   "2"},
        ScriptCase{"VarTypes",
                   "Dim $a[2]\nConsoleWrite(VarType(1) & VarType(2147483648) & VarType(1.0) & VarType(\"1\") & VarType($a))",
                   "12345"}),
    caseName);

// Fresh elements print 0 and have VarType 1. Subscripts convert: 1.9 truncates to 1, and "1"
// becomes 1. ReDim keeps the elements common to both shapes: $a[2] keeps "x" and the new $a[4] is
// 0. In two dimensions, $a[1][0] keeps 7 while $a[0][1] lies outside [3][1] and is dropped. A
// second Dim recreates the array with zeros. Array assignment copies deeply, also for an array
// stored in an element. UBound with a dimension past the last sets @error 2, and on a non-array it
// sets @error 1. A right side that ReDims the target still stores into the resized array.
INSTANTIATE_TEST_SUITE_P(
    Arrays, Variables,
    ::testing::Values(
        ScriptCase{"FreshElementIsZero", "Dim $a[3]\nConsoleWrite($a[0] & VarType($a[2]))", "01"},
        ScriptCase{"TwoDimensions",
                   "Dim $a[2][3]\n$a[1][2] = \"x\"\n$a[0][2] = \"y\"\nConsoleWrite($a[1][2] & $a[0][2] & UBound($a, 0) & "
                   "UBound($a, 1) & UBound($a, 2))",
                   "xy223"},
        ScriptCase{"SubscriptConversions", "Dim $a[3]\n$a[1] = 5\nConsoleWrite($a[1.9] & $a[\"1\"])", "55"},
        ScriptCase{"ReDimKeepsCommon",
                   "Dim $a[3]\n$a[2] = \"x\"\nReDim $a[5]\nConsoleWrite($a[2] & $a[4] & UBound($a))\nReDim $a[2]\n"
                   "ConsoleWrite(UBound($a))\nReDim $a[2][2]\nConsoleWrite($a[1][1])",
                   "x0520"},
        ScriptCase{"ReDimTwoDimensions",
                   "Dim $a[2][2]\n$a[1][0] = 7\n$a[0][1] = 8\nReDim $a[3][1]\nConsoleWrite($a[1][0] & $a[0][0] & UBound($a, 2))",
                   "701"},
        ScriptCase{"DimRecreatesArray", "Dim $a[2]\n$a[1] = 4\nDim $a[2]\nConsoleWrite($a[1])", "0"},
        ScriptCase{"CopyIsDeep", "Dim $a[2]\n$a[0] = 1\n$b = $a\n$b[0] = 2\nConsoleWrite($a[0] & $b[0])", "12"},
        ScriptCase{"ScalarReplacesArray", "Dim $a[2]\n$a = 5\nConsoleWrite(VarType($a) & $a)", "15"},
        ScriptCase{"NestedArrayWhole",
                   "Dim $in[2]\n$in[1] = \"deep\"\nDim $out[1]\n$out[0] = $in\n$copy = $out[0]\nConsoleWrite($copy[1])", "deep"},
        ScriptCase{"UBoundErrors",
                   "Dim $a[2][3]\nConsoleWrite(UBound($a, 3) & @error & \"|\" & UBound(\"x\") & @error & \"|\" & UBound($a))",
                   "02|01|2"},
        ScriptCase{"RightSideReDimsTarget",
                   "Dim $a[2]\n$a[1] = f()\nConsoleWrite(UBound($a) & $a[1])\n"
                   "Func f()\nReDim $a[4]\nReturn \"v\"\nEndFunc",
                   "4v"}),
    caseName);

// Unlike the call-error row, this also carries the 1-based line number that the report's header
// must name.
struct ErrorCase {
  const char* name;
  const char* script;
  int line;          // 1-based line of the report
  const char* text;  // the line as written
  int error;
  int column;
};

class VariableError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(VariableError, ReportsWithCaret) {
  const ErrorCase& c = GetParam();
  ScriptResult r = runScript(c.script);
  EXPECT_EQ(r.lastError, c.error) << c.script;
  EXPECT_EQ(r.errorCount, 1) << c.script;
  EXPECT_EQ(r.exitCode, 1);
  // The header must contain " (line) : ==> " somewhere, which separately confirms the reported
  // line number, not just its echoed text.
  EXPECT_NE(r.output.find(" (" + std::to_string(c.line) + ") : ==> "), std::string::npos) << r.output;
  const std::string tail = std::string(c.text) + " \n" +
                           (c.column >= 0 ? std::string(c.text).substr(0, static_cast<size_t>(c.column)) + "^ ERROR" : "") +
                           "\n";
  // std::min keeps substr's start at or after zero: an output shorter than the tail is compared
  // whole and fails as a mismatch instead of throwing.
  EXPECT_EQ(r.output.substr(r.output.size() - std::min(r.output.size(), tail.size())), tail) << r.output;
}

std::string errorName(const ::testing::TestParamInfo<ErrorCase>& info) { return info.param.name; }

// Columns trace to the token at fault. In "$b = $a[-1]", column 8 is the "-". In "Dim
// $a[4096][4096]", column 13 is the first digit of the second size. AssignPastEnd and
// AssignUndeclaredArray put the caret at column 0, the start of the statement. With
// MustDeclareVars set through Opt, a plain assignment to a new name becomes an error.
INSTANTIATE_TEST_SUITE_P(
    Errors, VariableError,
    ::testing::Values(
        ErrorCase{"ReadUndeclared", "$x = $y", 1, "$x = $y", 121, 5},
        ErrorCase{"IndexPastEnd", "Dim $a[2]\n$b = $a[2]", 2, "$b = $a[2]", 122, 5},
        ErrorCase{"NegativeIndex", "Dim $a[2]\n$b = $a[-1]", 2, "$b = $a[-1]", 123, 8},
        ErrorCase{"MissingBracket", "Dim $a[2]\n$b = $a[1", 2, "$b = $a[1", 123, 8},
        ErrorCase{"TooManySubscripts", "Dim $a[2]\n$b = $a[0][0]", 2, "$b = $a[0][0]", 122, 5},
        ErrorCase{"SubscriptOnScalar", "$s = 1\n$b = $s[0]", 2, "$b = $s[0]", 124, 7},
        ErrorCase{"AssignPastEnd", "Dim $a[2]\n$a[5] = 1", 2, "$a[5] = 1", 122, 0},
        ErrorCase{"DimZero", "Dim $a[0]", 1, "Dim $a[0]", 123, 7},
        ErrorCase{"DimEmptySize", "Dim $a[]", 1, "Dim $a[]", 110, 7},
        ErrorCase{"DimTooLarge", "Dim $a[4096][4096]", 1, "Dim $a[4096][4096]", 130, 13},
        ErrorCase{"DimHugeProduct", "Dim $a[65536][65536]", 1, "Dim $a[65536][65536]", 130, 14},
        ErrorCase{"DimNoVariable", "Dim 5", 1, "Dim 5", 127, 0},
        ErrorCase{"DimTwoVariables", "Dim $x $y", 1, "Dim $x $y", 123, 7},
        ErrorCase{"DimInitialiserAfterSizes", "Dim $a[3] = 1", 1, "Dim $a[3] = 1", 123, 10},
        ErrorCase{"ReDimString", "$s = \"a\"\nReDim $s[2]", 2, "ReDim $s[2]", 113, 6},
        ErrorCase{"ReDimUndeclared", "ReDim $u[2]", 1, "ReDim $u[2]", 121, 6},
        ErrorCase{"AssignUndeclaredArray", "$u[0] = 1", 1, "$u[0] = 1", 141, 0},
        ErrorCase{"MustDeclareVars", "Opt(\"MustDeclareVars\", 1)\n$u = 1", 2, "$u = 1", 121, 0},
        ErrorCase{"NoEqualSign", "$x 5", 1, "$x 5", 128, 3},
        ErrorCase{"TextAfterAssignment", "$x = 1 Then", 1, "$x = 1 Then", 114, 7}),
    errorName);

// 65 subscripts are one more than allowed. The column is 6 for "Dim $a", plus 64 groups of "[1]"
// at 3 characters each, plus 1, giving 199, which is the "1" inside the 65th bracket.
TEST(VariableError, SixtyFiveDimensions) {
  std::string line = "Dim $a";
  for (int i = 0; i < 65; ++i) line += "[1]";
  ScriptResult r = runScript(line);
  EXPECT_EQ(r.lastError, 125);
  EXPECT_EQ(r.output, errorReport(1, "Too many subscripts used for an array.", line, 6 + 64 * 3 + 1));
}

// "Dim $a = 4, 5" fails at "5", but $a has already been given 4. The exit function still runs
// after the error and writes that 4 as the last output character.
TEST(VariableError, EarlierDeclarationsKeepEffect) {
  ScriptResult r = runScript("Func OnWexlarExit()\nConsoleWrite($a)\nEndFunc\nDim $a = 4, 5");
  EXPECT_EQ(r.lastError, 127);
  EXPECT_EQ(r.output.substr(r.output.size() - 1), "4");
}

}  // namespace
}  // namespace wexlar

// User function calls (parameters by value and ByRef, return values, Call,
// SetError, recursion limit) and built-in call dispatch.
#include <gtest/gtest.h>

#include "engine/builtin_table.h"
#include "support/script_harness.h"

namespace wexlar {
namespace {

class Calls : public ::testing::TestWithParam<ScriptCase> {};

// Besides exact output, every row must finish with no script error reported, so a row that errors
// but happens to print the right text still fails.
TEST_P(Calls, ProducesOutput) {
  const ScriptCase& c = GetParam();
  ScriptResult r = runScript(c.script);
  EXPECT_EQ(r.output, c.output) << c.script;
  EXPECT_EQ(r.errorCount, 0) << c.script;
}

// ByRef binds to the caller's variable or array element. The binding survives a ReDim in the
// callee: after growing, the write lands in $a[2]. After shrinking to one element, $e still reads
// 7 inside h. When the later argument g() ReDims $a to 6, $a[1] is still written, giving "46".
// Arrays passed by value are copied, so the callee prints 2 and the caller keeps 1.
INSTANTIATE_TEST_SUITE_P(
    UserFunctions, Calls,
    ::testing::Values(
        ScriptCase{"ByValue", "$v = 1\nf($v)\nConsoleWrite($v)\nFunc f($x)\n$x = 5\nEndFunc", "1"},
        ScriptCase{"ByRefPlain", "$v = 1\ng($v)\nConsoleWrite($v)\nFunc g(ByRef $x)\n$x = 5\nEndFunc", "5"},
        ScriptCase{"ByRefElement",
                   "Dim $arr[3]\nh($arr[2])\nConsoleWrite($arr[2] & $arr[1])\nFunc h(ByRef $e)\n$e = 9\nEndFunc", "90"},
        ScriptCase{"ByRefElementAfterGrow",
                   "Dim $a[3]\nh($a[2])\nConsoleWrite($a[2])\nFunc h(ByRef $e)\nReDim $a[5]\n$e = 7\nEndFunc", "7"},
        ScriptCase{"ByRefElementAfterShrink",
                   "Dim $a[3]\nh($a[2])\nConsoleWrite(UBound($a))\nFunc h(ByRef $e)\nReDim $a[1]\n$e = 7\n"
                   "ConsoleWrite($e)\nEndFunc",
                   "71"},
        ScriptCase{"ByRefElementArgumentReDims",
                   "Dim $a[3]\nh($a[1], g())\nConsoleWrite($a[1] & UBound($a))\nFunc g()\nReDim $a[6]\nEndFunc\n"
                   "Func h(ByRef $e, $x)\n$e = 4\nEndFunc",
                   "46"},
        ScriptCase{"ByRefPassedOn",
                   "$v = 1\na($v)\nConsoleWrite($v)\nFunc a(ByRef $x)\nb($x)\nEndFunc\nFunc b(ByRef $y)\n$y = 3\nEndFunc", "3"},
        ScriptCase{"ByRefArrayReDim",
                   "Dim $a[1]\nr($a)\nConsoleWrite(UBound($a))\nFunc r(ByRef $x)\nReDim $x[4]\nEndFunc", "4"},
        ScriptCase{"ArrayByValueIsCopy",
                   "Dim $a[2]\n$a[0] = 1\nf($a)\nConsoleWrite($a[0])\nFunc f($x)\n$x[0] = 2\nConsoleWrite($x[0])\nEndFunc",
                   "21"},
        ScriptCase{"ReturnValue", "ConsoleWrite(sq(7) + 1)\nFunc sq($n)\nReturn $n * $n\nEndFunc", "50"},
        ScriptCase{"NoReturnIsZero",
                   "ConsoleWrite(f())\nFunc f()\n$t = five()\nSleep(1)\nEndFunc\nFunc five()\nReturn 5\nEndFunc", "0"},
        ScriptCase{"ReturnInsideLoops",
                   "ConsoleWrite(f() & g())\nFunc f()\nFor $i = 1 To 10\nWhile 1\nIf $i = 3 Then Return $i\nExitLoop\nWend\n"
                   "Next\nEndFunc\nFunc g()\nReturn \"|\"\nEndFunc",
                   "3|"},
        ScriptCase{"ArgumentsLeftToRight",
                   "f(p(1), p(2), p(3))\nFunc f($a, $b, $c)\nConsoleWrite(\"=\" & $a & $b & $c)\nEndFunc\n"
                   "Func p($n)\nConsoleWrite($n)\nReturn $n\nEndFunc",
                   "123=123"},
        ScriptCase{"CallBuiltin",
                   "ConsoleWrite(Call(\"f\") & Call(\"F\") & \"|\" & Call(\"nosuch\") & @error)\nFunc f()\nEndFunc", "11|11"},
        ScriptCase{"CallReturnsValue", "ConsoleWrite(Call(\"f\"))\nFunc f()\nReturn \"r\"\nEndFunc", "r"},
        ScriptCase{"SetErrorSurvivesReturn",
                   "$r = e()\nConsoleWrite($r & \",\" & @error)\nFunc e()\nSetError(3)\nReturn 7\nEndFunc", "7,3"},
        ScriptCase{"ErrorResetByNextBuiltin",
                   "SetError(4)\nConsoleWrite(@error)\nStringLen(\"\")\nConsoleWrite(@error)", "40"},
        ScriptCase{"RecursionWithinLimit",
                   "ConsoleWrite(r(382))\nFunc r($n)\nIf $n = 0 Then Return 0\nReturn r($n - 1) + 1\nEndFunc", "382"},
        ScriptCase{"SleepReturnsOne", "ConsoleWrite(Sleep(20) & Sleep(0))", "11"}),
    caseName);

// Built-in argument lists accept a trailing comma and redundant brackets, and BitAnd takes more
// than two arguments: 7 AND 6 is 6, and 6 AND 3 is 2.
INSTANTIATE_TEST_SUITE_P(
    Builtins, Calls,
    ::testing::Values(ScriptCase{"TrailingComma", "ConsoleWrite(StringLen(\"a\",))", "1"},
                      ScriptCase{"NestedBrackets", "ConsoleWrite(StringLen(((\"abc\"))))", "3"},
                      ScriptCase{"OpenEndedList", "ConsoleWrite(BitAnd(7, 6, 3))", "2"},
                      ScriptCase{"ConsoleWriteConcatenates", "ConsoleWrite(\"a\")\nConsoleWrite(\"b\")", "ab"}),
    caseName);

// Describes one expected error report. A negative column means the report has no caret line.
struct ErrorCase {
  const char* name;
  const char* script;
  const char* line;  // the reported line as written
  int error;
  int column;
};

class CallError : public ::testing::TestWithParam<ErrorCase> {};

// Every row must produce exactly one error with the given code and end the script with exit code
// 1.
TEST_P(CallError, ReportsWithCaret) {
  const ErrorCase& c = GetParam();
  ScriptResult r = runScript(c.script);
  EXPECT_EQ(r.lastError, c.error) << c.script;
  EXPECT_EQ(r.errorCount, 1) << c.script;
  EXPECT_EQ(r.exitCode, 1);
  // Builds the expected end of the output: the line followed by a space and a newline, then the
  // line's first column characters with "^ ERROR". For "f(1, 2)" at column 5 this gives "f(1, 2)
  // \nf(1, ^ ERROR\n". With column -1 only an empty line follows, as in "Return r($n - 1) + 1
  // \n\n".
  const std::string tail = std::string(c.line) + " \n" +
                           (c.column >= 0 ? std::string(c.line).substr(0, static_cast<size_t>(c.column)) + "^ ERROR" : "") +
                           "\n";
  // substr with a start past the string's end would throw std::out_of_range, so a short output
  // must stop the test here instead.
  ASSERT_GE(r.output.size(), tail.size()) << r.output;
  EXPECT_EQ(r.output.substr(r.output.size() - tail.size()), tail) << r.output;
}

std::string errorName(const ::testing::TestParamInfo<ErrorCase>& info) { return info.param.name; }

// The caret marks where each fault was found. For TooManyArguments it sits under "2", the first
// extra argument. For ByRefExpression it sits under "+" in "g($v + 1)". For ByRefLiteral it sits
// under the literal 3. For TextAfterCall it sits under the stray "1". RecursionLimit uses 383, one
// level more than the passing 382 row, and reports the recursive Return line without a caret.
INSTANTIATE_TEST_SUITE_P(
    Errors, CallError,
    ::testing::Values(
        ErrorCase{"TooFewArguments", "f()\nFunc f($a)\nEndFunc", "f()", 112, 0},
        ErrorCase{"TooManyArguments", "f(1, 2)\nFunc f($a)\nEndFunc", "f(1, 2)", 112, 5},
        ErrorCase{"ByRefLiteral", "g(3)\nFunc g(ByRef $x)\nEndFunc", "g(3)", 145, 2},
        ErrorCase{"ByRefExpression", "$v = 1\ng($v + 1)\nFunc g(ByRef $x)\nEndFunc", "g($v + 1)", 145, 5},
        ErrorCase{"ByRefUndeclared", "g($nope)\nFunc g(ByRef $x)\nEndFunc", "g($nope)", 121, 2},
        ErrorCase{"NoBracket", "$x = f\nFunc f()\nEndFunc", "$x = f", 111, 5},
        ErrorCase{"UnclosedCall", "f(1\nFunc f($a)\nEndFunc", "f(1", 111, 0},
        ErrorCase{"TextAfterCall", "f() 1\nFunc f()\nEndFunc", "f() 1", 114, 4},
        ErrorCase{"BuiltinTooFew", "StringLen()", "StringLen()", 112, 0},
        ErrorCase{"BuiltinTooMany", "StringLen(\"a\", \"b\")", "StringLen(\"a\", \"b\")", 112, 0},
        ErrorCase{"BuiltinUnclosed", "StringLen(\"a\"", "StringLen(\"a\"", 111, 10},
        ErrorCase{"BuiltinNoBracket", "ConsoleWrite \"x\"", "ConsoleWrite \"x\"", 111, 0},
        ErrorCase{"BuiltinTextAfter", "ConsoleWrite(\"\") 5", "ConsoleWrite(\"\") 5", 114, 17},
        ErrorCase{"ErrorInsideFunction", "f()\nConsoleWrite(\"not reached\")\nFunc f()\n$x = $nope\nEndFunc",
                  "$x = $nope", 121, 5},
        ErrorCase{"RecursionLimit", "r(383)\nFunc r($n)\nIf $n = 0 Then Return 0\nReturn r($n - 1) + 1\nEndFunc",
                  "Return r($n - 1) + 1", 154, -1}),
    errorName);

// The error inside f() abandons the whole calling statement, so the "<" operand, although
// evaluated first, is never written.
TEST(CallError, ErrorInsideFunctionAbandonsCallerStatement) {
  ScriptResult r = runScript("ConsoleWrite(\"<\" & f() & \">\")\nFunc f()\n$x = $nope\nEndFunc");
  EXPECT_EQ(r.lastError, 121);
  EXPECT_EQ(r.output.find('<'), std::string::npos) << r.output;
}

// Takes the first table entry that has no handler and calls it with its minimum argument count.
// With minArgs 2 the line is "Name(0, 0)", since the first argument gets no comma. The test is
// skipped when every entry has a handler.
TEST(CallError, UnavailableBuiltinNamesItself) {
  const BuiltinEntry* missing = nullptr;
  for (const BuiltinEntry& entry : builtinTable())
    if (!entry.handler) {
      missing = &entry;
      break;
    }
  if (!missing) GTEST_SKIP() << "every built-in is available";
  std::string line = std::string(missing->name) + "(";
  for (int i = 0; i < missing->minArgs; ++i) line += i ? ", 0" : "0";
  line += ")";
  ScriptResult r = runScript(line);
  EXPECT_EQ(r.lastError, 170);
  // The report for this error has no caret line. The built-in's own name follows the echoed line
  // instead.
  EXPECT_EQ(r.output, " (1) : ==> Function not available in this version of Wexlar:: \n" + line + " \n" +
                          missing->name + "\n");
}

}  // namespace
}  // namespace wexlar

// Errors of the pre-pass (nothing runs, exit code 1) and of statements at run
// time, each with its exact report line and caret column.
#include <gtest/gtest.h>

#include "support/script_harness.h"

namespace wexlar {
namespace {

// One table row: a script, the error code it must end with, and the line, text, column and message
// of the report it must print.
struct ErrorCase {
  const char* name;
  // Lines are separated by \n, and the report's line number counts those lines from 1.
  const char* script;
  int line;          // 1-based line named by the report
  const char* text;  // that line as written
  // Numeric code compared with the run's lastError.
  int error;
  int column;        // -1: no caret
  // The exact message text that is passed to errorReport.
  const char* message;
};

class ScriptError : public ::testing::TestWithParam<ErrorCase> {};

// Every case must stop the script with exactly one error and exit code 1. The output must end with
// the report that errorReport builds from the case's line, message, text and column; only the tail
// is compared.
TEST_P(ScriptError, ReportsExactly) {
  const ErrorCase& c = GetParam();
  ScriptResult r = runScript(c.script);
  EXPECT_EQ(r.lastError, c.error) << c.script;
  EXPECT_EQ(r.errorCount, 1) << c.script;
  EXPECT_EQ(r.exitCode, 1) << c.script;
  // Columns count from 0 within the line's text. In "Func f(5)", column 7 is the 5; in "$x = 1 +
  // nothere()", column 9 is the n of the unknown name.
  const std::string report = errorReport(c.line, c.message, c.text, c.column);
  // This check runs first and is fatal: without it, size() minus report.size() would wrap around
  // and substr would throw std::out_of_range instead of failing the expectation.
  ASSERT_GE(r.output.size(), report.size()) << r.output;
  EXPECT_EQ(r.output.substr(r.output.size() - report.size()), report) << r.output;
}

// Every script starts with a line that would print if anything ran.
INSTANTIATE_TEST_SUITE_P(
    PrePass, ScriptError,
    ::testing::Values(
        ErrorCase{"FuncTwoParamsNoComma", "ConsoleWrite(1)\nFunc f($a $b)\nEndFunc", 2, "Func f($a $b)", 104, -1,
                  "Badly formatted \"Func\" statement."},
        ErrorCase{"FuncLiteralParam", "ConsoleWrite(1)\nFunc f(5)\nEndFunc", 2, "Func f(5)", 104, 7,
                  "Badly formatted \"Func\" statement."},
        ErrorCase{"FuncBuiltinName", "ConsoleWrite(1)\nFunc MsgBox()\nEndFunc", 2, "Func MsgBox()", 104, -1,
                  "Badly formatted \"Func\" statement."},
        ErrorCase{"FuncTextAfter", "ConsoleWrite(1)\nFunc f() 1\nEndFunc", 2, "Func f() 1", 114, -1,
                  "Illegal text at the end of statement (one statement per line)."},
        ErrorCase{"DuplicateFunc", "ConsoleWrite(1)\nFunc f()\nEndFunc\nFunc F()\nEndFunc", 4, "Func F()", 132, -1,
                  "Duplicate function name."},
        ErrorCase{"IfWithoutEndIf", "ConsoleWrite(1)\nIf 1 Then\nConsoleWrite(2)", 3, "ConsoleWrite(2)", 115, -1,
                  "\"If\" statement has no matching \"EndIf\" statement."},
        ErrorCase{"EndIfClosesWhile", "ConsoleWrite(1)\nWhile 1\nEndIf", 3, "EndIf", 117, -1,
                  "\"EndIf\" statement with no matching \"If\" statement."},
        ErrorCase{"WendClosesFor", "ConsoleWrite(1)\nWhile 1\nFor $i = 1 To 2\nWend\nNext", 4, "Wend", 120, -1,
                  "\"Wend\" statement with no matching \"While\" statement."},
        ErrorCase{"CaseInsideIf", "ConsoleWrite(1)\nSelect\nCase 1\nIf 1 Then\nCase 2\nEndIf\nEndSelect", 5, "Case 2",
                  152, -1, "\"Case\" statement with no matching \"Select\" statement."},
        ErrorCase{"IfOpenAtFunc", "ConsoleWrite(1)\nIf 1 Then\nFunc f()\nEndFunc\nEndIf", 3, "Func f()", 115, -1,
                  "\"If\" statement has no matching \"EndIf\" statement."},
        ErrorCase{"UnknownFunctionNeverRun", "ConsoleWrite(1)\nIf 0 Then\n$x = 1 + nothere()\nEndIf", 3,
                  "$x = 1 + nothere()", 133, 9, "Unknown function name."},
        ErrorCase{"NestedSingleLineIf", "ConsoleWrite(1)\nIf 1 Then If 1 Then ConsoleWrite(2)", 2,
                  "If 1 Then If 1 Then ConsoleWrite(2)", 165, 10,
                  "This keyword cannot be used after a \"Then\" keyword."},
        ErrorCase{"IfWithoutThen", "ConsoleWrite(1)\nIf 1\nEndIf", 2, "If 1", 162, -1,
                  "\"If\" statements must have a \"Then\" keyword."},
        ErrorCase{"DoWithoutUntil", "ConsoleWrite(1)\nDo", 2, "Do", 146, -1,
                  "\"Do\" statement has no matching \"Until\" statement."},
        ErrorCase{"UntilWithoutDo", "ConsoleWrite(1)\nUntil 1", 2, "Until 1", 147, -1,
                  "\"Until\" statement with no matching \"Do\" statement."},
        ErrorCase{"NextWithoutFor", "ConsoleWrite(1)\nNext", 2, "Next", 149, -1,
                  "\"Next\" statement with no matching \"For\" statement."},
        ErrorCase{"ForWithoutNext", "ConsoleWrite(1)\nFor $i = 1 To 2", 2, "For $i = 1 To 2", 151, -1,
                  "\"For\" statement has no matching \"Next\" statement."},
        ErrorCase{"WhileWithoutWend", "ConsoleWrite(1)\nWhile 1", 2, "While 1", 119, -1,
                  "\"While\" statement has no matching \"Wend\" statement."},
        ErrorCase{"SelectWithoutEnd", "ConsoleWrite(1)\nSelect\nCase 1", 3, "Case 1", 160, -1,
                  "\"Select\" statement is missing \"EndSelect\" or \"Case\" statement."},
        ErrorCase{"EndSelectAlone", "ConsoleWrite(1)\nEndSelect", 2, "EndSelect", 153, -1,
                  "\"EndSelect\" statement with no matching \"Select\" statement."},
        ErrorCase{"ElseAlone", "ConsoleWrite(1)\nElse", 2, "Else", 116, -1,
                  "\"Else\" statement with no matching \"If\" statement."},
        ErrorCase{"FuncWithoutEnd", "ConsoleWrite(1)\nFunc f()", 2, "Func f()", 131, -1,
                  "\"Func\" statement has no matching \"EndFunc\"."},
        ErrorCase{"NestedFunc", "ConsoleWrite(1)\nFunc f()\nFunc g()\nEndFunc\nEndFunc", 3, "Func g()", 131, -1,
                  "\"Func\" statement has no matching \"EndFunc\"."},
        ErrorCase{"ExitLoopOutsideLoop", "ConsoleWrite(1)\nf()\nFunc f()\nExitLoop\nEndFunc", 4, "ExitLoop", 150, -1,
                  "\"ExitLoop/ContinueLoop\" statements only valid from inside a For/Do/While loop."},
        ErrorCase{"LexerError", "ConsoleWrite(1)\n$x = \"abc", 2, "$x = \"abc", 156, 5,
                  "String missing closing quote."}),
    caseName);

// These errors surface only when the statement executes, so the scripts need no leading line.
// Columns point at the offending token: 11 in "For $i = 1 Step 2" is the S of Step where To is
// expected, and 8 in "ElseIf 1" is the end of the line where Then is missing. ReturnTextAfter
// calls f() on its first line so that the Return line actually runs.
INSTANTIATE_TEST_SUITE_P(
    RunTime, ScriptError,
    ::testing::Values(
        ErrorCase{"TwoElse", "If 1 Then\n$a = 1\nElse\n$a = 2\nElse\n$a = 3\nEndIf", 5, "Else", 118, -1,
                  "Too many \"Else\" statements for matching \"If\" statement."},
        ErrorCase{"ElseIfAfterElse", "If 0 Then\nElse\nElseIf 1 Then\nEndIf", 3, "ElseIf 1 Then", 118, -1,
                  "Too many \"Else\" statements for matching \"If\" statement."},
        ErrorCase{"TextAfterElse", "If 0 Then\nElse 5\nEndIf", 2, "Else 5", 114, 5,
                  "Illegal text at the end of statement (one statement per line)."},
        ErrorCase{"ElseIfWithoutThen", "If 0 Then\nElseIf 1\nEndIf", 2, "ElseIf 1", 162, 8,
                  "\"If\" statements must have a \"Then\" keyword."},
        ErrorCase{"LiteralStartsLine", "5", 1, "5", 106, 0, "Unable to parse line."},
        ErrorCase{"KeywordStartsLine", "Then", 1, "Then", 129, -1, "Invalid keyword at the start of this line."},
        ErrorCase{"ForWithoutVariable", "For 5 = 1 To 2\nNext", 1, "For 5 = 1 To 2", 159, 4,
                  "\"For\" statement is badly formatted."},
        ErrorCase{"ForWithoutEqual", "For $i 1 To 2\nNext", 1, "For $i 1 To 2", 159, 7,
                  "\"For\" statement is badly formatted."},
        ErrorCase{"ForWithoutTo", "For $i = 1 Step 2\nNext", 1, "For $i = 1 Step 2", 159, 11,
                  "\"For\" statement is badly formatted."},
        ErrorCase{"ForTextAfterStep", "For $i = 1 To 2 Step 1 Then\nNext", 1, "For $i = 1 To 2 Step 1 Then", 114, 23,
                  "Illegal text at the end of statement (one statement per line)."},
        ErrorCase{"ForMustDeclare", "Opt(\"MustDeclareVars\", 1)\nFor $i = 1 To 2\nNext", 2, "For $i = 1 To 2", 121,
                  4, "Variable used without being declared."},
        ErrorCase{"WhileTextAfter", "While 1 Then\nWend", 1, "While 1 Then", 114, 8,
                  "Illegal text at the end of statement (one statement per line)."},
        ErrorCase{"SelectWithoutCase", "Select\nEndSelect", 1, "Select", 160, -1,
                  "\"Select\" statement is missing \"EndSelect\" or \"Case\" statement."},
        ErrorCase{"CaseTextAfterElse", "Select\nCase Else 1\nEndSelect", 2, "Case Else 1", 114, 10,
                  "Illegal text at the end of statement (one statement per line)."},
        ErrorCase{"ExitTextAfter", "Exit 5 Then", 1, "Exit 5 Then", 114, 7,
                  "Illegal text at the end of statement (one statement per line)."},
        ErrorCase{"ReturnTextAfter", "f()\nFunc f()\nReturn 1 To\nEndFunc", 3, "Return 1 To", 114, 9,
                  "Illegal text at the end of statement (one statement per line)."}),
    caseName);

// A run-time error, 121 from reading the undeclared $nope, still lets OnWexlarExit run. Its output
// is read from the end of the text: a bar followed by @ExitCode and @ExitMethod joined, expected
// as "|10".
TEST(ScriptErrorExit, ExitFunctionSeesErrorExitCode) {
  ScriptResult r = runScript("$x = $nope\nFunc OnWexlarExit()\nConsoleWrite(\"|\" & @ExitCode & @ExitMethod)\nEndFunc");
  EXPECT_EQ(r.lastError, 121);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.output.substr(r.output.size() - 3), "|10");
}

TEST(ScriptErrorExit, PrePassErrorRunsNothing) {
  ScriptResult r = runScript("ConsoleWrite(1)\nFunc OnWexlarExit()\nConsoleWrite(2)\nEndFunc\nWend");
  EXPECT_EQ(r.lastError, 120);
  EXPECT_EQ(r.exitCode, 1);
  // Neither the first line nor the exit function ran: the report is all there is.
  EXPECT_EQ(r.output, errorReport(5, "\"Wend\" statement with no matching \"While\" statement.", "Wend", -1));
}

}  // namespace
}  // namespace wexlar

// Lines and expressions run from their compiled form: each script's output,
// error reports (with their carets) included, is what the case expects, and
// a case ends on at most the one error it shows.
#include <gtest/gtest.h>

#include "support/script_harness.h"

namespace wexlar {
namespace {

// Fixture shared by the four suites below: Expressions and Statements run cleanly, while Errors
// and FaultsAfterEffects each end on one run-time error. In FaultsAfterEffects the effects made
// before the fault stay visible. CallsBeforeAMissingBracket prints "f1 f2 " ahead of the
// missing-bracket report. DecidedAndSkipsAFault shows that when F(0) decides the And, the bare
// StringLen is skipped and only F(2) runs, while F(1) reaches StringLen and fails with the caret
// just before it.
class CompiledLines : public ::testing::TestWithParam<ScriptCase> {};

// One test body serves clean and failing runs alike; the expected output alone says whether an
// error is expected.
TEST_P(CompiledLines, GiveTheExpectedResults) {
  const ScriptCase& c = GetParam();
  // One run yields both the printed text and the count of errors raised.
  const ScriptResult result = runScript(c.script);
  // The whole output is compared, so for a failing case all three lines must match: the header "
  // (N) : ==> message.: ", the source line followed by a space and newline, and the caret line
  // made of the text before the fault plus "^ ERROR". IfWithoutThen expects an empty caret line
  // instead. Text printed before the fault stays in place, and so does text from OnWexlarExit
  // after the report, as in ForVariableSetBeforeTheFault ending with "i=5".
  EXPECT_EQ(result.output, c.output);
  // Expects one error exactly when the expected output contains "==>", the marker every error
  // report carries, and none otherwise. So UndeclaredOnTheRight must raise one error and
  // Precedence none, and no case may raise a second error after the one it shows.
  EXPECT_EQ(result.errorCount, std::string_view(c.output).find("==>") != std::string_view::npos ? 1 : 0);
}

// In Precedence, -4 ^ 2 gives 16, so unary minus binds before ^ and 1 + 6 - 16 is -9; NOT 1 + 1
// gives 1, with NOT taking 1 to 0 before the addition; and 2147483647 + 1 prints 2147483648, not a
// wrapped value. In Comparisons, = ignores case while == does not, "10" < "9" holds as text, and 1
// <> 1.0 is 0. ShortCircuitSkipsCalls prints 9 because its five lines call Bump 1, 1, 3, 2 and 2
// times, each decided And or Or skipping its right side.
INSTANTIATE_TEST_SUITE_P(
    Expressions, CompiledLines,
    ::testing::Values(
        ScriptCase{"Precedence",
                   "ConsoleWrite(1 + 2 * 3 - -4 ^ 2 & \" \" & (1 + 2) * 3 & \" \" & NOT 1 + 1 & \" \" & 7 / 2 & "
                   "\" \" & \"5\" + 3 & \" \" & 2147483647 + 1 & @LF)",
                   "-9 9 1 3.5 8 2147483648\n"},
        ScriptCase{"Comparisons",
                   "ConsoleWrite((\"a\" = \"A\") & (\"a\" == \"A\") & (1 < 2) & (\"10\" < \"9\") & (2 >= 2) & "
                   "(1 <> 1.0) & (3 <= 2) & @LF)",
                   "1011100\n"},
        ScriptCase{"ShortCircuitSkipsCalls",
                   "Global $n = 0\nFunc Bump($v)\n  $n = $n + 1\n  Return $v\nEndFunc\n"
                   "$r = Bump(0) And Bump(1)\n$r2 = Bump(1) Or Bump(0)\n$r3 = Bump(1) And Bump(0) Or Bump(1)\n"
                   "$r4 = (Bump(0) Or Bump(0)) And Bump(1)\n$r5 = Not Bump(0) And Bump(2) = 2\n"
                   "ConsoleWrite($r & $r2 & $r3 & $r4 & $r5 & \" \" & $n & @LF)",
                   "01101 9\n"},
        ScriptCase{"OperandsInTokenOrder",
                   "$x = 1\nFunc Set()\n  $x = 5\n  Return 1\nEndFunc\n"
                   "ConsoleWrite($x + Set() & \" \" & Set() + $x & \" \" & $x & Set() & @LF)",
                   "2 6 51\n"},
        // The skip of a decided AND stops at the subscript's `]`.
        ScriptCase{"AndInsideSubscript", "Dim $a[3]\n$a[0] = 7\n$a[1] = 8\nConsoleWrite($a[0 And 1] & $a[1 Or 0] & @LF)",
                   "78\n"},
        ScriptCase{"ExpandedLiterals",
                   "$v = 5\nFor $i = 0 To 1\n  Opt(\"ExpandVarStrings\", $i)\n  ConsoleWrite(\"v=$v$ \" & $v & @LF)\nNext",
                   "v=$v$ 5\nv=5 5\n"},
        ScriptCase{"Calls",
                   "Func Twice($v)\n  Return $v * 2\nEndFunc\nFunc Swap(ByRef $a, $b)\n  $a = $b\n  Return 1\nEndFunc\n"
                   "Func None()\nEndFunc\nDim $arr[4]\n$q = 0\n"
                   "ConsoleWrite(Mod(Twice(StringLen(\"abcd\")), 3) & \" \" & Twice(Twice(1) + 1,) & \" \" & "
                   "Swap($q, 7) & $q & \" \" & UBound($arr) & \" [\" & None() & \"] \" & "
                   "StringMid(\"hello\", 2, 3) & Round(2.5) & @LF)\n"
                   "$e = StringInStr(\"abc\", \"\") + @error\nConsoleWrite($e & @error & @LF)",
                   "2 6 17 4 [0] ell3\n10\n"},
        ScriptCase{"ArraysCopiedWhole",
                   "Dim $a[2]\n$a[0] = \"x\"\n$b = $a\n$b[0] = \"y\"\nConsoleWrite($a[0] & $b[0] & UBound($b) & @LF)",
                   "xy2\n"}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    Statements, CompiledLines,
    ::testing::Values(
        ScriptCase{"Blocks",
                   "For $i = 1 To 6 Step 2\n  If $i = 1 Then\n    ConsoleWrite(\"one \")\n  ElseIf $i = 3 Then\n"
                   "    ConsoleWrite(\"three \")\n  Else\n    ConsoleWrite(\"other \")\n  EndIf\n"
                   "  If $i > 2 Then\n    ConsoleWrite(\">2 \")\n  EndIf\n  If $i < 5 Then\n    ConsoleWrite(\"<5 \")\n"
                   "  Else\n    ConsoleWrite(\">=5 \")\n  EndIf\nNext\n"
                   "$k = 0\nWhile $k < 10\n  $k = $k + 1\n  If $k = 2 Then ContinueLoop\n  If $k = 4 Then ExitLoop\n"
                   "  ConsoleWrite($k)\nWend\n"
                   "Select\n  Case $k = 3\n    ConsoleWrite(\"a\")\n  Case $k = 4\n    ConsoleWrite(\"b\")\n"
                   "  Case Else\n    ConsoleWrite(\"c\")\nEndSelect\n"
                   "Do\n  $k = $k - 1\nUntil $k = 0\nConsoleWrite(\" \" & $k & @LF)",
                   "one <5 three >2 <5 other >2 >=5 13b 0\n"},
        ScriptCase{"Recursion",
                   "Func Fib($n)\n  If $n < 2 Then Return $n\n  Return Fib($n - 1) + Fib($n - 2)\nEndFunc\n"
                   "Func Nothing()\n  Return\nEndFunc\nConsoleWrite(Fib(15) & \"[\" & Nothing() & \"]\" & @LF)",
                   "610[0]\n"},
        ScriptCase{"ElementsAndRedim",
                   "Dim $a[2][3]\nFor $i = 0 To 1\n  For $j = 0 To 2\n    $a[$i][$j] = $i * 10 + $j\n  Next\nNext\n"
                   "Func Shrink()\n  ReDim $a[1][1]\n  Return 0\nEndFunc\n"
                   "ConsoleWrite($a[1][2] & \" \" & $a[$a[0][1]][$a[0][2]] & @LF)\n$a[1][Shrink()] = 5",
                   "12 12\n (12) : ==> Array variable has incorrect number of subscripts or subscript dimension "
                   "range exceeded.: \n$a[1][Shrink()] = 5 \n^ ERROR\n"},
        ScriptCase{"UpdatesInPlace",
                   "Dim $a[3]\n$a[0] = 5\n$a[1] = \"7\"\n$x = 1\n$x = $x + $x\n$x = $x * $a[0]\n$s = \"s\"\n"
                   "$s = $s & $a[1]\n$t = $s\n$t = $t + 1\n$i = 1\nIf $a[$i] > 6 Then ConsoleWrite(\"big \")\n"
                   "ConsoleWrite($x & \" \" & $s & \" \" & $t & @LF)\n$i = 3\n$x = $x - $a[$i]",
                   "big 10 s7 1\n (15) : ==> Array variable has incorrect number of subscripts or subscript dimension "
                   "range exceeded.: \n$x = $x - $a[$i] \n$x = $x - ^ ERROR\n"},
        ScriptCase{"AppendThroughAnAlias",
                   "Global $g = \"a\"\nFunc Add(ByRef $r)\n  $r = $g & \"b\"\n  $r = $r & $r & 1\nEndFunc\n"
                   "Add($g)\nConsoleWrite($g & @LF)",
                   "abab1\n"},
        ScriptCase{"DeclaredBeforeTheValue", "$z = IsDeclared(\"z\")\nConsoleWrite($z & @LF)", "1\n"},
        ScriptCase{"ConditionsOnTextsAndMixedValues",
                   "$a = \"abc\"\n$b = \"ABD\"\n$n = 10\n$d = 2.5\n$c = 0\nWhile $c < $d\n  $c = $c + 1\nWEnd\n"
                   "If $a < $b Then ConsoleWrite(\"lt \")\nIf $a = \"ABC\" Then ConsoleWrite(\"eq \")\n"
                   "If $n > \"9\" Then ConsoleWrite(\"num \")\nIf $d <> 2.5 Then ConsoleWrite(\"ne \")\n"
                   "If $a == \"ABC\" Then ConsoleWrite(\"strict \")\nConsoleWrite($c & @LF)",
                   "lt eq num 3\n"}),
    caseName);

// Each ends on a run-time error: the same error, line and caret both ways.
INSTANTIATE_TEST_SUITE_P(
    Errors, CompiledLines,
    ::testing::Values(
        ScriptCase{"UndeclaredOnTheRight", "$x = 1\n$w = $x + $y",
                   " (2) : ==> Variable used without being declared.: \n$w = $x + $y \n$w = $x + ^ ERROR\n"},
        ScriptCase{"SubscriptOnNonArray", "$s = 1\n$t = $s[0]",
                   " (2) : ==> Subscript used with non-Array variable.: \n$t = $s[0] \n$t = $s^ ERROR\n"},
        ScriptCase{"NegativeSubscript", "Dim $a[2]\n$t = $a[1 - 2]",
                   " (2) : ==> Array variable subscript badly formatted.: \n$t = $a[1 - 2] \n$t = $a[^ ERROR\n"},
        ScriptCase{"ElementOutOfRange", "Dim $a[2]\n$t = $a[2]",
                   " (2) : ==> Array variable has incorrect number of subscripts or subscript dimension range "
                   "exceeded.: \n$t = $a[2] \n$t = ^ ERROR\n"},
        ScriptCase{"ElementOfNonArray", "$s = 1\n$s[0] = 1",
                   " (2) : ==> Expected a \"=\" operator in assignment statement.: \n$s[0] = 1 \n$s^ ERROR\n"},
        ScriptCase{"ElementOfUndeclared", "$q[0] = 1",
                   " (1) : ==> You must DIM an array before you can assign to it.: \n$q[0] = 1 \n^ ERROR\n"},
        ScriptCase{"UndeclaredInACondition", "$x = 1\nWhile $x < $nope\nWEnd",
                   " (2) : ==> Variable used without being declared.: \nWhile $x < $nope \nWhile $x < ^ ERROR\n"},
        ScriptCase{"MustDeclare", "Opt(\"MustDeclareVars\", 1)\n$u = 1",
                   " (2) : ==> Variable used without being declared.: \n$u = 1 \n^ ERROR\n"},
        ScriptCase{"OperandAfterOperand", "$x = 1 2",
                   " (1) : ==> Error in expression.: \n$x = 1 2 \n$x = ^ ERROR\n"},
        ScriptCase{"TextAfterValue", "$x = 1 Then",
                   " (1) : ==> Illegal text at the end of statement (one statement per line).: \n$x = 1 Then \n"
                   "$x = 1 ^ ERROR\n"},
        ScriptCase{"WhileTextAfter", "While 1 Then\nWend",
                   " (1) : ==> Illegal text at the end of statement (one statement per line).: \nWhile 1 Then \n"
                   "While 1 ^ ERROR\n"},
        ScriptCase{"IfWithoutThen", "If 1 2\nEndIf",
                   " (1) : ==> \"If\" statements must have a \"Then\" keyword.: \nIf 1 2 \n\n"},
        ScriptCase{"BuiltinMissingArgument", "$m = 1 + Mod(7,)",
                   " (1) : ==> Incorrect number of parameters in function call.: \n$m = 1 + Mod(7,) \n$m = 1 + ^ ERROR\n"},
        ScriptCase{"UserCallTooManyArguments", "Func One($a)\n  Return $a\nEndFunc\n$m = One(1, 2)",
                   " (4) : ==> Incorrect number of parameters in function call.: \n$m = One(1, 2) \n$m = One(1, ^ ERROR\n"},
        ScriptCase{"ErrorInAnArgument", "$m = StringLen(1 + $nope)",
                   " (1) : ==> Variable used without being declared.: \n$m = StringLen(1 + $nope) \n"
                   "$m = StringLen(1 + ^ ERROR\n"},
        ScriptCase{"ErrorInACalledFunction",
                   "Func Half($v)\n  Return $v / $nope\nEndFunc\n$h = 1 + Half(4)",
                   " (2) : ==> Variable used without being declared.: \nReturn $v / $nope \nReturn $v / ^ ERROR\n"}),
    caseName);

// A faulty line fails at the point its fault is reached, after what runs
// before it: calls already made, a For variable already set, items of a
// declaration already declared, a decided AND that skips the fault.
INSTANTIATE_TEST_SUITE_P(
    FaultsAfterEffects, CompiledLines,
    ::testing::Values(
        ScriptCase{"CallsBeforeAMissingBracket",
                   "Func F($v)\n ConsoleWrite(\"f\" & $v & \" \")\n Return 1\nEndFunc\n$x = F(1) + (F(2)",
                   "f1 f2  (5) : ==> Missing right bracket ')' in expression.: \n$x = F(1) + (F(2) \n$x = ^ ERROR\n"},
        ScriptCase{"DecidedAndSkipsAFault",
                   "Func F($v)\n ConsoleWrite(\"f\" & $v & \" \")\n Return $v\nEndFunc\n"
                   "$x = F(0) And StringLen Or F(2)\nConsoleWrite($x & @LF)\n$y = F(1) And StringLen Or F(2)",
                   "f0 f2 1\nf1  (7) : ==> Error parsing function call.: \n$y = F(1) And StringLen Or F(2) \n"
                   "$y = F(1) And ^ ERROR\n"},
        ScriptCase{"DecidedSkipOffTheLine",
                   "Func F($v)\n ConsoleWrite(\"f\" & $v & \" \")\n Return $v\nEndFunc\n$x = F(0) And (F(1)",
                   "f0  (5) : ==> Error in expression.: \n$x = F(0) And (F(1) \n$x = ^ ERROR\n"},
        ScriptCase{"ForVariableSetBeforeTheFault",
                   "Func OnWexlarExit()\n ConsoleWrite(\"i=\" & $i & @LF)\nEndFunc\nFor $i = 5 Step 9\nNext",
                   " (4) : ==> \"For\" statement is badly formatted.: \nFor $i = 5 Step 9 \nFor $i = 5 ^ ERROR\ni=5\n"},
        ScriptCase{"DeclaredBeforeTheFault",
                   "Func OnWexlarExit()\n ConsoleWrite(IsDeclared(\"a\") & IsDeclared(\"b\") & IsArray($a) & @LF)\n"
                   "EndFunc\nDim $a[2], $b = 3 4",
                   " (4) : ==> Error in expression.: \nDim $a[2], $b = 3 4 \nDim $a[2], $b = ^ ERROR\n111\n"},
        ScriptCase{"ByRefElementGoneAfterTheArguments",
                   "Func G()\n ReDim $v[1]\n Return 0\nEndFunc\nFunc F(ByRef $a, $b)\n $a = 9\nEndFunc\n"
                   "Dim $v[3]\nF($v[2], G())",
                   " (9) : ==> Array variable has incorrect number of subscripts or subscript dimension range "
                   "exceeded.: \nF($v[2], G()) \nF(^ ERROR\n"},
        ScriptCase{"ElseIfFaultOnlyWhenReached",
                   "$x = 1\nIf $x = 1 Then\nConsoleWrite(\"a\")\nElseIf $x = 0\nConsoleWrite(\"b\")\nEndIf\n"
                   "$x = 2\nIf $x = 1 Then\nElseIf $x = 0\nEndIf",
                   "a (9) : ==> \"If\" statements must have a \"Then\" keyword.: \nElseIf $x = 0 \nElseIf $x = 0^ ERROR\n"},
        ScriptCase{"CaseFaultAfterEarlierCases",
                   "$x = 2\nSelect\nCase $x = 1\nConsoleWrite(\"a\")\nCase $x = 2 Then\nConsoleWrite(\"b\")\nEndSelect",
                   " (5) : ==> Illegal text at the end of statement (one statement per line).: \nCase $x = 2 Then \n"
                   "Case $x = 2 ^ ERROR\n"},
        // A malformed expression is reported whatever its values: the skip of
        // a decided AND no longer hides an operand after an operand.
        ScriptCase{"OperandAfterASkippedOperand", "$x = 0 And 1 2",
                   " (1) : ==> Error in expression.: \n$x = 0 And 1 2 \n$x = ^ ERROR\n"}),
    caseName);

}  // namespace
}  // namespace wexlar

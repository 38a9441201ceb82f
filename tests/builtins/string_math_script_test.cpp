// String and math built-ins called from scripts: literal types, @error after
// the call, argument-count errors, and values that share storage.
#include <gtest/gtest.h>

#include <string>

#include "support/script_harness.h"

namespace wexlar {
namespace {

// One expression, shown as "VarType:value:@error".
struct ExpressionCase {
  // Becomes the test's name suffix through caseName, so it must be a valid, unique gtest
  // identifier within each instantiation.
  const char* name;
  const char* expression;
  // Expected console text as VarType code, value and @error joined by colons; for example
  // "4:abc:0" for StringLeft("abc", 5) means code 4, text abc and no error.
  const char* shown;
};

class BuiltinExpression : public ::testing::TestWithParam<ExpressionCase> {};

// Each case runs in a fresh script, so neither @error nor variables carry over from one expression
// to the next.
TEST_P(BuiltinExpression, ShowsTypeValueAndError) {
  const ExpressionCase& c = GetParam();
  // @error is copied into $e on the line right after the call, so the error shown belongs to the
  // expression's call and not to VarType or the concatenation that builds the output line.
  const std::string script = std::string("$r = ") + c.expression +
                             "\n$e = @error\nConsoleWrite(VarType($r) & \":\" & $r & \":\" & $e)";
  const ScriptResult r = runScript(script);
  // A built-in that sets @error must still leave the script error-free; the script output is
  // attached so a failure shows what ran.
  EXPECT_EQ(r.errorCount, 0) << r.output;
  EXPECT_EQ(r.output, c.shown) << c.expression;
}

// Passed as the last argument to each INSTANTIATE_TEST_SUITE_P below, so test names read like
// Strings/BuiltinExpression.LeftPastEnd.
std::string caseName(const ::testing::TestParamInfo<ExpressionCase>& info) { return info.param.name; }

// Edge cases of the string built-ins. Lengths and positions past the end are clamped rather than
// reported: StringMid("abcdef", 5, 10) starts at "e" and gives "ef" with @error 0. A huge
// StringFormat width gives a 65535-character result with no error.
INSTANTIATE_TEST_SUITE_P(
    Strings, BuiltinExpression,
    ::testing::Values(
        ExpressionCase{"LenOfNumber", "StringLen(12.50)", "1:4:0"},
        ExpressionCase{"LeftPastEnd", "StringLeft(\"abc\", 5)", "4:abc:0"},
        ExpressionCase{"LeftNegative", "StringLeft(\"abc\", -1)", "4::0"},
        ExpressionCase{"MidPastEnd", "StringMid(\"abcdef\", 5, 10)", "4:ef:0"},
        ExpressionCase{"TrimAll", "StringTrimRight(\"abc\", 3)", "4::0"},
        ExpressionCase{"InStrOccurrenceZero", "StringInStr(\"abc\", \"b\", 0, 0)", "1:0:1"},
        ExpressionCase{"InStrFromRight", "StringInStr(\"a.b.c\", \".\", 0, -1)", "1:4:0"},
        ExpressionCase{"InStrEmptySecond", "StringInStr(\"abc\", \"\", 0, 2)", "1:0:0"},
        ExpressionCase{"InStrEmptyFromRight", "StringInStr(\"abc\", \"\", 0, -1)", "1:4:0"},
        ExpressionCase{"ReplaceAtPosition", "StringReplace(\"abcdef\", 2, \"XY\")", "4:aXYdef:0"},
        ExpressionCase{"ReplaceBadPosition", "StringReplace(\"abc\", 3, \"XY\")", "4::1"},
        ExpressionCase{"ReplaceAtLastFittingPosition", "StringReplace(\"abc\", 2, \"XY\")", "4:aXY:0"},
        ExpressionCase{"ReplaceAtLargestPosition", "StringReplace(\"x\", 9223372036854775807, \"ab\")", "4::1"},
        ExpressionCase{"ReplaceAtSmallestPosition", "StringReplace(\"abc\", -9223372036854775807 - 1, \"y\")",
                       "4::1"},
        ExpressionCase{"ReplaceNumericText", "StringReplace(\"a2b2\", \"2\", \"x\", 1)", "4:axb2:0"},
        ExpressionCase{"ReplaceEmptyFind", "StringReplace(\"abc\", \"\", \"x\")", "4:abc:1"},
        ExpressionCase{"StripAll", "StringStripWS(\"  a  b  \", 7)", "4:a b:0"},
        ExpressionCase{"AddCR", "StringLen(StringAddCR(\"a\" & Chr(10) & \"b\"))", "1:4:0"},
        ExpressionCase{"Upper", "StringUpper(\"abc\")", "4:ABC:0"},
        ExpressionCase{"IsFloat", "StringIsFloat(\"+.5\")", "1:1:0"},
        ExpressionCase{"IsDigitEmpty", "StringIsDigit(\"\")", "1:0:0"},
        ExpressionCase{"FormatPercent", "StringFormat(\"%d%%\", 50)", "4:50%:0"},
        ExpressionCase{"FormatNoValue", "StringFormat(\"a%db\")", "4:a:0"},
        ExpressionCase{"FormatMixed", "StringFormat(\"%05.1f|%x|%s\", 3.14159, 255, 1/4)", "4:003.1|ff|0.25:0"},
        ExpressionCase{"FormatHugeWidth", "StringLen(StringFormat(\"%999999999999d\", 1))", "1:65535:0"}),
    caseName);

// Edge cases of the math built-ins, including the type of each result. Mod(-7, 3) gives -1, taking
// the sign of the first argument. Round(-2.5) gives -3, rounding half away from zero. Chr(321)
// gives "A", the same text as Chr(65).
INSTANTIATE_TEST_SUITE_P(
    Math, BuiltinExpression,
    ::testing::Values(
        ExpressionCase{"AbsIsDouble", "Abs(-3)", "3:3:0"},
        ExpressionCase{"SqrtNegative", "Sqrt(-1)", "3:-1.#IND:0"},
        ExpressionCase{"IntOfDouble", "Int(3.9)", "2:3:0"},
        ExpressionCase{"IntKeepsInt32", "Int(7)", "1:7:0"},
        ExpressionCase{"NumberLarge", "Number(\"3000000000\")", "2:3000000000:0"},
        ExpressionCase{"RoundHalfAway", "Round(-2.5)", "3:-3:0"},
        ExpressionCase{"ModSignOfA", "Mod(-7, 3)", "3:-1:0"},
        ExpressionCase{"ChrWraps", "Chr(321)", "4:A:0"},
        ExpressionCase{"IsFloatWhole", "IsFloat(2.0)", "1:0:0"},
        ExpressionCase{"HexTooNarrow", "Hex(256, 2)", "4:00:1"},
        ExpressionCase{"DecPrefix", "Dec(\"0x10\")", "1:0:1"},
        ExpressionCase{"BitShiftRight", "BitShift(-8, 1)", "1:-4:0"},
        ExpressionCase{"BitOrMany", "BitOR(12, 10, 1)", "1:15:0"},
        ExpressionCase{"RandomIntegerBound", "Random(10)", "1:1:1"},
        ExpressionCase{"RandomEmptyRange", "Random(5.0, 5.0)", "1:1:2"},
        ExpressionCase{"RandomDoubleBoundIsDouble", "VarType(Random(10.0))", "1:3:0"}),
    caseName);

// Each call passes too few or too many arguments. The last one passes a format and 33 values,
// which is counted as too many.
TEST(BuiltinScript, WrongArgumentCountsAreScriptErrors) {
  const char* calls[] = {"StringLen()", "StringLen(\"a\", \"b\")", "BitAND(1)", "Random(1, 2, 3)", "Hex(1)",
                         "StringFormat(\"\", 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,"
                         "25,26,27,28,29,30,31,32,33)"};
  for (const char* call : calls) {
    // The ConsoleWrite after the bad call must never run: lastError must be 112 and "ran on" must
    // be absent from the output.
    const ScriptResult r = runScript(std::string("$x = ") + call + "\nConsoleWrite(\"ran on\")");
    EXPECT_EQ(r.lastError, 112) << call;
    EXPECT_EQ(r.output.find("ran on"), std::string::npos) << call;
  }
}

// Trace: $b = "abc" then "abcx", while $a stays "abc". StringSplit finds no comma, so $s[0] = 1
// (the count), $s[1] = "abc" and @error is 1. $s[1] then becomes "abcy". $t splits on either ";"
// or ",", giving count 3 and "a", "b", "c".
TEST(BuiltinScript, ResultsAndArraysBehaveAsIndependentValues) {
  const ScriptResult r = runScript(
      "$a = \"abc\"\n"
      "$b = StringLeft($a, 10)\n"
      "$b = $b & \"x\"\n"
      "$s = StringSplit($a, \",\")\n"
      "$e = @error\n"
      "$s[1] = $s[1] & \"y\"\n"
      "$t = StringSplit(\"a;b,c\", \";,\")\n"
      "ConsoleWrite($a & \"|\" & $b & \"|\" & $s[0] & $s[1] & $e & \"|\" & $t[0] & $t[1] & $t[2] & $t[3])");
  // $a printed unchanged shows that neither StringLeft's result nor the split array shares storage
  // with it.
  EXPECT_EQ(r.output, "abc|abcx|1abcy1|3abc");
}

// Across 500 rounds, every Random(-2.0, 3) must be a VarType 3 value in [-2, 3) and every Random()
// must lie in [0, 1); $bad counts each miss, so any out-of-range draw changes the output from "0".
TEST(BuiltinScript, RandomStaysInItsRange) {
  const ScriptResult r = runScript(
      "$bad = 0\n"
      "For $i = 1 To 500\n"
      "$r = Random(-2.0, 3)\n"
      "If $r < -2 Or $r >= 3 Or VarType($r) <> 3 Then $bad = $bad + 1\n"
      "$u = Random()\n"
      "If $u < 0 Or $u >= 1 Then $bad = $bad + 1\n"
      "Next\n"
      "ConsoleWrite($bad)");
  EXPECT_EQ(r.output, "0");
}

}  // namespace
}  // namespace wexlar

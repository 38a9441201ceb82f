// Expressions: precedence, associativity, short-circuit AND/OR, power,
// unary minus, comparisons of strings and numbers, and expression errors.
#include <gtest/gtest.h>

#include "support/script_harness.h"

namespace wexlar {
namespace {

// One row: the text placed inside ConsoleWrite( ) and the exact output it must produce.
struct ExpressionCase {
  const char* expression;
  const char* shown;  // what ConsoleWrite prints for the value
};

class ExpressionValue : public ::testing::TestWithParam<ExpressionCase> {};

// Output is compared whole, so the value must print with nothing added, and evaluating it must
// raise no error.
TEST_P(ExpressionValue, ShowsExpectedValue) {
  const ExpressionCase& c = GetParam();
  ScriptResult r = runScript(std::string("ConsoleWrite(") + c.expression + ")");
  EXPECT_EQ(r.output, c.shown) << c.expression;
  EXPECT_EQ(r.errorCount, 0) << c.expression;
}

// Worked readings: 2 ^ 3 ^ 2 is (2 ^ 3) ^ 2 = 64, so power groups left to right. -2 ^ 2 is 4, so
// unary minus binds before power. 1 + 2 & 3 is "3" & 3 = "33", so addition comes before
// concatenation. NOT 1 + 1 is (NOT 1) + 1 = 1, so NOT binds tightest.
INSTANTIATE_TEST_SUITE_P(
    Precedence, ExpressionValue,
    ::testing::Values(ExpressionCase{"2 + 3 * 4", "14"}, ExpressionCase{"(2 + 3) * 4", "20"},
                      ExpressionCase{"2 ^ 3 ^ 2", "64"}, ExpressionCase{"-2 ^ 2", "4"},
                      ExpressionCase{"10 - 2 - 3", "5"}, ExpressionCase{"8 / 2 / 2", "2"},
                      ExpressionCase{"1 + 2 & 3", "33"}, ExpressionCase{"\"x\" & 2 * 3", "x6"},
                      ExpressionCase{"1 < 2 = 1", "1"}, ExpressionCase{"NOT 1 + 1", "1"},
                      ExpressionCase{"\"a\" & 1 + 2", "a3"}, ExpressionCase{"2 ^ -1", "0.5"},
                      ExpressionCase{"3 * -2", "-6"}, ExpressionCase{"- - 3", "3"},
                      ExpressionCase{"NOT 0 = 1", "1"}, ExpressionCase{"NOT \"abc\"", "1"},
                      ExpressionCase{"7 / 2", "3.5"}, ExpressionCase{"((((1))))", "1"}));

// AND and OR share one level and go left to right: 1 OR 0 AND 0 is (1 OR 0) AND 0 = 0. The
// $undeclared rows show that the right side is skipped once the left decides the result; reading
// it would otherwise raise an error. 1 AND 2 gives 1, not 2.
INSTANTIATE_TEST_SUITE_P(
    Logic, ExpressionValue,
    ::testing::Values(ExpressionCase{"1 OR 0 AND 0", "0"}, ExpressionCase{"0 AND 1 OR 1", "1"},
                      ExpressionCase{"1 OR $undeclared", "1"},
                      ExpressionCase{"0 AND $undeclared", "0"},
                      ExpressionCase{"0 AND (1 + $undeclared)", "0"},
                      ExpressionCase{"(0 AND $undeclared) + 5", "5"},
                      ExpressionCase{"1 AND 2", "1"}, ExpressionCase{"\"\" OR 0", "0"}));

// Large results print in exponent form with three exponent digits, as 10 ^ 15 gives 1e+015.
// -2147483647 - 1 prints -2147483648. The VarType rows pin the result type of a power, of negating
// that lowest 32-bit value, and of negating a numeric string.
INSTANTIATE_TEST_SUITE_P(
    PowerAndMinus, ExpressionValue,
    ::testing::Values(ExpressionCase{"0 ^ 0", "1"}, ExpressionCase{"0 ^ -2", "0"},
                      ExpressionCase{"(-2) ^ 3", "-8"}, ExpressionCase{"(-2) ^ 2", "4"},
                      ExpressionCase{"(-2) ^ -1", "-0.5"}, ExpressionCase{"VarType(2 ^ 2)", "3"},
                      ExpressionCase{"10 ^ 15", "1e+015"}, ExpressionCase{"10 ^ 2 = 100", "1"},
                      ExpressionCase{"10 ^ -2 = 0.01", "1"}, ExpressionCase{"2 ^ 53", "9.00719925474099e+015"},
                      ExpressionCase{"2 ^ -3", "0.125"}, ExpressionCase{"2 ^ 0.5", "1.4142135623731"},
                      ExpressionCase{"-2147483647 - 1", "-2147483648"},
                      ExpressionCase{"VarType(-(-2147483647 - 1))", "2"},
                      ExpressionCase{"-\"3\"", "-3"}, ExpressionCase{"VarType(-\"3\")", "3"}));

// = ignores case between strings, while == does not. Two strings compare as text, so "10" < "9" is
// 1. A string against a number compares numerically, so "10" < 9 is 0 and "10" = 10.0 is 1.
INSTANTIATE_TEST_SUITE_P(
    Comparisons, ExpressionValue,
    ::testing::Values(ExpressionCase{"\"ABC\" = \"abc\"", "1"},
                      ExpressionCase{"\"ABC\" == \"abc\"", "0"},
                      ExpressionCase{"\"abc\" < \"abd\"", "1"}, ExpressionCase{"\"10\" < \"9\"", "1"},
                      ExpressionCase{"\"10\" < 9", "0"}, ExpressionCase{"\"10\" = 10.0", "1"},
                      ExpressionCase{"1 == \"1\"", "1"}, ExpressionCase{"3 >= 3", "1"},
                      ExpressionCase{"3 <= 2", "0"}, ExpressionCase{"2 <> 2.0", "0"},
                      ExpressionCase{"\"a\" <> \"b\"", "1"}, ExpressionCase{"2 > 1", "1"}));

// <= and >= across the comparison kinds, unordered pairs included (an array
// or not-a-number is neither less, greater nor equal).
INSTANTIATE_TEST_SUITE_P(
    OrderedOrEqual, ExpressionValue,
    ::testing::Values(ExpressionCase{"\"ABC\" <= \"abc\"", "1"}, ExpressionCase{"\"abd\" >= \"ABC\"", "1"},
                      ExpressionCase{"\"abc\" >= \"abd\"", "0"}, ExpressionCase{"\"10\" <= 9", "0"},
                      ExpressionCase{"2147483648 >= 2147483647", "1"}, ExpressionCase{"1.5 <= 1", "0"},
                      ExpressionCase{"-1 >= -1.0", "1"}, ExpressionCase{"(0 / 0) <= 1", "0"},
                      ExpressionCase{"(0 / 0) >= (0 / 0)", "0"}, ExpressionCase{"3 <= 2 + 1", "1"}));

// Expressions longer than one operator go on through the stacks from where
// the short form stopped: precedence, brackets and short-circuits still hold.
INSTANTIATE_TEST_SUITE_P(
    ShortAndLongForms, ExpressionValue,
    ::testing::Values(ExpressionCase{"2 - 3 * 4", "-10"}, ExpressionCase{"2 * 3 - 4", "2"},
                      ExpressionCase{"1 - 2 - 3", "-4"}, ExpressionCase{"2 ^ 3 ^ 2", "64"},
                      ExpressionCase{"1 AND 0", "0"}, ExpressionCase{"0 OR 2", "1"},
                      ExpressionCase{"1 = 1 AND 2 = 2", "1"}, ExpressionCase{"1 - -1", "2"},
                      ExpressionCase{"1 + (2 * 3)", "7"}, ExpressionCase{"\"a\" & \"b\" & 1 + 1", "ab2"},
                      ExpressionCase{"1 OR $undeclared + 1", "1"}));

// A one-line script that must fail, its error code, and the 0-based column the caret must point
// at.
struct ExpressionErrorCase {
  const char* line;
  int error;
  int column;
};

class ExpressionError : public ::testing::TestWithParam<ExpressionErrorCase> {};

// Unlike ScriptError, only the caret line is matched, anywhere in the output: the line's text up
// to the column followed by "^ ERROR". For "$x = 0 OR $nope" with column 10, that is "$x = 0 OR ^
// ERROR"; most rows use column 5, the first character after "$x = ".
TEST_P(ExpressionError, ReportsAtStartOfExpression) {
  const ExpressionErrorCase& c = GetParam();
  ScriptResult r = runScript(c.line);
  EXPECT_EQ(r.lastError, c.error) << c.line;
  EXPECT_EQ(r.errorCount, 1) << c.line;
  EXPECT_EQ(r.exitCode, 1) << c.line;
  const std::string caret = std::string(c.line).substr(0, static_cast<size_t>(c.column)) + "^ ERROR\n";
  EXPECT_NE(r.output.find(caret), std::string::npos) << r.output;
}

// Unbalanced brackets get their own codes, 107 for a missing closing bracket and 109 for an extra
// one, while the other malformed forms share 110. The undeclared variable is reported at the
// variable itself rather than at the start of the expression.
INSTANTIATE_TEST_SUITE_P(
    Errors, ExpressionError,
    ::testing::Values(ExpressionErrorCase{"$x = +5", 110, 5}, ExpressionErrorCase{"$x = 5 -", 110, 5},
                      ExpressionErrorCase{"$x = ((1)", 107, 5},
                      ExpressionErrorCase{"$x = (1))", 109, 5}, ExpressionErrorCase{"$x = ()", 110, 5},
                      ExpressionErrorCase{"$x = 1 2", 110, 5},
                      ExpressionErrorCase{"$x = 0 OR $nope", 121, 10},
                      ExpressionErrorCase{"$x = (1 OR (2", 110, 5},
                      ExpressionErrorCase{"$x = @NoSuchMacro", 134, 5}));

TEST(ExpressionError, UnbalancedReportIsExact) {
  ScriptResult r = runScript("$x = 1\n$y = ($x + 1");
  EXPECT_EQ(r.output, errorReport(2, "Missing right bracket ')' in expression.", "$y = ($x + 1", 5));
}

// Opt switches stay in force for later lines: variable expansion is turned on, used and turned
// off, then environment expansion is turned on for the last write.
TEST(ExpressionStrings, ExpandVariablesAndEnvironment) {
  ScriptResult r = runScript(
      "Opt(\"ExpandVarStrings\", 1)\n"
      "$x = 5\n"
      "ConsoleWrite(\"x=$x$ @@home|\")\n"
      "ConsoleWrite(\"a@@b|\")\n"
      "ConsoleWrite(\"a@@b$$|\")\n"
      "ConsoleWrite(\"Cost $5|\" & \"|\")\n"
      "ConsoleWrite(\"$none$-\")\n"
      "Opt(\"ExpandVarStrings\", 0)\n"
      "Opt(\"ExpandEnvStrings\", 1)\n"
      "ConsoleWrite(\"%%|%WEXLAR_NO_SUCH_VAR%|\")\n");
  // Traced by write: "x=$x$ @@home|" gives "x=5 @home|". "a@@b|", holding no $, stays as written,
  // while "a@@b$$|" gives "a@b$|". "Cost $5|" keeps only "Cost " before the unclosed $, then &
  // adds "|". "$none$-" gives "-" without an error. "%%|%WEXLAR_NO_SUCH_VAR%|" gives "%||".
  EXPECT_EQ(r.output, "x=5 @home|a@@b|a@b$|Cost |-%||");
  EXPECT_EQ(r.errorCount, 0);
}

}  // namespace
}  // namespace wexlar

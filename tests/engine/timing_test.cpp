// In-process timing of the interpreter's hot paths. Each case checks its
// result; the rate printed is for information (compare builds by it).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "support/script_harness.h"

namespace wexlar {
namespace {

// A timing row carries no exit code: only the final output is checked, and the printed rate is
// never compared.
struct TimingCase {
  const char* name;
  const char* script;
  const char* output;
};

class Timing : public ::testing::TestWithParam<TimingCase> {};

TEST_P(Timing, RunsCorrectly) {
  const TimingCase& c = GetParam();
  // steady_clock cannot jump with wall-clock changes, so the span covers only the runScript call.
  const auto start = std::chrono::steady_clock::now();
  ScriptResult r = runScript(c.script);
  // duration<double> converts the tick difference into fractional seconds.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(r.output, c.output);
  // The name is left-aligned in 14 columns. The rate is linesExecuted divided by seconds and by a
  // million, so 3,000,000 lines in 0.5 s prints 6.00 M lines/s.
  std::printf("[ timing   ] %-14s %8.1f ms %8.2f M lines/s\n", c.name, seconds * 1000.0,
              static_cast<double>(r.linesExecuted) / seconds / 1e6);
}

// Turns each row's name into the generated test's suffix, so names must be unique and valid as
// test identifiers.
std::string caseName(const ::testing::TestParamInfo<TimingCase>& info) { return info.param.name; }

// The expected outputs are exact results. ForMillion sums 1 to 1000000 to give 500000500000, Calls
// sums 1 to 200000 to give 20000100000, and fib(22) is 17711. Arrays sums 2i for i from 0 to
// 99999, giving 9999900000. In ShapeQueries each step is IsArray 1 times (VarType 5 minus 4),
// which is 1, so $i reaches 50000 and then "2" and "50000" are appended.
INSTANTIATE_TEST_SUITE_P(
    Loops, Timing,
    ::testing::Values(
        TimingCase{"WhileMillion", "$i = 0\nWhile $i < 1000000\n$i = $i + 1\nWend\nConsoleWrite($i)", "1000000"},
        TimingCase{"ForMillion", "$s = 0\nFor $i = 1 To 1000000\n$s = $s + $i\nNext\nConsoleWrite($s)", "500000500000"},
        TimingCase{"Calls",
                   "$s = 0\nFor $i = 1 To 200000\n$s = add($s, $i)\nNext\nConsoleWrite($s)\n"
                   "Func add($a, $b)\nReturn $a + $b\nEndFunc",
                   "20000100000"},
        TimingCase{"Fibonacci", "ConsoleWrite(fib(22))\nFunc fib($n)\nIf $n < 2 Then Return $n\n"
                                "Return fib($n - 1) + fib($n - 2)\nEndFunc",
                   "17711"},
        TimingCase{"Strings",
                   "$t = \"\"\nFor $i = 1 To 100000\n$t = $t & \"ab\"\nNext\nConsoleWrite(StringLen($t))", "200000"},
        TimingCase{"Arrays",
                   "Dim $a[100000]\nFor $i = 0 To 99999\n$a[$i] = $i * 2\nNext\n$s = 0\nFor $i = 0 To UBound($a) - 1\n"
                   "$s = $s + $a[$i]\nNext\nConsoleWrite($s)",
                   "9999900000"},
        TimingCase{"ShapeQueries",
                   "Dim $a[50000][2]\n$i = 0\nWhile $i < UBound($a)\n$i = $i + IsArray($a) * (VarType($a) - 4)\nWend\n"
                   "ConsoleWrite($i & UBound($a, 2) & UBound($a))",
                   "50000250000"}),
    caseName);

}  // namespace
}  // namespace wexlar

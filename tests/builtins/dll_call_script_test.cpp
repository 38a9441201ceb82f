// DllCall from scripts, against the project's test library (built beside
// the test programs, so it is found the usual way) and system libraries:
// every type as argument and return value, data written through pointers,
// more than four arguments mixing integers and floating values, the "A"
// name look-up, and the failures reported through the result and @error.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "support/script_harness.h"

namespace wexlar {
namespace {

// The quotes are part of the string so it can be pasted straight into script source as a literal.
constexpr const char* kLib = "\"wexlar-testlib.dll\"";

// Runs `call` and shows every element of the array it returns, with @error
// and the element count: "e|n|r0|r1|…".
std::string showCall(const std::string& call) {
  // Element 0 of the returned array is the return value, and the rest are the arguments as they
  // stood after the call. So "0|3|42|40|2" reads as no @error, three elements, a result of 42, and
  // arguments 40 and 2.
  const ScriptResult r = runScript(
      "$r = " + call +
      "\n$e = @error\n$t = $e & \"|\" & UBound($r)\nFor $i = 0 To UBound($r) - 1\n$t = $t & \"|\" & $r[$i]\nNext\n"
      "ConsoleWrite($t)");
  // A script error would leave the output incomplete, so it is reported together with the call
  // that caused it.
  EXPECT_EQ(r.errorCount, 0) << call << ": " << r.output;
  return r.output;
}

// The rest of the call is the return type, the function name, and then type/value pairs.
std::string lib(const std::string& rest) { return std::string("DllCall(") + kLib + ", " + rest + ")"; }

struct CallCase {
  const char* name;
  std::string call;
  const char* shown;
};

// Under the x64 Windows convention only the first four arguments travel in registers, so the six-
// and ten-argument rows put the rest on the stack. Floating values take the floating-point
// registers by their position.
class DllCallScript : public ::testing::TestWithParam<CallCase> {};

TEST_P(DllCallScript, ReturnsValueAndArguments) {
  EXPECT_EQ(showCall(GetParam().call), GetParam().shown);
}

// Some worked rows: as a short, 70000 keeps its low 16 bits, 70000 - 65536 = 4464, which comes
// back negated. As a uint, 15 yields 4294967280, above the Int32 range. The ten mixed values sum
// to 38.5, 1.25 × 4 gives 5, and the average of 1.5 and 2.5 is 2.
INSTANTIATE_TEST_SUITE_P(
    TestLibrary, DllCallScript,
    ::testing::Values(
        CallCase{"TwoInts", lib("\"int\", \"AddInts\", \"int\", 40, \"long\", 2"), "0|3|42|40|2"},
        CallCase{"Int64", lib("\"int64\", \"AddInt64\", \"int64\", 5000000000, \"int64\", -1"),
                 "0|3|4999999999|5000000000|-1"},
        CallCase{"UnsignedBeyondInt32", lib("\"uint\", \"InvertUInt\", \"uint\", 15"), "0|2|4294967280|15"},
        CallCase{"UnsignedFromLargeValue", lib("\"uint\", \"InvertUInt\", \"uint\", 4294967295"), "0|2|0|4294967295"},
        CallCase{"ShortKeepsLow16Bits", lib("\"short\", \"NegateShort\", \"short\", 70000"), "0|2|-4464|4464"},
        CallCase{"FloatInAndOut", lib("\"float\", \"HalveFloat\", \"float\", 3"), "0|2|1.5|3"},
        CallCase{"DoubleWithInt", lib("\"double\", \"ScaleDouble\", \"double\", 1.25, \"int\", 4"), "0|3|5|1.25|4"},
        CallCase{"PointerKeeps64Bits", lib("\"ptr\", \"EchoPointer\", \"ptr\", 20015998343868"),
                 "0|2|20015998343868|20015998343868"},
        // A plain number is no window handle: the function gets none.
        CallCase{"NumberAsWindowHandle", lib("\"ptr\", \"EchoPointer\", \"hwnd\", 12345"), "0|2|0|0000000000000000"},
        CallCase{"ReturnedText", lib("\"str\", \"Greeting\""), "0|1|hello from the library"},
        CallCase{"NoneReturnsZero", lib("\"none\", \"DoNothing\""), "0|1|0"},
        CallCase{"TenMixedArguments",
                 lib("\"double\", \"MixedSum\", \"int\", 1, \"double\", 2.5, \"int64\", 3, \"float\", 0.25, "
                     "\"short\", 4, \"double\", 5.5, \"uint\", 6, \"float\", 0.75, \"int\", 7, \"double\", 8.5"),
                 "0|11|38.5|1|2.5|3|0.25|4|5.5|6|0.75|7|8.5"},
        CallCase{"StackArgumentsInOrder",
                 lib("\"int64\", \"WeightedSix\", \"int64\", 1, \"int64\", 2, \"int64\", 3, \"int64\", 4, "
                     "\"int64\", 5, \"int64\", 6"),
                 "0|7|654321|1|2|3|4|5|6"},
        CallCase{"WritesThroughEveryPointer",
                 lib("\"int\", \"FillCells\", \"int_ptr\", 20, \"int64_ptr\", 0, \"uint_ptr\", 0, \"short_ptr\", 10, "
                     "\"float_ptr\", 1.5, \"double_ptr\", 2.25, \"str\", \"start\""),
                 "0|8|7|41|1250999896491|4294967280|9|6|-2.25|start and more"},
        CallCase{"NameFoundWithA", lib("\"int\", \"CountLetters\", \"str\", \"ab1c\""), "0|2|3|ab1c"},
        CallCase{"ReturnedIntCell", lib("\"int_ptr\", \"SharedInt\""), "0|1|-7"},
        CallCase{"ReturnedLongCell", lib("\"long_ptr\", \"SharedInt\""), "0|1|-7"},
        CallCase{"ReturnedDoubleCell", lib("\"double_ptr\", \"SharedDouble\""), "0|1|2.75"},
        CallCase{"ReturnedShortCell", lib("\"short_ptr\", \"SharedShort\""), "0|1|-300"},
        CallCase{"ReturnedNullCell", lib("\"int_ptr\", \"NullCell\""), "0|1|0"},
        CallCase{"VariadicDoubles", lib("\"double\", \"VariadicAverage\", \"int\", 2, \"double\", 1.5, \"double\", 2.5"),
                 "0|4|2|2|1.5|2.5"},
        // int_ptr and long_ptr cells are 32 bits: a negative number written
        // through one comes back as itself.
        CallCase{"SystemWritesNegativeThroughIntPtr",
                 "DllCall(\"shlwapi.dll\", \"int\", \"StrToIntEx\", \"str\", \"-7\", \"int\", 0, \"int_ptr\", 0)",
                 "0|4|1|-7|0|-7"},
        CallCase{"SystemWritesHexThroughLongPtr",
                 "DllCall(\"shlwapi.dll\", \"int\", \"StrToIntEx\", \"str\", \"0x1F\", \"int\", 1, \"long_ptr\", -1)",
                 "0|4|1|0x1F|1|31"},
        CallCase{"SystemTextFunctionByPlainName", "DllCall(\"kernel32.dll\", \"int\", \"lstrlen\", \"str\", \"Wexlar\")",
                 "0|2|6|Wexlar"}),
    caseName);

// Only the result and @error are shown, since these calls give back no array to walk.
struct FailureCase {
  const char* name;
  std::string call;
  const char* shown;  // "result|@error"
};

class DllCallFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(DllCallFailure, ReportsThroughResultAndError) {
  const ScriptResult r = runScript("$r = " + GetParam().call + "\nConsoleWrite($r & \"|\" & @error)");
  EXPECT_EQ(r.errorCount, 0) << r.output;
  EXPECT_EQ(r.output, GetParam().shown);
}

// An unknown or unusable type gives @error 0, while a missing library or function gives @error 1.
// The unknown-type row names a missing library yet still shows 0, so types are checked before any
// library is loaded.
INSTANTIATE_TEST_SUITE_P(
    Failures, DllCallFailure,
    ::testing::Values(FailureCase{"UnknownReturnType", lib("\"float80\", \"AddInts\", \"int\", 1, \"int\", 2"), "0|0"},
                      FailureCase{"UnknownArgumentType", lib("\"int\", \"AddInts\", \"char\", 1, \"int\", 2"), "0|0"},
                      FailureCase{"NoneAsArgument", lib("\"int\", \"AddInts\", \"none\", 1, \"int\", 2"), "0|0"},
                      FailureCase{"UnknownTypeLoadsNothing",
                                  "DllCall(\"no-such-library.dll\", \"int\", \"F\", \"quad\", 1)", "0|0"},
                      FailureCase{"MissingLibrary", "DllCall(\"no-such-library.dll\", \"int\", \"F\")", "0|1"},
                      FailureCase{"MissingFunction", lib("\"int\", \"NoSuchFunction\""), "0|1"}),
    caseName);

// A type with no value after it is a script error that ends the run, not an @error the script can
// test.
TEST(DllCallCount, TypeWithoutValueStopsTheScript) {
  const ScriptResult r = runScript(lib("\"int\", \"AddInts\", \"int\"") + "\nConsoleWrite(\"went on\")");
  EXPECT_EQ(r.lastError, 112);
  EXPECT_EQ(r.output.find("went on"), std::string::npos) << r.output;
}

// A text argument passes a 65536-byte buffer even for an empty text, so the
// function may fill it; the longest text that fits comes back whole.
TEST(DllCallText, EmptyTextPassesAFullBuffer) {
  // 65535 characters plus the terminating zero fill the 65536-byte buffer exactly. StringLeft
  // checks that the text arrives from its start.
  const ScriptResult r = runScript("$r = " + lib("\"int\", \"WriteLongText\", \"str\", \"\", \"int\", 65535") +
                                   "\nConsoleWrite($r[0] & \"|\" & StringLen($r[1]) & \"|\" & StringLeft($r[1], 28))");
  EXPECT_EQ(r.output, "65535|65535|abcdefghijklmnopqrstuvwxyzab");
}

TEST(DllCallSystem, TickCountAdvances) {
  // The lower bound of 90 allows Sleep(100) to end slightly early on the tick clock, and the upper
  // bound rejects a wrapped or nonsense difference. A UBound of 1 shows that a call with no
  // arguments returns only its result.
  const ScriptResult r = runScript(
      "$a = DllCall(\"kernel32.dll\", \"uint\", \"GetTickCount\")\nSleep(100)\n"
      "$b = DllCall(\"kernel32.dll\", \"uint\", \"GetTickCount\")\n$d = $b[0] - $a[0]\n"
      "ConsoleWrite(UBound($a) & \"|\" & ($d >= 90 And $d < 60000))");
  EXPECT_EQ(r.output, "1|1");
}

// A window of this process, for the calls that take a window handle.
class OwnWindow {
 public:
  // This is a STATIC-class window created without WS_VISIBLE, found by WinGetHandle through its
  // title.
  explicit OwnWindow(const char* title)
      : window_(CreateWindowExA(0, "STATIC", title, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr)) {}
  // The window is destroyed with the object, so its title cannot match searches made after the
  // test.
  ~OwnWindow() {
    if (window_) DestroyWindow(window_);
  }
  // A copy would destroy the same window twice.
  OwnWindow(const OwnWindow&) = delete;
  OwnWindow& operator=(const OwnWindow&) = delete;
  HWND get() const noexcept { return window_; }

 private:
  HWND window_;
};

TEST(DllCallSystem, WindowTextThroughHandleAndBuffer) {
  const OwnWindow window("DllCall window text");
  ASSERT_NE(window.get(), nullptr);
  // user32 exports GetWindowText and FindWindow only with A and W suffixes, so these calls rely on
  // the "A" look-up. The empty "str" still gets the full buffer for the title to be written into.
  const ScriptResult r = runScript(
      "$h = WinGetHandle(\"DllCall window text\")\n"
      "$r = DllCall(\"user32.dll\", \"int\", \"GetWindowText\", \"hwnd\", $h, \"str\", \"\", \"int\", 256)\n"
      "$f = DllCall(\"user32.dll\", \"hwnd\", \"FindWindow\", \"ptr\", 0, \"str\", \"DllCall window text\")\n"
      "ConsoleWrite($r[0] & \"|\" & $r[2] & \"|\" & ($r[1] = $h) & \"|\" & "
      "($f[0] = $h) & \"|\" & VarType($f[0]))");
  // 19 is the title's length. Both $r[1] and $f[0] equal $h, so the handle goes in and comes back
  // unchanged.
  EXPECT_EQ(r.output, "19|DllCall window text|1|1|7");
}

}  // namespace
}  // namespace wexlar

// A long loop that assigns texts and arrays keeps the process's memory flat:
// ten times as many turns must not raise the peak of private memory.
#include <windows.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <string>

#include "support/script_harness.h"

namespace wexlar {
namespace {

SIZE_T peakPrivateBytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  EXPECT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters));
  return counters.PeakPagefileUsage;
}

std::string loop(int turns) {
  return "Local $s = \"\", $a, $b\n"
         "For $i = 1 To " + std::to_string(turns) + "\n"
         "  $s = \"text \" & $i\n"
         "  Dim $a[4]\n"
         "  $a[1] = $s & $s\n"
         "  $b = $a\n"
         "Next\n"
         "ConsoleWrite($b[1])";
}

TEST(MemoryFlat, LongLoopOfTextsAndArrays) {
  EXPECT_EQ(scriptOutput(loop(200000)), "text 200000text 200000");
  const SIZE_T afterShort = peakPrivateBytes();
  EXPECT_EQ(scriptOutput(loop(2000000)), "text 2000000text 2000000");
  const SIZE_T afterLong = peakPrivateBytes();
  EXPECT_LT(afterLong - afterShort, SIZE_T{2} << 20) << afterShort << " -> " << afterLong;
}

}  // namespace
}  // namespace wexlar

// A program that stops answering never freezes a script through its
// controls: every control built-in returns within the hung time-out and
// reports the failure.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>

#include "support/desktop_target.h"
#include "support/script_harness.h"
#include "win/foreign_buffers.h"

namespace wexlar {
namespace {

using testing::TargetProgram;
using Clock = std::chrono::steady_clock;

TEST(HungControls, BuiltinsReturnAndReportFailure) {
  // "/hang:200" is passed on to the target, and timing starts only once the target has written its
  // "hung" report line.
  TargetProgram target("Controls Hung", "/controls /hang:200");
  HWND window = target.waitForWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(target.waitForEvent("hung"));

  // The timed span covers the whole script, with every built-in aimed at the unresponsive target.
  const auto start = Clock::now();
  const ScriptResult r = runScript(R"($T = "Controls Hung"
$r = ControlGetText($T, "", 305)
ConsoleWrite($r & @error)
ConsoleWrite(ControlSetText($T, "", 305, "x") & ControlFocus($T, "", 305) & ControlMove($T, "", 305, 1, 1))
ConsoleWrite(ControlDisable($T, "", 305) & ControlHide($T, "", 305))
$r = ControlCommand($T, "", 306, "GetLine", 1)
ConsoleWrite("|" & $r & @error)
$r = ControlCommand($T, "", "ListBox1", "GetCurrentSelection", "")
ConsoleWrite($r & @error)
$r = ControlListView($T, "", 310, "GetText", 0)
ConsoleWrite("|" & $r & @error)
$r = StatusbarGetText($T)
ConsoleWrite("|" & $r & @error & " went on"))");
  const long long elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  std::cout << "[ measured ] control built-ins on a hung window took " << elapsed << " ms\n";
  // The output starts with "1", the @error of the failed ControlGetText. Five zeros follow, one
  // from each of the five setting built-ins. " went on" shows that the final line still ran.
  EXPECT_EQ(r.output, "100000|11|1|1 went on");
  EXPECT_LT(elapsed, 60000);
  // The script's ControlDisable must not have left control 305 disabled.
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, 305)));
  EXPECT_EQ(foreignBuffers().slotsInUse(), 0u);
}

}  // namespace
}  // namespace wexlar

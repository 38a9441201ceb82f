// A program that stops answering never freezes the script: every built-in
// that talks to its window returns within seconds and the script goes on.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>

#include "support/script_harness.h"
#include "support/desktop_target.h"

namespace wexlar {
namespace {

using testing::TargetProgram;
using Clock = std::chrono::steady_clock;

TEST(HungWindow, BuiltinsReturnAndScriptGoesOn) {
  TargetProgram target("Target Hung", "/hang:200");
  HWND window = target.waitForWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(target.waitForEvent("hung"));
  RECT before{};
  GetWindowRect(window, &before);

  const auto start = Clock::now();
  const ScriptResult r = runScript(R"(Opt("WinWaitDelay", 0)
WinClose("Target Hung")
ConsoleWrite("[" & WinGetText("Target Hung") & "]")
WinSetTitle("Target Hung", "", "Target Renamed While Hung")
ConsoleWrite(WinExists("Target Hung", "edit text"))
WinSetState("Target Hung", "", 6)
WinMove("Target Hung", "", 10, 10)
WinSetOnTop("Target Hung", "", 1)
WinSetTrans("Target Hung", "", 100)
WinActivate("Target Hung")
ConsoleWrite(WinExists("Target Hung") & " went on"))");
  const long long elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  std::cout << "[ measured ] ten built-ins on a hung window took " << elapsed << " ms\n";
  // Nothing was read or changed, the window is still there, and the script
  // reached its end.
  EXPECT_EQ(r.output, "[]01 went on");
  EXPECT_LT(elapsed, 12000);
  EXPECT_TRUE(IsWindow(window));
  EXPECT_FALSE(IsIconic(window));
  RECT after{};
  GetWindowRect(window, &after);
  EXPECT_EQ(after.left, before.left);
}

}  // namespace
}  // namespace wexlar

// The window waits: how soon they return once the condition holds, their
// time-outs, and the pause after success.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>

#include "support/script_harness.h"
#include "support/desktop_target.h"

namespace wexlar {
namespace {

using testing::TargetProgram;
using Clock = std::chrono::steady_clock;

long long msSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

TEST(WindowWait, ReturnsAsSoonAsTheWindowAppears) {
  TargetProgram target("Target Wait Appears", "/delay:700");
  const ScriptResult r = runScript("Opt(\"WinWaitDelay\", 0)\nConsoleWrite(WinWait(\"Target Wait Appears\", \"\", 10))");
  LARGE_INTEGER returned;
  QueryPerformanceCounter(&returned);
  EXPECT_EQ(r.output, "1");
  ASSERT_TRUE(target.waitForEvent("shown"));
  // From the end of the window's creation (it may be found a little before,
  // and creating it can itself take long on a busy machine) to the end of the
  // script: at most one poll turn of 10 ms, one lookup and the script's end.
  const double sinceReturn = testing::millisecondsSince(returned.QuadPart);
  const double latency = testing::millisecondsSince(target.eventTicks("created")) - sinceReturn;
  std::cout << "[ measured ] WinWait returned "
            << testing::millisecondsSince(target.eventTicks("creating")) - sinceReturn
            << " ms after the window's creation began, " << latency << " ms after it ended\n";
  EXPECT_LT(latency, 100.0);
}

TEST(WindowWait, TimeOutsReturnZeroWithoutPause) {
  const struct {
    const char* call;
    long long atLeastMs;
    long long belowMs;
  } cases[] = {
      {"WinWait(\"No Such Window Anywhere\", \"\", 1)", 1000, 1400},
      // A fraction of a second is dropped.
      {"WinWait(\"No Such Window Anywhere\", \"\", 1.9)", 1000, 1400},
      {"WinWaitActive(\"No Such Window Anywhere\", \"\", 1)", 1000, 1400},
  };
  for (const auto& c : cases) {
    const auto start = Clock::now();
    const ScriptResult r = runScript(std::string("ConsoleWrite(") + c.call + ")");
    const long long elapsed = msSince(start);
    EXPECT_EQ(r.output, "0") << c.call;
    // The time-out counts whole ticks of the millisecond clock: the first
    // may be all but over when the wait starts.
    EXPECT_GE(elapsed, c.atLeastMs - 1) << c.call;
    EXPECT_LT(elapsed, c.belowMs) << c.call;
  }
}

TEST(WindowWait, MetConditionPausesWinWaitDelay) {
  // WinWaitClose on a missing window holds at the first test: one 10 ms turn
  // and the WinWaitDelay pause.
  for (const int delay : {250, 600}) {
    const auto start = Clock::now();
    const ScriptResult r = runScript("Opt(\"WinWaitDelay\", " + std::to_string(delay) +
                                     ")\nConsoleWrite(WinWaitClose(\"No Such Window Anywhere\"))");
    const long long elapsed = msSince(start);
    EXPECT_EQ(r.output, "1");
    EXPECT_GE(elapsed, delay);
    EXPECT_LT(elapsed, delay + 300);
  }
}

TEST(WindowWait, CloseAndActivityOfTheTarget) {
  TargetProgram other("Target Wait Other");
  TargetProgram target("Target Wait Close", "/closeafter:2500");
  HWND window = target.waitForWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_NE(other.waitForWindow(), nullptr);
  const auto start = Clock::now();
  const ScriptResult r = runScript(R"(Opt("WinWaitDelay", 0)
WinActivate("Target Wait Close")
ConsoleWrite(WinWaitActive("Target Wait Close", "", 5) & WinActive("Target Wait Close"))
WinActivate("Target Wait Other")
ConsoleWrite(WinWaitNotActive("Target Wait Close", "", 5))
ConsoleWrite(WinWaitClose("Target Wait Close", "", 5) & WinExists("Target Wait Close"))
ConsoleWrite(WinWaitNotActive("Target Wait Close", "", 1)))");
  const long long elapsed = msSince(start);
  EXPECT_EQ(r.output, "11" "1" "10" "1");
  EXPECT_FALSE(IsWindow(window));
  std::cout << "[ measured ] the close wait ended " << elapsed << " ms after the script started (target closes "
            << "itself 2500 ms after showing)\n";
}

TEST(WindowWait, ClosedByTheScriptEndsTheCloseWait) {
  TargetProgram target("Target Wait Closed");
  ASSERT_NE(target.waitForWindow(), nullptr);
  const ScriptResult r = runScript(R"(WinClose("Target Wait Closed")
ConsoleWrite(WinWaitClose("Target Wait Closed", "", 5)))");
  EXPECT_EQ(r.output, "1");
  EXPECT_TRUE(target.process().waitForExit(std::chrono::seconds(5)));
  EXPECT_TRUE(target.waitForEvent("close"));
}

}  // namespace
}  // namespace wexlar

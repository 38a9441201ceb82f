// Waiting: Sleep pumps for at least its time, and a wait state is completed
// by its condition or its time-out; its result never becomes the result of
// the function that waited.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/engine.h"
#include "support/engine_probe.h"
#include "script/script_lines.h"
#include "support/capturing_host.h"
#include "support/script_harness.h"

namespace wexlar {
namespace {

TEST(Wait, SleepLastsAtLeastItsTime) {
  const auto start = std::chrono::steady_clock::now();
  ScriptResult r = runScript("Sleep(60)\nConsoleWrite(\"done\")");
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(r.output, "done");
  // Whole milliseconds on the wait clock: at most one is lost before the first tick.
  EXPECT_GE(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count(), 59000);
}

TEST(Wait, FunctionsThatWaitKeepTheirOwnResult) {
  // The wait's result (1 for Sleep) is not what a function without Return
  // gives back, nor what a Return after the wait gives.
  EXPECT_EQ(scriptOutput("Func Quiet()\n  Sleep(20)\nEndFunc\n"
                         "Func Waits()\n  Local $r = Sleep(20)\n  Return \"kept \" & $r\nEndFunc\n"
                         "ConsoleWrite(Quiet() & \"|\" & Waits() & \"|\" & Quiet())"),
            "0|kept 1|0");
}

// A condition that holds on its third test and sets the wait's result.
bool holdsOnThirdPoll(void* context, Variant& result) {
  int& polls = *static_cast<int*>(context);
  if (++polls < 3) return false;
  result.setInt32(42);
  return true;
}

class WaitEngine : public ::testing::Test {
 protected:
  WaitEngine() : engine(lines, app, &host) {
    lines.addLine(1, "ConsoleWrite(1)", -1);
    lines.buildIndex();
    app.errorStdOut = true;
  }
  testing::CapturingHost host;
  ScriptLines lines;
  ApplicationState app;
  Engine engine;
};

TEST_F(WaitEngine, ConditionEndsWaitWithItsResult) {
  ASSERT_EQ(engine.initialise("C:\\wexlar\\script.exe"), 0);
  EngineProbe::depth(engine) = 1;  // as inside a running script
  int polls = 0;
  WaitCondition condition;
  condition.state = kStateWinWait;
  condition.holds = &holdsOnThirdPoll;
  condition.context = &polls;

  Variant result;
  EXPECT_EQ(engine.waitFor(condition, result), 0);
  EXPECT_EQ(polls, 3);
  EXPECT_EQ(result.toInt32(), 42);
  EXPECT_EQ(EngineProbe::state(engine), kStateRunning);
  EXPECT_EQ(EngineProbe::depth(engine), 1);
}

TEST_F(WaitEngine, TimeOutGivesZeroOrKeepsTheDefault) {
  ASSERT_EQ(engine.initialise("C:\\wexlar\\script.exe"), 0);
  EngineProbe::depth(engine) = 1;
  int polls = 0;
  WaitCondition never;
  never.state = kStateWinWait;
  never.holds = [](void* context, Variant&) { ++*static_cast<int*>(context); return false; };
  never.context = &polls;
  never.timeoutMs = 50;
  Variant result;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(engine.waitFor(never, result), 0);
  // The wait clock counts whole milliseconds, so up to one of them may be
  // spent before the first tick is read.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(49));
  EXPECT_EQ(result.toInt32(), 0);
  EXPECT_GT(polls, 0);

  never.timeoutResultZero = false;
  EXPECT_EQ(engine.waitFor(never, result, 7), 0);
  EXPECT_EQ(result.toInt32(), 7);
}

TEST_F(WaitEngine, WaitsCountTowardsTheDepthLimit) {
  ASSERT_EQ(engine.initialise("C:\\wexlar\\script.exe"), 0);
  EngineProbe::depth(engine) = Engine::kMaxDepth;
  Variant result;
  WaitCondition sleep;
  sleep.timeoutMs = 10;
  EXPECT_EQ(engine.waitFor(sleep, result), 1);
  EXPECT_EQ(engine.lastError(), 154);
  EXPECT_EQ(EngineProbe::state(engine), kStateStopping);
  EXPECT_NE(host.output.find("Recursion level has been exceeded"), std::string::npos);
}

}  // namespace
}  // namespace wexlar

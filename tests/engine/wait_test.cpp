// Waiting: Sleep pumps for at least its time, and a wait state is completed
// by the poller installed for it, with the engine's return value kept.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/engine.h"
#include "support/script_harness.h"

namespace wexlar {
namespace {

TEST(Wait, SleepLastsAtLeastItsTime) {
  const auto start = std::chrono::steady_clock::now();
  ScriptResult r = runScript("Sleep(60)\nConsoleWrite(\"done\")");
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(r.output, "done");
  EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 60);
}

int pollsSeen = 0;

void finishAfterThreePolls(Engine& engine) {
  if (++pollsSeen < 3) return;
  engine.returnValue.setInt32(42);
  engine.state = kStateRunning;
  engine.returnFlag = true;
}

TEST(Wait, PollerCompletesWaitAndReturnValueIsRestored) {
  ScriptLines lines;
  lines.addLine(1, "ConsoleWrite(1)", -1);
  lines.buildIndex();
  ApplicationState app;
  Engine engine(lines, app);
  ASSERT_EQ(engine.initialise("C:\\wexlar\\script.exe"), 0);
  engine.hooks.waitPollers[kStateWinWait] = &finishAfterThreePolls;
  engine.depth = 1;  // as inside a running script
  engine.returnValue.setString("kept");
  pollsSeen = 0;

  Variant result;
  EXPECT_EQ(engine.waitFor(kStateWinWait, result), 0);
  EXPECT_EQ(pollsSeen, 3);
  EXPECT_EQ(result.toInt32(), 42);
  EXPECT_EQ(engine.returnValue.toText(), "kept");
  EXPECT_EQ(engine.state, kStateRunning);
  EXPECT_EQ(engine.depth, 1);
}

TEST(Wait, WaitsCountTowardsTheDepthLimit) {
  ScriptLines lines;
  lines.addLine(1, "$x = 1", -1);
  lines.buildIndex();
  ApplicationState app;
  app.errorStdOut = true;
  Engine engine(lines, app);
  std::string output;
  engine.outputSink = [&output](std::string_view s) { output.append(s); };
  ASSERT_EQ(engine.initialise("C:\\wexlar\\script.exe"), 0);
  engine.depth = Engine::kMaxDepth;
  Variant result;
  EXPECT_EQ(engine.waitFor(kStateSleeping, result), 1);
  EXPECT_EQ(engine.lastError, 154);
  EXPECT_EQ(engine.state, kStateStopping);
  EXPECT_NE(output.find("Recursion level has been exceeded"), std::string::npos);
}

}  // namespace
}  // namespace wexlar

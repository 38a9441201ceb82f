// BlockInput is held while the script runs and released however it ends.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/script_harness.h"
#include "win/input_block.h"

namespace wexlar {
namespace {

// Four scripts each block input, sleep 1.5 s and then end a different way: with Exit and a code,
// with script error 112 from the bad MouseClick, by running off their end, or through an exit
// function that blocks again. Every way must leave no hold.
TEST(BlockInput, HeldDuringTheScriptAndReleasedAtEveryEnd) {
  const struct {
    const char* name;
    const char* script;
    int error;
  } cases[] = {
      {"exit", "BlockInput(1)\nSleep(1500)\nExit 2", 0},
      {"error", "BlockInput(1)\nSleep(1500)\nMouseClick('left', 10)", 112},
      {"end", "BlockInput(1)\nSleep(1500)", 0},
      {"exit function", "BlockInput(1)\nSleep(1500)\nFunc OnWexlarExit()\nBlockInput(1)\nEndFunc", 0},
  };
  for (const auto& c : cases) {
    std::atomic<bool> heldMeanwhile = false;
    ScriptResult result;
    {
      // Polls every 10 ms, about a second at most, and stops at the first sighting, so it samples
      // inside the 1.5 s Sleep.
      std::thread watcher([&] {
        for (int i = 0; i < 100 && !heldMeanwhile; ++i) {
          heldMeanwhile = inputBlockedByScript();
          Sleep(10);
        }
      });
      result = runScript(c.script);
      watcher.join();
    }
    EXPECT_TRUE(heldMeanwhile) << c.name;
    EXPECT_EQ(result.lastError, c.error) << c.name;
    EXPECT_FALSE(inputBlockedByScript()) << c.name;
  }
}

TEST(BlockInput, UnblockingByTheScriptDropsTheHold) {
  // Both calls succeed, so the output is "11".
  const ScriptResult result = runScript("ConsoleWrite(BlockInput(1) & BlockInput(0))");
  EXPECT_EQ(result.output, "11");
  EXPECT_FALSE(inputBlockedByScript());
}

}  // namespace
}  // namespace wexlar

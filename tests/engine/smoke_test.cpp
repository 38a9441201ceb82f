/*
 * Runs one short script end to end and checks its CRLF console output and its Exit code.
 */
#include <gtest/gtest.h>

#include "script_harness.h"

namespace wexlar {
namespace {

TEST(EngineSmoke, PrintsAndExits) {
  ScriptResult r = runScript("$x = 1 + 2\nConsoleWrite($x & @CRLF)\nExit 4\n");
  EXPECT_EQ(r.output, "3\r\n");
  EXPECT_EQ(r.exitCode, 4);
}

}  // namespace
}  // namespace wexlar

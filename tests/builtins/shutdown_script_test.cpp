// Shutdown from scripts with the system calls replaced by recorders, so the
// code-to-call mapping and the refusals are checked without ending anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builtins/shutdown_request.h"
#include "support/script_harness.h"

namespace wexlar {
namespace {

// What the replaced calls saw, and what they answer.
struct Recorder {
  std::vector<std::string> calls;
  bool privilegeGranted = true;
  bool callSucceeds = true;
};
Recorder recorder;

bool recordPrivilege() {
  recorder.calls.push_back("privilege");
  return recorder.privilegeGranted;
}
bool recordExitWindows(uint32_t flags) {
  recorder.calls.push_back("exit " + std::to_string(flags));
  return recorder.callSucceeds;
}
bool recordPowerState(bool suspend) {
  recorder.calls.push_back(suspend ? "standby" : "hibernate");
  return recorder.callSucceeds;
}

class ShutdownScript : public ::testing::Test {
 protected:
  void SetUp() override {
    recorder = Recorder{};
    shutdownSystem() = ShutdownSystem{&recordPrivilege, &recordExitWindows, &recordPowerState};
  }
  void TearDown() override { shutdownSystem() = realShutdownSystem(); }

  std::string run(const std::string& line) {
    const ScriptResult r = runScript("ConsoleWrite(" + line + " & \"|\" & @error)");
    EXPECT_EQ(r.errorCount, 0) << r.output;
    return r.output;
  }
};

TEST_F(ShutdownScript, CodesBecomeTheirSystemCall) {
  struct Case {
    const char* code;
    const char* call;
  };
  const Case cases[] = {
      {"0", "exit 0"},   {"1", "exit 1"},     {"2", "exit 2"},    {"5", "exit 5"},
      {"9", "exit 9"},   {"36", "exit 36"},   {"32", "standby"},  {"64", "hibernate"},
      {"\"6\"", "exit 6"},
  };
  for (const Case& c : cases) {
    recorder.calls.clear();
    EXPECT_EQ(run(std::string("Shutdown(") + c.code + ")"), "1|0") << c.code;
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"privilege", c.call})) << c.code;
  }
}

TEST_F(ShutdownScript, RefusedPrivilegeOrFailedCallGivesZero) {
  recorder.privilegeGranted = false;
  EXPECT_EQ(run("Shutdown(1)"), "0|0");
  EXPECT_EQ(recorder.calls, std::vector<std::string>{"privilege"});  // nothing else tried

  recorder = Recorder{};
  recorder.callSucceeds = false;
  EXPECT_EQ(run("Shutdown(2)"), "0|0");
  EXPECT_EQ(run("Shutdown(32)"), "0|0");
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"privilege", "exit 2", "privilege", "standby"}));
}

TEST_F(ShutdownScript, TheRealPrivilegeStepEnablesItInTheOwnToken) {
  // Enabling a privilege in the test program's own token ends nothing.
  EXPECT_TRUE(realShutdownSystem().enableShutdownPrivilege());
}

}  // namespace
}  // namespace wexlar

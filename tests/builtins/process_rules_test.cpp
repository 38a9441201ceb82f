// The rules behind the process built-ins that need no running process: how a
// name-or-ID text picks a process record, executable names from paths, and
// which system call each Shutdown code becomes.
#include <gtest/gtest.h>

#include "builtins/process_records.h"
#include "builtins/shutdown_request.h"

namespace wexlar {
namespace {

struct MatchCase {
  const char* argument;
  uint32_t recordId;
  const char* recordName;
  bool matches;
};

TEST(ProcessName, MatchesByNameWithExtensionOrByLeadingNumber) {
  const MatchCase cases[] = {
      {"notepad.exe", 40, "notepad.exe", true},
      {"NOTEPAD.EXE", 40, "notepad.exe", true},
      {"notepad", 40, "notepad.exe", false},        // the extension is part of the name
      {"1234", 1234, "cmd.exe", true},
      {"1234", 1235, "cmd.exe", false},
      {"1234abc", 1234, "cmd.exe", true},           // the leading number counts
      {" +77", 77, "cmd.exe", true},
      {"0", 0, "cmd.exe", false},                   // 0 never names a process by ID
      {"", 12, "cmd.exe", false},
      {"cmd.exe", 12, "CMD.EXE", true},
  };
  for (const MatchCase& c : cases) {
    const ProcessName name(c.argument);
    EXPECT_EQ(name.matches(ProcessRecord{c.recordId, c.recordName}), c.matches)
        << '"' << c.argument << "\" against " << c.recordName << "|" << c.recordId;
  }
}

TEST(ProcessName, ExecutableNameIsTheLastPathPart) {
  EXPECT_EQ(executableName("C:\\windows\\system32\\cmd.exe"), "cmd.exe");
  EXPECT_EQ(executableName("/usr/bin/wine"), "wine");
  EXPECT_EQ(executableName("plain.exe"), "plain.exe");
  EXPECT_EQ(executableName("C:\\dir\\"), "");
}

TEST(ShutdownPlan, OnlyExactStandbyAndHibernateCodesLeaveExitWindows) {
  struct Case {
    int32_t code;
    ShutdownCall call;
    uint32_t flags;
  };
  const Case cases[] = {
      {0, ShutdownCall::ExitWindows, 0},   {1, ShutdownCall::ExitWindows, 1},
      {2, ShutdownCall::ExitWindows, 2},   {5, ShutdownCall::ExitWindows, 5},
      {12, ShutdownCall::ExitWindows, 12}, {36, ShutdownCall::ExitWindows, 36},
      {96, ShutdownCall::ExitWindows, 96}, {32, ShutdownCall::Standby, 0},
      {64, ShutdownCall::Hibernate, 0},
  };
  for (const Case& c : cases) {
    const ShutdownPlan plan = planShutdown(c.code);
    EXPECT_EQ(plan.call, c.call) << c.code;
    EXPECT_EQ(plan.exitFlags, c.flags) << c.code;
  }
}

}  // namespace
}  // namespace wexlar

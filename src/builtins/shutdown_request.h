#pragma once
// Shutdown's code turned into one system call, and the system calls behind a
// replaceable table, so the mapping can be checked without ending the session.
#include <cstdint>

namespace wexlar {

enum class ShutdownCall { ExitWindows, Standby, Hibernate };

// Code 32 alone is standby and 64 alone hibernation; every other code (a
// combination of 0 log off, 1 shut down, 2 reboot, 4 force, 8 power off) goes
// to the exit-windows call unchanged, so 36 is not standby.
struct ShutdownPlan {
  ShutdownCall call = ShutdownCall::ExitWindows;
  uint32_t exitFlags = 0;
};
ShutdownPlan planShutdown(int32_t code) noexcept;

// The system calls Shutdown makes, each true on success.
struct ShutdownSystem {
  bool (*enableShutdownPrivilege)();
  bool (*exitWindows)(uint32_t flags);
  bool (*setPowerState)(bool suspend);
};

// The table in use: the real calls, unless a test swapped entries.
ShutdownSystem& shutdownSystem() noexcept;
// The real calls.
ShutdownSystem realShutdownSystem() noexcept;

// Enables the privilege, then makes the planned call: 1, or 0 when either fails.
int32_t requestShutdown(int32_t code);

}  // namespace wexlar

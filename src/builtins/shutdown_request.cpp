/*
 * Turns Shutdown's code into one of three system calls and makes that call through a table of
 * function pointers, which holds the real calls unless a test replaces them. requestShutdown first
 * enables the shutdown privilege in the interpreter's own token. Only when that succeeds does it
 * ask planShutdown which call to make, and it returns 1 or 0. The table is a function-local
 * static, so a test swaps entries through shutdownSystem() before it calls requestShutdown.
 */
#include "builtins/shutdown_request.h"

#include <windows.h>

#include "platform/kernel_handles.h"

namespace wexlar {

namespace {

constexpr int32_t kStandbyCode = 32;
constexpr int32_t kHibernateCode = 64;

// Enables SeShutdownPrivilege in the interpreter's own token. The adjusting
// call succeeds even when the privilege is not held, so its last error is
// what tells.
bool enablePrivilege() {
  UniqueHandle token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.receive())) return false;
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  if (!LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid)) return false;
  // Cleared first, so a stale error from an earlier call cannot read as a failure here.
  SetLastError(ERROR_SUCCESS);
  AdjustTokenPrivileges(token.get(), FALSE, &privileges, 0, nullptr, nullptr);
  return GetLastError() == ERROR_SUCCESS;
}

bool exitWindows(uint32_t flags) { return ExitWindowsEx(flags, 0) != FALSE; }

// suspend true is standby and false is hibernation, as requestShutdown passes them.
bool setPowerState(bool suspend) { return SetSystemPowerState(suspend ? TRUE : FALSE, FALSE) != FALSE; }

}  // namespace

ShutdownPlan planShutdown(int32_t code) noexcept {
  if (code == kStandbyCode) return {ShutdownCall::Standby, 0};
  if (code == kHibernateCode) return {ShutdownCall::Hibernate, 0};
  // Any other code, 0 and negative codes included, passes bit for bit as the exit flags; -1
  // becomes 0xFFFFFFFF.
  return {ShutdownCall::ExitWindows, static_cast<uint32_t>(code)};
}

ShutdownSystem realShutdownSystem() noexcept { return {&enablePrivilege, &exitWindows, &setPowerState}; }

ShutdownSystem& shutdownSystem() noexcept {
  static ShutdownSystem system = realShutdownSystem();
  return system;
}

int32_t requestShutdown(int32_t code) {
  const ShutdownSystem& system = shutdownSystem();
  if (!system.enableShutdownPrivilege()) return 0;
  const ShutdownPlan plan = planShutdown(code);
  switch (plan.call) {
    case ShutdownCall::Standby: return system.setPowerState(true) ? 1 : 0;
    case ShutdownCall::Hibernate: return system.setPowerState(false) ? 1 : 0;
    case ShutdownCall::ExitWindows: break;
  }
  return system.exitWindows(plan.exitFlags) ? 1 : 0;
}

}  // namespace wexlar

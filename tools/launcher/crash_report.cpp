/*
 * Turns a process exit code into a crash message when the code has the form of a system exception
 * code other than Ctrl+C, adding a name from a fixed table when one matches.
 */
#include "crash_report.h"

#include <array>
#include <cstdio>
#include <utility>

namespace launcher {

namespace {

constexpr DWORD kControlCExit = 0xC000013A;  // ended by Ctrl+C, not a crash

constexpr std::array<std::pair<DWORD, const char*>, 7> kNames{{
    {0xC0000005, "access violation"},
    {0xC00000FD, "stack overflow"},
    {0xC0000094, "integer division by zero"},
    {0xC000001D, "illegal instruction"},
    {0xC0000374, "heap corruption"},
    {0xC0000409, "stack buffer overrun"},
    {0x80000003, "breakpoint"},
}};

// System exception codes: warning or error severity, no customer bit, facility 0.
bool isExceptionCode(DWORD code) {
  // 0xC0000005 passes: top bit set, bits 16 to 29 clear; an exit code of 1 fails the top-bit test.
  return (code & 0x80000000) != 0 && (code & 0x3FFF0000) == 0 && code != kControlCExit;
}

}  // namespace

std::optional<std::string> crashReport(DWORD exitCode) {
  if (!isExceptionCode(exitCode)) return std::nullopt;
  char hex[16];
  // Eight upper-case digits after "0x" take 10 characters plus the terminator, within the 16-byte
  // buffer.
  std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(exitCode));
  std::string report = std::string("crashed: exception ") + hex;
  for (const auto& [code, name] : kNames) {
    if (code == exitCode) report += std::string(" (") + name + ")";
  }
  return report;
}

}  // namespace launcher

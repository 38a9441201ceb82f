/*
 * Reads a process's memory and I/O counters through the system's status queries and copies them,
 * widened to 64 bits, into fixed-order arrays; a refused query gives nullopt.
 */
#include "builtins/process_counters.h"

#include <psapi.h>

namespace wexlar {

std::optional<MemoryCounters> processMemoryCounters(HANDLE process) {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(process, &counters, sizeof counters)) return std::nullopt;
  return MemoryCounters{counters.WorkingSetSize, counters.PeakWorkingSetSize, counters.PagefileUsage,
                        counters.PeakPagefileUsage};
}

std::optional<IoCounters> processIoCounters(HANDLE process) {
  IO_COUNTERS counters{};
  if (!GetProcessIoCounters(process, &counters)) return std::nullopt;
  // The three operation counts come first, then the three byte counts, in the order
  // ProcessGetStats lists them.
  return IoCounters{counters.ReadOperationCount,  counters.WriteOperationCount, counters.OtherOperationCount,
                    counters.ReadTransferCount,   counters.WriteTransferCount,  counters.OtherTransferCount};
}

}  // namespace wexlar

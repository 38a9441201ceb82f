#pragma once
// The memory and I/O counters of a process, in the order ProcessGetStats
// lists them.
#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace wexlar {

// Working set, peak working set, page-file usage (committed private memory)
// and its peak, in bytes.
using MemoryCounters = std::array<uint64_t, 4>;
// Read, write and other operations, then the bytes each of the three moved.
using IoCounters = std::array<uint64_t, 6>;

// `process` needs query rights (and, before Windows 8.1, the right to read
// its memory for the memory counters). nullopt when the system refuses.
std::optional<MemoryCounters> processMemoryCounters(HANDLE process);
// `ownProcess` tells that `process` is the caller's: Wine leaves every I/O
// counter at 0, and for the caller's own process under Wine the counters are
// then the host's instead (see ioCountersFromHostText).
std::optional<IoCounters> processIoCounters(HANDLE process, bool ownProcess);

// The I/O counters of a Linux process's "io" text from /proc: read system
// calls (syscr), write system calls (syscw), no other operations, bytes read
// (rchar) and written (wchar), no other bytes. nullopt when a field is
// missing.
std::optional<IoCounters> ioCountersFromHostText(std::string_view text);

}  // namespace wexlar

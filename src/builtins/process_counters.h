#pragma once
// The memory and I/O counters of a process, in the order ProcessGetStats
// lists them.
#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>

namespace wexlar {

// Working set, peak working set, page-file usage (committed private memory)
// and its peak, in bytes.
using MemoryCounters = std::array<uint64_t, 4>;
// Read, write and other operations, then the bytes each of the three moved.
using IoCounters = std::array<uint64_t, 6>;

// `process` needs query rights (and, before Windows 8.1, the right to read
// its memory for the memory counters). nullopt when the system refuses.
std::optional<MemoryCounters> processMemoryCounters(HANDLE process);
// Wine (8.0) counts no I/O: every counter reads 0 there.
std::optional<IoCounters> processIoCounters(HANDLE process);

}  // namespace wexlar

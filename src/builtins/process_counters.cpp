#include "builtins/process_counters.h"

#include <psapi.h>

#include <charconv>
#include <string>

#include "platform/kernel_handles.h"

namespace wexlar {

std::optional<MemoryCounters> processMemoryCounters(HANDLE process) {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(process, &counters, sizeof counters)) return std::nullopt;
  return MemoryCounters{counters.WorkingSetSize, counters.PeakWorkingSetSize, counters.PagefileUsage,
                        counters.PeakPagefileUsage};
}

namespace {

bool runsUnderWine() {
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// This process's /proc "io" text, read through Wine's path to the host's
// files; "" when it cannot be read.
std::string hostIoText() {
  const UniqueHandle file(CreateFileA("\\\\?\\unix\\proc\\self\\io", GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) return {};
  std::string text(4096, '\0');
  DWORD length = 0;
  if (!ReadFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &length, nullptr)) return {};
  text.resize(length);
  return text;
}

// The number after "name: " on its own line of a /proc text.
std::optional<uint64_t> hostField(std::string_view text, std::string_view name) {
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.starts_with(name) || line.substr(name.size()).rfind(": ", 0) != 0) continue;
    line.remove_prefix(name.size() + 2);
    uint64_t value = 0;
    const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (error != std::errc() || rest != line.data() + line.size()) return std::nullopt;
    return value;
  }
  return std::nullopt;
}

}  // namespace

std::optional<IoCounters> ioCountersFromHostText(std::string_view text) {
  const auto reads = hostField(text, "syscr"), writes = hostField(text, "syscw");
  const auto readBytes = hostField(text, "rchar"), writtenBytes = hostField(text, "wchar");
  if (!reads || !writes || !readBytes || !writtenBytes) return std::nullopt;
  return IoCounters{*reads, *writes, 0, *readBytes, *writtenBytes, 0};
}

std::optional<IoCounters> processIoCounters(HANDLE process, bool ownProcess) {
  IO_COUNTERS counters{};
  if (!GetProcessIoCounters(process, &counters)) return std::nullopt;
  const IoCounters system{counters.ReadOperationCount,  counters.WriteOperationCount,
                          counters.OtherOperationCount, counters.ReadTransferCount,
                          counters.WriteTransferCount,  counters.OtherTransferCount};
  if (system != IoCounters{} || !ownProcess || !runsUnderWine()) return system;
  return ioCountersFromHostText(hostIoText()).value_or(system);
}

}  // namespace wexlar

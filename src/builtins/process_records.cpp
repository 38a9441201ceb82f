// Process records from the system's process snapshot. Every 64-bit Windows
// has the snapshot service, so it is the one method; it lists processes of
// either bitness with their executable's file name.
#include "builtins/process_records.h"

#include <windows.h>
#include <tlhelp32.h>

#include <cstdlib>

#include "platform/ascii.h"
#include "platform/kernel_handles.h"

namespace wexlar {

ProcessName::ProcessName(std::string_view nameText) : text(nameText) {
  // The leading number as a C string-to-integer conversion reads it: blanks,
  // an optional sign, digits; 0 when there are none.
  id = static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

bool ProcessName::matches(const ProcessRecord& record) const noexcept {
  if (id != 0 && static_cast<uint32_t>(id) == record.id) return true;
  return equalsNoCase(record.name, text);
}

std::string_view executableName(std::string_view path) noexcept {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

namespace {

// Calls `visit(record)` for each process until it returns false; false when
// the snapshot cannot be taken.
template <class Visit>
bool walkProcesses(Visit&& visit) {
  UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return false;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  if (!Process32First(snapshot.get(), &entry)) return true;
  ProcessRecord record;
  do {
    if (entry.th32ProcessID == 0) continue;  // the idle pseudo-process
    record.id = entry.th32ProcessID;
    record.name.assign(executableName(entry.szExeFile));
    if (!visit(record)) break;
  } while (Process32Next(snapshot.get(), &entry));
  return true;
}

}  // namespace

std::optional<std::vector<ProcessRecord>> listProcesses(std::size_t limit) {
  std::vector<ProcessRecord> records;
  const bool listed = walkProcesses([&](const ProcessRecord& record) {
    records.push_back(record);
    return records.size() < limit;
  });
  if (!listed) return std::nullopt;
  return records;
}

ProcessLookup findProcess(const ProcessName& name) {
  ProcessLookup lookup;
  lookup.listed = walkProcesses([&](const ProcessRecord& record) {
    if (!name.matches(record)) return true;
    lookup.id = record.id;
    return false;
  });
  return lookup;
}

}  // namespace wexlar

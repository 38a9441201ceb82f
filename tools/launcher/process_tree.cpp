/*
 * Answers whether one process descends from another by copying every process's parent id from a
 * snapshot into a map, then walking parent links up from id until ancestor, a missing or zero
 * parent, or the depth limit.
 */
#include "process_tree.h"

#include <tlhelp32.h>

#include <unordered_map>

#include "child_process.h"

namespace launcher {

bool descendsFrom(DWORD id, DWORD ancestor) {
  OwnedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  // A failed snapshot returns INVALID_HANDLE_VALUE, so ownership is dropped before the closer
  // could receive it.
  if (snapshot.get() == INVALID_HANDLE_VALUE) {
    snapshot.release();
    return false;
  }
  std::unordered_map<DWORD, DWORD> parents;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot.get(), &entry); more;
       more = Process32Next(snapshot.get(), &entry)) {
    parents[entry.th32ProcessID] = entry.th32ParentProcessID;
  }
  // Bounded: a reused process id can make the parent links loop.
  for (int depth = 0; depth < 64; ++depth) {
    auto parent = parents.find(id);
    if (parent == parents.end() || parent->second == 0) return false;
    // Comparing parents only means a process never counts as its own descendant.
    if (parent->second == ancestor) return true;
    id = parent->second;
  }
  return false;
}

}  // namespace launcher

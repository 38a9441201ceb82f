// Walking a pattern through a folder tree.
#include "builtins/file_walk.h"

#include <windows.h>

#include <string>

#include "builtins/file_names.h"
#include "builtins/file_system_paths.h"
#include "platform/kernel_handles.h"

namespace wexlar {

namespace {

bool isDotEntry(const char* name) { return name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2])); }

// Calls `visit` with each entry of `folder` (ending in a backslash) that
// matches `name`, "." and ".." left out; stops at the first false.
template <class Visit>
bool forEachEntry(const std::string& folder, std::string_view name, Visit&& visit) {
  WIN32_FIND_DATAA found;
  const UniqueFindHandle search(FindFirstFileA((folder + std::string(name)).c_str(), &found));
  if (!search) return true;
  do {
    if (!isDotEntry(found.cFileName) && !visit(found)) return false;
  } while (FindNextFileA(search.get(), &found));
  return true;
}

bool walk(const std::string& folder, std::string_view name, bool recurse,
          const std::function<bool(const char*)>& change) {
  const bool changed = forEachEntry(folder, name, [&](const WIN32_FIND_DATAA& found) {
    return change((folder + found.cFileName).c_str());
  });
  if (!changed || !recurse) return changed;
  return forEachEntry(folder, "*.*", [&](const WIN32_FIND_DATAA& found) {
    return !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
           walk(folder + found.cFileName + '\\', name, recurse, change);
  });
}

}  // namespace

bool changeMatchingItems(std::string_view pattern, bool recurse, const std::function<bool(const char*)>& change) {
  const std::string full = fullPathOf(pattern);
  if (full.empty()) return false;
  if (isDirectory(full.c_str())) {
    if (!change(full.c_str())) return false;
    if (!recurse) return true;
    std::string folder = full;
    if (folder.back() != '\\') folder += '\\';
    return walk(folder, "*.*", recurse, change);
  }
  const std::string folder = folderOf(full);
  const std::string_view name = std::string_view(full).substr(folder.size());
  // A plain name that names nothing has changed nothing: that is a failure,
  // not a success.
  if (!recurse && !hasWildcards(name) && GetFileAttributesA(full.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
  return walk(folder, name, recurse, change);
}

}  // namespace wexlar

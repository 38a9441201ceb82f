// Path facts from the file system.
#include "builtins/file_system_paths.h"

#include <windows.h>

#include "builtins/file_names.h"
#include "platform/kernel_handles.h"

namespace wexlar {

std::string fullPathOf(std::string_view path) {
  // The input is cut so it fits with its terminator. When the buffer is too small,
  // GetFullPathNameA returns the size it needs, so a length of MAX_PATH or more means the path did
  // not fit.
  const std::string given(path.substr(0, MAX_PATH - 1));
  char buffer[MAX_PATH];
  const DWORD length = GetFullPathNameA(given.c_str(), MAX_PATH, buffer, nullptr);
  if (length == 0 || length >= MAX_PATH) return {};
  std::string full(buffer, length);
  // A drive's root keeps its backslash: "C:" alone names a working directory.
  if (full.size() > 3 && full.back() == '\\') full.pop_back();
  return full;
}

bool isDirectory(const char* path) {
  const DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool pathExists(const char* path) {
  if (!hasWildcards(path)) return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
  WIN32_FIND_DATAA found;
  // The find handle is closed when the temporary is destroyed; only whether a search started
  // matters.
  return static_cast<bool>(UniqueFindHandle(FindFirstFileA(path, &found)));
}

namespace {

// FILE_FLAG_BACKUP_SEMANTICS lets a directory be opened too, so folders can be compared.
bool identify(const char* path, BY_HANDLE_FILE_INFORMATION& info) {
  // No access rights are needed to read a file's identity.
  const UniqueHandle file(CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return file && GetFileInformationByHandle(file.get(), &info);
}

}  // namespace

bool sameFile(const char* a, const char* b) {
  BY_HANDLE_FILE_INFORMATION first{}, second{};
  // `b` is not opened when `a` fails.
  return identify(a, first) && identify(b, second) && first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

// "C:\Temp" gives "C:\Temp\*.*", and a folder already ending in a backslash gets a second one.
std::string everythingIn(std::string_view folder) {
  std::string pattern(folder);
  pattern += "\\*.*";
  return pattern;
}

}  // namespace wexlar

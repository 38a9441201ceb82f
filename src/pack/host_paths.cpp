/*
 * Converts host paths to the form the packed runner sees, and finds the folder of the packer's own
 * executable with each platform's own call.
 */
#include "pack/host_paths.h"

#ifdef _WIN32
#include <windows.h>
#endif
#include "script/source_paths.h"

namespace wexlar::pack {

std::string runnerPath(const std::filesystem::path& absolute) {
#ifdef _WIN32
  return pathText(absolute);
#else
  std::string s = absolute.string();
  for (char& c : s) {
    if (c == '/') c = '\\';
  }
  return "Z:" + s;
#endif
}

std::filesystem::path packerFolder(const char* argv0) {
  std::error_code ec;
#ifdef _WIN32
  wchar_t own[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, own, MAX_PATH);
  // A length equal to MAX_PATH means the name was cut short, so it is not used.
  if (length > 0 && length < MAX_PATH) return std::filesystem::path(own).parent_path();
#else
  // This is the kernel's link to the running executable; if it cannot be read, argv0 is used
  // instead.
  const std::filesystem::path own = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return own.parent_path();
#endif
  return std::filesystem::absolute(std::filesystem::path(argv0 ? argv0 : ""), ec).parent_path();
}

}  // namespace wexlar::pack

/*
 * Makes paths full with GetFullPathNameA and compares names case-insensitively with
 * CompareStringA. When the first buffer is too small, a second call uses the size the system asked
 * for.
 */
#include "platform/full_path.h"

#include <windows.h>

namespace wexlar {

std::string fullPathName(const std::string& path) {
  std::string full(MAX_PATH, '\0');
  DWORD n = GetFullPathNameA(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (n >= full.size()) {
    full.resize(n);
    n = GetFullPathNameA(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  }
  // Zero means failure; a second answer still too long means the path grew between calls; either
  // way the path comes back unchanged.
  if (n == 0 || n >= full.size()) return path;
  full.resize(n);
  return full;
}

bool sameFileName(std::string_view a, std::string_view b) {
  return CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(),
                        static_cast<int>(b.size())) == CSTR_EQUAL;
}

}  // namespace wexlar

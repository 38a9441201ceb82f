// Paths on a POSIX host: a relative path is taken against the current
// folder; names compare without regard to ASCII case, as the script's file
// names do on the system the scripts are written for.
#include "platform/full_path.h"

#include <filesystem>
#include <system_error>

#include "platform/ascii.h"

namespace wexlar {

std::string fullPathName(const std::string& path) {
  if (path.empty()) return path;
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(path, error);
  return error ? path : full.string();
}

bool sameFileName(std::string_view a, std::string_view b) { return equalsNoCase(a, b); }

}  // namespace wexlar

#include "pack/host_paths.h"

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

}  // namespace wexlar::pack

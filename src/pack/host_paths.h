#pragma once
// Paths as the packed runner names them.
#include <filesystem>
#include <string>

namespace wexlar::pack {

// An absolute host path as the runner will see it: unchanged on Windows; on
// other hosts the root of the file system is drive Z:, where Wine maps it.
std::string runnerPath(const std::filesystem::path& absolute);

}  // namespace wexlar::pack

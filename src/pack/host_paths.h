#pragma once
// Paths as the packed runner names them, and the packer's own folder.
#include <filesystem>
#include <string>

namespace wexlar::pack {

// An absolute host path as the runner will see it: unchanged on Windows; on
// other hosts the root of the file system is drive Z:, where Wine maps it.
std::string runnerPath(const std::filesystem::path& absolute);

// The folder of the running packer's own file (`argv0`'s where the system
// cannot tell).
std::filesystem::path packerFolder(const char* argv0);

}  // namespace wexlar::pack

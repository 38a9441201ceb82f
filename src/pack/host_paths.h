#pragma once
// Paths between the script's world (Windows paths, backslashes) and the host
// the packer runs on.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace wexlar::pack {

// A path written in a script, as the host spells it (backslashes become
// slashes on hosts that do not take them as separators).
std::filesystem::path hostPath(std::string_view scriptPath);

// An absolute host path as the runner will see it: unchanged on Windows; on
// other hosts the root of the file system is drive Z:, where Wine maps it.
std::string runnerPath(const std::filesystem::path& absolute);

// An absolute, normalised form of `p` for identity checks (symbolic links resolved
// where the path exists).
std::filesystem::path canonicalPath(const std::filesystem::path& p);

// Reads a whole regular file; false if it is missing, not a regular file or unreadable.
bool readWholeFile(const std::filesystem::path& p, std::string& out);
bool readWholeFile(const std::filesystem::path& p, std::vector<uint8_t>& out);

}  // namespace wexlar::pack

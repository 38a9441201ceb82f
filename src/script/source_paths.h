#pragma once
// Paths of script source files as the script writes them (Windows paths,
// backslashes, the system's ANSI code page) and as the host's file system
// takes them. Portable: the packer runs on Linux as well as on Windows.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace wexlar {

// A path written in a script, as the host spells it (backslashes become
// slashes on hosts that do not take them as separators).
std::filesystem::path hostPath(std::string_view scriptPath);

// A host path as text in the script's own encoding.
std::string pathText(const std::filesystem::path& p);

// A name a script file writes (an #include "file", a FileInstall source):
// itself when absolute, else taken from `folder`, the folder of that file.
std::filesystem::path besideFile(std::string_view name, const std::filesystem::path& folder);

// An absolute, normalised form of `p` for identity checks (symbolic links resolved
// where the path exists).
std::filesystem::path canonicalPath(const std::filesystem::path& p);

// Reads a whole regular file; false if it is missing, not a regular file or unreadable.
bool readWholeFile(const std::filesystem::path& p, std::string& out);
bool readWholeFile(const std::filesystem::path& p, std::vector<uint8_t>& out);

}  // namespace wexlar

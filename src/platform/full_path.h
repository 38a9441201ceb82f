#pragma once
// Paths as the system reads them.
#include <string>
#include <string_view>

namespace wexlar {

// The full form of `path` against the current folder; `path` itself when it
// has none.
std::string fullPathName(const std::string& path);
// Whether two full paths name the same file as the file system compares
// names (without regard to case).
bool sameFileName(std::string_view a, std::string_view b);

}  // namespace wexlar

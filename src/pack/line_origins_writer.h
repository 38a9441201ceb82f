#pragma once
// Writes the line-origin entry (layout in archive/archive_format.h).
#include <cstdint>
#include <span>
#include <string>
#include <vector>
#include "script/script_includes.h"

namespace wexlar::pack {

// `files` are the paths as the runner should name them. False when a path or
// the number of files passes the entry's limits.
bool encodeLineOrigins(std::span<const std::string> files, std::span<const LineSource> lines,
                       std::vector<uint8_t>& out);

}  // namespace wexlar::pack

#pragma once
// Reads the line-origin entry a packed script may carry: the source files it
// was assembled from and, for every physical line of the stored script, the
// file and line number it came from (layout in archive_format.h).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "archive/line_origin.h"

namespace wexlar::archive {

struct LineOriginTable {
  std::vector<std::string> files;
  std::vector<LineOrigin> lines;  // fileIndex indexes `files`
};

// Parses and validates the entry. `maxLines` bounds the line count (a script
// of n bytes has at most n + 1 physical lines). False, with `table` emptied,
// when anything is out of place.
bool parseLineOrigins(std::span<const uint8_t> bytes, uint64_t maxLines, LineOriginTable& table);

}  // namespace wexlar::archive

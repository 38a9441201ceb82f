#pragma once
// Name rules of the copy, move and delete built-ins, apart from the file
// system (splitting and destination names: builtins/file_destination_name.h).
#include <string>
#include <string_view>

namespace wexlar {

// Different drives: the drive parts differ without regard to case, or either
// path has none (a UNC path).
bool onDifferentDrives(std::string_view a, std::string_view b);

// True when `path` holds "*" or "?".
bool hasWildcards(std::string_view path);

// The drive and folder of a path or pattern, with its last separator.
std::string folderOf(std::string_view path);

}  // namespace wexlar

// Drive and folder rules of the file built-ins.
#include "builtins/file_names.h"

#include "builtins/file_destination_name.h"
#include "platform/ascii.h"

namespace wexlar {

bool onDifferentDrives(std::string_view a, std::string_view b) {
  // Drive letters compare without case, so "C:\a" and "c:\b" share a drive. "\\srv\x" paired with
  // either counts as different.
  const std::string driveA = splitPath(a).drive, driveB = splitPath(b).drive;
  return driveA.empty() || driveB.empty() || !equalsNoCase(driveA, driveB);
}

bool hasWildcards(std::string_view path) { return path.find_first_of("*?") != std::string_view::npos; }

// The separator is kept: "C:\out\*.txt" gives "C:\out\", and a bare name gives an empty text.
std::string folderOf(std::string_view path) {
  const PathParts parts = splitPath(path);
  return parts.drive + parts.directory;
}

}  // namespace wexlar

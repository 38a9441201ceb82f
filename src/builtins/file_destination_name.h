#pragma once
// Destination names for copies into a pattern: the rule FileCopy and
// FileInstall share. Portable string work, no file system access.
#include <string>
#include <string_view>

namespace wexlar {

// A path split the way the C library's _splitpath does: "C:", "\dir\",
// "name", ".ext" (each part possibly empty).
struct PathParts {
  std::string drive, directory, name, extension;
};
PathParts splitPath(std::string_view path);

// The pattern FileInstall copies to: `destination` itself, or, when it names
// a folder (no file name part), that folder with "*.*".
std::string installPattern(std::string_view destination);

// The name a file called `foundName` gets when copied to `pattern`: with no
// "*" the pattern itself; otherwise each "*" of the pattern's base name and
// extension is filled with the file's own base name and extension
// ("report.txt" to "C:\out\*_old.bak" gives "C:\out\report_old.bak").
std::string destinationName(std::string_view foundName, std::string_view pattern);

// The file-name part of a path (after the last backslash, slash or drive colon).
std::string_view fileNamePart(std::string_view path);

}  // namespace wexlar

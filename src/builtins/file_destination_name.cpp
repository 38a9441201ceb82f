/*
 * Turns paths and copy patterns into destination names, working on strings only. splitPath cuts a
 * path into drive, folder, name and extension. installPattern rebuilds a destination from those
 * parts and adds "*.*" when no name is left. destinationName then fills that pattern's stars from
 * a found file's name. Folders end at the last backslash or slash, and the extension at the last
 * dot after it, so a dot in a folder name never counts.
 */
#include "builtins/file_destination_name.h"

namespace wexlar {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Everything up to and including the last separator.
std::size_t folderLength(std::string_view path) {
  // Scanning from the end makes the last separator win: "a\b/c.txt" gives 4. A path with no
  // separator gives 0, so the whole text is the name.
  for (std::size_t i = path.size(); i > 0; --i) {
    if (isSeparator(path[i - 1])) return i;
  }
  return 0;
}

// Base name and extension (without its dot) split at the last dot.
void splitName(std::string_view name, std::string_view& base, std::string_view& extension) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) {
    base = name;
    extension = {};
  } else {
    base = name.substr(0, dot);
    extension = name.substr(dot + 1);
  }
}

// The pattern's text before its first "*", the part, then the rest of the
// pattern with every further "*" dropped; the pattern itself without "*".
std::string star(std::string_view part, std::string_view pattern) {
  // Only the first star takes the part: "*_*x" with "report" gives "report_x".
  const std::size_t first = pattern.find('*');
  if (first == std::string_view::npos) return std::string(pattern);
  std::string out(pattern.substr(0, first));
  out += part;
  for (const char c : pattern.substr(first + 1)) {
    if (c != '*') out += c;
  }
  return out;
}

}  // namespace

PathParts splitPath(std::string_view path) {
  PathParts parts;
  // A colon as the second character marks a drive and is cut off first. "C:name.txt" gets drive
  // "C:", an empty folder and name "name".
  if (path.size() >= 2 && path[1] == ':') {
    parts.drive = std::string(path.substr(0, 2));
    path.remove_prefix(2);
  }
  const std::size_t folder = folderLength(path);
  parts.directory = std::string(path.substr(0, folder));
  const std::string_view file = path.substr(folder);
  // Unlike splitName, the extension here keeps its dot. ".profile" becomes an empty name with
  // extension ".profile".
  const std::size_t dot = file.rfind('.');
  if (dot == std::string_view::npos) {
    parts.name = std::string(file);
  } else {
    parts.name = std::string(file.substr(0, dot));
    parts.extension = std::string(file.substr(dot));
  }
  return parts;
}

std::string installPattern(std::string_view destination) {
  const PathParts parts = splitPath(destination);
  std::string pattern = parts.drive;
  pattern += parts.directory;
  // A trailing separator or a bare drive leaves the name empty: "C:\out\" becomes "C:\out\*.*" and
  // "D:" becomes "D:*.*".
  if (parts.name.empty()) {
    pattern += "*.*";  // a folder: every name and extension
  } else {
    pattern += parts.name;
    pattern += parts.extension;
  }
  return pattern;
}

std::string destinationName(std::string_view foundName, std::string_view pattern) {
  if (pattern.find('*') == std::string_view::npos) return std::string(pattern);
  const std::size_t folder = folderLength(pattern);
  std::string_view patternBase, patternExtension, base, extension;
  splitName(pattern.substr(folder), patternBase, patternExtension);
  splitName(foundName, base, extension);
  std::string out(pattern.substr(0, folder));
  // Trace: "data.csv" into "C:\out\*.*" keeps "C:\out\". Base "*" with "data" gives "data" and
  // extension "*" gives "csv", so the result is "C:\out\data.csv". "notes" into the same pattern
  // gets no dot.
  out += star(base, patternBase);
  const std::string newExtension = star(extension, patternExtension);
  // An empty new extension falls back to the file's own. Pattern "*." with "a.txt" gives "a.txt".
  if (!newExtension.empty()) {
    out += '.';
    out += newExtension;
  } else if (!extension.empty()) {
    out += '.';
    out += extension;
  }
  return out;
}

std::string_view fileNamePart(std::string_view path) {
  for (std::size_t i = path.size(); i > 0; --i) {
    const char c = path[i - 1];
    // A colon counts only as the second character, so "C:a.txt" gives "a.txt".
    if (isSeparator(c) || (c == ':' && i == 2)) return path.substr(i);
  }
  return path;
}

}  // namespace wexlar

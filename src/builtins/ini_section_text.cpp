/*
 * Converts between the system's INI section texts and key/value pairs. A read's NUL-ended list is
 * cut into views by splitNulList and then into entries by sectionEntries; for a write,
 * SectionLines collects trimmed "key=value" lines and refuses any entry that would not read back
 * the same. sectionLinesFromText feeds each line of script text through addLine. Every returned
 * view points into the text it was given, so that text must outlive the results.
 */
#include "builtins/ini_section_text.h"

namespace wexlar {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view trimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  // find_last_not_of finds at least `first`, so the view is never empty: "  a b\t" gives "a b".
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

std::vector<std::string_view> splitNulList(std::string_view list) {
  std::vector<std::string_view> strings;
  std::size_t start = 0;
  // An empty string, meaning two NULs in a row, ends the list: "a\0b\0\0c" gives "a" and "b" only.
  while (start < list.size() && list[start] != '\0') {
    std::size_t end = list.find('\0', start);
    if (end == std::string_view::npos) end = list.size();
    strings.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return strings;
}

std::vector<IniEntry> sectionEntries(std::string_view list) {
  std::vector<IniEntry> entries;
  for (std::string_view line : splitNulList(list)) {
    line = trimBlanks(line);
    if (line.empty() || line.front() == ';') continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      // The whole trimmed line is the key; a line such as "flag" becomes the key "flag" with an
      // empty value.
      entries.push_back({line, {}});
    } else {
      entries.push_back({trimBlanks(line.substr(0, equals)), trimBlanks(line.substr(equals + 1))});
    }
  }
  return entries;
}

bool SectionLines::add(std::string_view key, std::string_view value) {
  key = trimBlanks(key);
  value = trimBlanks(value);
  // The length is given so the NUL is kept; a plain literal would end the view before it.
  constexpr std::string_view kLineEnds("\r\n\0", 3);
  if (key.empty() || key.front() == '[' || key.front() == ';' || key.find('=') != std::string_view::npos ||
      key.find_first_of(kLineEnds) != std::string_view::npos ||
      value.find_first_of(kLineEnds) != std::string_view::npos)
    return false;
  // The NUL closing the whole list comes from the string's own terminator when text() is read.
  lines_.append(key).append(1, '=').append(value).append(1, '\0');
  return true;
}

bool SectionLines::addLine(std::string_view line) {
  const std::size_t equals = line.find('=');
  return equals != std::string_view::npos && add(line.substr(0, equals), line.substr(equals + 1));
}

std::optional<SectionLines> sectionLinesFromText(std::string_view text) {
  SectionLines lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // A "\r\n" line loses its "\r" here; the "\n" was never part of the line.
    if (line.ends_with('\r')) line.remove_suffix(1);
    // Blank lines are skipped, so an empty text gives empty lines rather than nullopt.
    if (trimBlanks(line).empty()) continue;
    if (!lines.addLine(line)) return std::nullopt;
  }
  return lines;
}

}  // namespace wexlar

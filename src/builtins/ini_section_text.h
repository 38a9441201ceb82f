#pragma once
// The texts that the system's INI section functions give and take: lists of
// strings, each ended by a NUL, and the key=value lines of one section.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wexlar {

// The strings of a list of NUL-ended strings, in order. The list may end with
// or without its last NUL; it ends at an empty string.
std::vector<std::string_view> splitNulList(std::string_view list);

struct IniEntry {
  std::string_view key;
  std::string_view value;
};

// The entries of a section's lines, in file order, each key and value
// without the blanks (spaces and tabs) around them. A line without "=" is a
// key with an empty value; empty lines and comments (";") give none.
std::vector<IniEntry> sectionEntries(std::string_view list);

// The lines of a section as the system's section writer takes them:
// "key=value", each ended by a NUL, the whole closed by one more NUL. Keys
// and values lose the blanks around them, as a read gives them back.
class SectionLines {
 public:
  // False, adding nothing, for an entry the file could not give back as it
  // is: an empty key, a key that holds "=" or starts a section ("[") or a
  // comment (";"), or a line break or NUL in the key or the value.
  bool add(std::string_view key, std::string_view value);
  // A line of script text "key=value"; false when it has no "=" or add
  // refuses it.
  bool addLine(std::string_view line);

  // The lines with their NULs, without the closing NUL.
  std::size_t length() const noexcept { return lines_.size(); }
  // The finished list: the string's own terminator is the closing NUL.
  const char* text() const noexcept { return lines_.c_str(); }

 private:
  std::string lines_;
};

// The lines of a text split at line feeds ("\r\n" or "\n"), blank lines
// skipped; nullopt when a line is refused.
std::optional<SectionLines> sectionLinesFromText(std::string_view text);

}  // namespace wexlar

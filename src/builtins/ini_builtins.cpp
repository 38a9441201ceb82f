// INI files through the system's profile functions: one key (IniRead,
// IniWrite, IniDelete) or a whole section (IniReadSection,
// IniReadSectionNames, IniWriteSection). None raises a script error.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "builtins/builtin_families.h"
#include "builtins/ini_section_text.h"
#include "builtins/system_text_limit.h"
#include "core/array_ops.h"
#include "platform/ascii.h"

namespace wexlar {

namespace {

constexpr DWORD kIniValueCapacity = 65535;

// The file argument as a full path (relative names from the current
// directory) without one trailing backslash.
std::string iniPath(const Variant& file) {
  const std::string name(file.toText());
  std::string path(MAX_PATH, '\0');
  DWORD length = GetFullPathNameA(name.c_str(), static_cast<DWORD>(path.size()), path.data(), nullptr);
  if (length >= path.size()) {
    path.resize(length);
    length = GetFullPathNameA(name.c_str(), length, path.data(), nullptr);
  }
  path.resize(length < path.size() ? length : 0);
  if (!path.empty() && path.back() == '\\') path.pop_back();
  return path;
}

int iniRead(BuiltinCall& call) {
  const std::string path = iniPath(call.args[0]);
  const std::string section(call.args[1].toText()), key(call.args[2].toText());
  const std::string_view fallback = call.args[3].toText();
  // No key of a longer name can be in a file the system reads, nor a file
  // of a longer name be opened.
  if (!systemTextsFit({path, section, key})) {
    call.result.setString(fallback);
    return 0;
  }
  // A default too long to pass is stood in for by a marker no value holds.
  constexpr std::string_view kAbsent = "\x01\x02wexlar-absent\x02\x01";
  const bool fallbackFits = systemTextsFit({fallback});
  const std::string passed(fallbackFits ? fallback : kAbsent);
  std::string value(kIniValueCapacity, '\0');
  const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), passed.c_str(), value.data(),
                                                kIniValueCapacity, path.c_str());
  value.resize(length);
  if (!fallbackFits && value == kAbsent) call.result.setString(fallback);
  else call.result.setString(value);
  return 0;
}

// The system keeps a cached copy of the file; this writes it out.
void flushIniCache(const std::string& path) { WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str()); }

// Writes `value` (nullptr deletes the key) and flushes the system's cached
// copy of the file; the result is 1, or 0 when the write failed.
int writeIniKey(BuiltinCall& call, const char* value) {
  const std::string path = iniPath(call.args[0]);
  const std::string section(call.args[1].toText()), key(call.args[2].toText());
  if (!systemTextsFit({path, section, key, value ? std::string_view(value) : std::string_view()}) ||
      !WritePrivateProfileStringA(section.c_str(), key.c_str(), value, path.c_str())) {
    call.result.setInt32(0);
    return 0;
  }
  flushIniCache(path);
  return 0;
}

int iniWrite(BuiltinCall& call) {
  const std::string value(call.args[3].toText());
  return writeIniKey(call, value.c_str());
}

int iniDelete(BuiltinCall& call) { return writeIniKey(call, nullptr); }

// --- sections ---

// The most characters a section or the list of section names may take.
constexpr DWORD kIniListLimit = 1u << 24;

// What `fill(buffer, size)` writes, in buffers that grow until it fits: the
// system's list readers return size - 2 when they had to cut the list.
// nullopt past kIniListLimit.
template <class Fill>
std::optional<std::string> readIniList(Fill fill) {
  for (DWORD size = 4096; size <= kIniListLimit; size *= 2) {
    std::string buffer(size, '\0');
    const DWORD length = fill(buffer.data(), size);
    if (length + 2 < size) {
      buffer.resize(length);
      return buffer;
    }
  }
  return std::nullopt;
}

std::optional<std::string> readSectionNames(const std::string& path) {
  return readIniList(
      [&](char* buffer, DWORD size) { return GetPrivateProfileSectionNamesA(buffer, size, path.c_str()); });
}

// IniReadSection($file, $section): [n + 1][2], [0][0] the count n, then each
// key (column 0) and value (column 1) in file order, without the blanks
// around them; comments and blank lines give no row, a line without "=" a
// key with an empty value. A file or section that cannot be read: 0 with
// @error 1 (a section that is there but empty gives no rows).
int iniReadSection(BuiltinCall& call) {
  const std::string path = iniPath(call.args[0]);
  const std::string section(call.args[1].toText());
  if (!systemTextsFit({path, section})) return call.fail(1, 0);
  const std::optional<std::string> lines = readIniList([&](char* buffer, DWORD size) {
    return GetPrivateProfileSectionA(section.c_str(), buffer, size, path.c_str());
  });
  if (!lines) return call.fail(1, 0);
  const std::vector<IniEntry> entries = sectionEntries(*lines);
  if (entries.empty()) {
    // The system gives nothing both for an empty section and a missing one.
    const std::optional<std::string> names = readSectionNames(path);
    bool present = false;
    if (names)
      for (std::string_view name : splitNulList(*names)) present = present || equalsNoCase(name, section);
    if (!present) return call.fail(1, 0);
  }
  const auto count = static_cast<int32_t>(entries.size());
  if (!makeTable(call.result, count + 1, 2)) return call.fail(1, 0);
  tableElement(call.result, 0, 0)->setInt32(count);
  for (int32_t row = 1; row <= count; ++row) {
    const IniEntry& entry = entries[static_cast<std::size_t>(row - 1)];
    tableElement(call.result, row, 0)->setString(entry.key);
    tableElement(call.result, row, 1)->setString(entry.value);
  }
  return 0;
}

// IniReadSectionNames($file): [0] the count, then the section names in file
// order. A file that cannot be read: 0 with @error 1; a file without
// sections gives the count 0.
int iniReadSectionNames(BuiltinCall& call) {
  const std::string path = iniPath(call.args[0]);
  if (!systemTextsFit({path})) return call.fail(1, 0);
  const std::optional<std::string> names = readSectionNames(path);
  if (!names) return call.fail(1, 0);
  const std::vector<std::string_view> list = splitNulList(*names);
  if (list.empty() && GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return call.fail(1, 0);
  const auto count = static_cast<int32_t>(list.size());
  if (!makeVector(call.result, count + 1)) return call.fail(1, 0);
  vectorElement(call.result, 0)->setInt32(count);
  for (int32_t i = 1; i <= count; ++i) vectorElement(call.result, i)->setString(list[static_cast<std::size_t>(i - 1)]);
  return 0;
}

// The lines of IniWriteSection's data: a two-dimensional array, its rows from
// `firstRow` on with the key in column 0 and the value in column 1, or a
// text of key=value lines. nullopt when the data is neither or a row or line
// cannot be written as one key.
std::optional<SectionLines> sectionLinesFromData(Variant& data, int32_t firstRow) {
  ArrayValue* array = data.asArray();
  if (!array) return sectionLinesFromText(data.toText());
  if (array->dimensionCount() != 2 || array->dimensionSize(1) < 2 || firstRow < 0) return std::nullopt;
  SectionLines lines;
  for (int32_t row = firstRow; row < array->dimensionSize(0); ++row) {
    // Copied: the key's text form must outlive the value's.
    const std::string key(tableElement(data, row, 0)->toText());
    if (!lines.add(key, tableElement(data, row, 1)->toText())) return std::nullopt;
  }
  return lines;
}

// IniWriteSection($file, $section, $data, $index = 1): replaces the section's
// keys with the data's, keys and values without the blanks around them
// (making the file and the section as needed; no data leaves an empty
// section). 1, or 0 with @error 1 when the data cannot be written (see
// sectionLinesFromData), its lines with their NULs come to more than the
// 32,766 characters of any text passed to the system, or the write fails.
int iniWriteSection(BuiltinCall& call) {
  const std::string path = iniPath(call.args[0]);
  const std::string section(call.args[1].toText());
  std::optional<SectionLines> lines = sectionLinesFromData(call.args.take(2), call.args.intOr(3, 1));
  if (!lines || !systemTextsFit({path, section}) || lines->length() > kSystemTextLimit) return call.fail(1, 0);
  // Given no lines, the system only empties a section that is there: a
  // placeholder key makes the section, and goes again.
  constexpr const char* kPlaceholder = "wexlar-placeholder";
  const bool empty = lines->length() == 0;
  if (empty) lines->add(kPlaceholder, "");
  if (!WritePrivateProfileSectionA(section.c_str(), lines->text(), path.c_str()) ||
      (empty && !WritePrivateProfileStringA(section.c_str(), kPlaceholder, nullptr, path.c_str())))
    return call.fail(1, 0);
  flushIniCache(path);
  return 0;
}

constexpr BuiltinDeclaration kDeclarations[] = {
    {"INIDELETE", &iniDelete},
    {"INIREAD", &iniRead},
    {"INIREADSECTION", &iniReadSection},
    {"INIREADSECTIONNAMES", &iniReadSectionNames},
    {"INIWRITE", &iniWrite},
    {"INIWRITESECTION", &iniWriteSection},
};

}  // namespace

std::span<const BuiltinDeclaration> iniBuiltins() { return kDeclarations; }

}  // namespace wexlar

// ScriptLines::loadFromArchive: reads the script out of the archive appended
// to the executable. When the packer stored where each line came from, the
// lines keep their real source file and line number.
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "archive/archive_format.h"
#include "archive/archive_line_origins.h"
#include "archive/archive_reader.h"
#include "platform/com_ptr.h"
#include "res/resource_ids.h"
#include "script/archive_loader.h"
#include "script/script_lines.h"

namespace wexlar {

namespace {

constexpr UINT kOpenFailedMessage = 103;

void showMessageBox(std::string_view caption, std::string_view text) {
  const std::string c(caption), t(text);
  MessageBoxA(nullptr, t.c_str(), c.c_str(), MB_SETFOREGROUND | MB_SYSTEMMODAL | MB_ICONERROR);
}

std::string loadResourceString(UINT id, const char* fallback) {
  char buffer[512];
  const int n = LoadStringA(GetModuleHandleA(nullptr), id, buffer, sizeof buffer);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string(fallback);
}

std::string fullPath(const std::string& path) {
  std::string full(MAX_PATH, '\0');
  DWORD n = GetFullPathNameA(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (n >= full.size()) {
    full.resize(n);
    n = GetFullPathNameA(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  }
  if (n == 0 || n >= full.size()) return path;
  full.resize(n);
  return full;
}

// The long form of a full path through the shell's own parsing; the full path
// itself when the shell cannot resolve it.
std::string longPath(const std::string& full) {
  const int wideLength = MultiByteToWideChar(CP_ACP, 0, full.c_str(), -1, nullptr, 0);
  if (wideLength <= 0) return full;
  std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
  MultiByteToWideChar(CP_ACP, 0, full.c_str(), -1, wide.data(), wideLength);
  ComPtr<IShellFolder> desktop;
  if (FAILED(SHGetDesktopFolder(desktop.receive())) || !desktop) return full;
  UniqueCoTaskMemory<ITEMIDLIST> item;
  if (FAILED(desktop->ParseDisplayName(nullptr, nullptr, wide.data(), nullptr, item.receive(), nullptr)) ||
      !item) {
    return full;
  }
  char buffer[MAX_PATH] = {};
  if (!SHGetPathFromIDListA(item.get(), buffer) || buffer[0] == '\0') return full;
  return buffer;
}

// The origin of every physical line, from the line-origin entry when there is
// a valid one; empty otherwise (the lines then get line number 0).
std::vector<LineOrigin> readOrigins(archive::ScriptArchive& archive, std::size_t scriptSize,
                                    ScriptLines& lines) {
  std::vector<uint8_t> bytes;
  archive::LineOriginTable table;
  if (archive.readEntry(archive::kLinesEntryName, bytes) != archive::ArchiveStatus::Ok ||
      !archive::parseLineOrigins(bytes, uint64_t{scriptSize} + 1, table)) {
    return {};
  }
  std::vector<int> fileIndexes;
  fileIndexes.reserve(table.files.size());
  for (const std::string& path : table.files) fileIndexes.push_back(lines.addSourceFile(path));
  for (LineOrigin& origin : table.lines) {
    origin.fileIndex = fileIndexes[static_cast<std::size_t>(origin.fileIndex)];
  }
  return std::move(table.lines);
}

}  // namespace


bool ScriptLines::loadFromArchive(const std::string& executablePath, archive::LoaderNotice notice) {
  const std::string path = longPath(fullPath(executablePath));
  const int fileIndex = addSourceFile(path);

  archive::ScriptArchive archive;
  std::vector<uint8_t> script;
  if (archive.open(path) != archive::ArchiveStatus::Ok ||
      archive.readEntry(archive::kScriptEntryName, script) != archive::ArchiveStatus::Ok) {
    (notice ? notice : showMessageBox)(loadResourceString(IDS_ERROR_CAPTION, "Wexlar Error"),
                    loadResourceString(kOpenFailedMessage, "Unable to open the script file."));
    return false;
  }
  const std::vector<LineOrigin> origins = readOrigins(archive, script.size(), *this);
  archive.close();
  loadFromText(reinterpret_cast<const char*>(script.data()), script.size(), fileIndex, origins);
  return true;
}

}  // namespace wexlar

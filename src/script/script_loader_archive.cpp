// ScriptLines::loadFromArchive: reads the script out of the archive appended
// to the executable. When the packer stored where each line came from, the
// lines keep their real source file and line number.
#include <string>
#include <vector>

#include "archive/archive_format.h"
#include "archive/archive_line_origins.h"
#include "archive/archive_reader.h"
#include "script/archive_loader.h"
#include "script/script_lines.h"
#include "platform/script_path.h"

namespace wexlar {

namespace {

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
  const std::vector<int> fileIndexes = lines.addSourceFiles(table.files);
  for (LineOrigin& origin : table.lines) {
    origin.fileIndex = fileIndexes[static_cast<std::size_t>(origin.fileIndex)];
  }
  return std::move(table.lines);
}

}  // namespace

bool ScriptLines::loadFromArchive(const std::string& executablePath, archive::LoaderNotice notice) {
  const std::string path = fullScriptPath(executablePath);
  archive::ScriptArchive archive;
  std::vector<uint8_t> script;
  if (archive.open(path) != archive::ArchiveStatus::Ok ||
      archive.readEntry(archive::kScriptEntryName, script) != archive::ArchiveStatus::Ok) {
    archive::noticeUnopenableScript(notice);
    return false;
  }
  // Registered first, as the file of lines without a recorded origin.
  const int fileIndex = addSourceFile(path);
  const std::vector<LineOrigin> origins = readOrigins(archive, script.size(), *this);
  archive.close();
  loadFromText(reinterpret_cast<const char*>(script.data()), script.size(), fileIndex, origins);
  return true;
}

}  // namespace wexlar

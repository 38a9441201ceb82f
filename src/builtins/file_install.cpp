// FileInstall(source, dest [, flag]): copies a file packed into the
// executable out to disk; a script run from its own file copies the source
// file itself, found as the packer would find it. Result 1 on success, 0 on
// any failure; @error is left alone.
#include <windows.h>

#include <string>

#include "archive/archive_extract.h"
#include "archive/archive_reader.h"
#include "builtins/builtin_families.h"
#include "builtins/file_destination_name.h"
#include "platform/kernel_handles.h"
#include "script/source_paths.h"

namespace wexlar {

namespace {

// A plain path exists when its attributes can be read; one with wildcards
// when a search for it finds something.
bool pathExists(const std::string& path) {
  if (path.find_first_of("*?") == std::string::npos) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  WIN32_FIND_DATAA found;
  const UniqueFindHandle search(FindFirstFileA(path.c_str(), &found));
  return static_cast<bool>(search);
}

uint64_t asNumber(const FILETIME& t) { return (uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime; }

// The source named relative to the folder of the file whose line calls
// FileInstall; the copy keeps the source's times, as a packed entry does.
bool copyFromSource(std::string_view source, const std::string& scriptFile, const std::string& destination) {
  const std::string from = pathText(besideFile(source, hostPath(scriptFile).parent_path()));
  WIN32_FILE_ATTRIBUTE_DATA info;
  if (!GetFileAttributesExA(from.c_str(), GetFileExInfoStandard, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !CopyFileA(from.c_str(), destination.c_str(), FALSE)) {
    return false;
  }
  archive::setFileTimes(destination, asNumber(info.ftCreationTime), asNumber(info.ftLastWriteTime));
  return true;
}

bool extractFromArchive(std::string_view source, const std::string& executable, const std::string& destination) {
  archive::ScriptArchive archive;
  return archive.open(executable) == archive::ArchiveStatus::Ok &&
         archive::extractEntry(archive, source, destination) == archive::ArchiveStatus::Ok;
}

int fileInstall(BuiltinCall& call) {
  const bool overwrite = call.args.intOr(2, 0) != 0;
  const std::string_view source = call.args[0].toText();
  const std::string destination =
      destinationName(fileNamePart(source), installPattern(call.args[1].toText()));
  const std::string* scriptFile = call.runningSourceFile();
  const bool installed =
      (overwrite || !pathExists(destination)) &&
      (scriptFile ? copyFromSource(source, *scriptFile, destination)
                  : extractFromArchive(source, call.scriptFullPath(), destination));
  if (!installed) call.result.setInt32(0);
  return 0;
}

constexpr BuiltinDeclaration kBindings[] = {
    {"FILEINSTALL", fileInstall},
};

}  // namespace

std::span<const BuiltinDeclaration> fileInstallBuiltins() { return kBindings; }

}  // namespace wexlar

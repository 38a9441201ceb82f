// FileInstall(source, dest [, flag]): copies a file packed into the
// executable out to disk. Result 1 on success, 0 on any failure; @error is
// left alone.
#include <windows.h>

#include <string>

#include "archive/archive_extract.h"
#include "archive/archive_reader.h"
#include "builtins/builtin_families.h"
#include "builtins/file_destination_name.h"
#include "platform/kernel_handles.h"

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

int fileInstall(BuiltinCall& call) {
  const bool overwrite = call.args.intOr(2, 0) != 0;
  const std::string_view source = call.args[0].toText();
  archive::ScriptArchive archive;
  if (archive.open(call.scriptFullPath()) != archive::ArchiveStatus::Ok) {
    call.result.setInt32(0);
    return 0;
  }
  const std::string destination =
      destinationName(fileNamePart(source), installPattern(call.args[1].toText()));
  if ((!overwrite && pathExists(destination)) ||
      archive::extractEntry(archive, source, destination) != archive::ArchiveStatus::Ok) {
    call.result.setInt32(0);
  }
  archive.close();
  return 0;
}

constexpr BuiltinDeclaration kBindings[] = {
    {"FILEINSTALL", fileInstall},
};

}  // namespace

std::span<const BuiltinDeclaration> fileInstallBuiltins() { return kBindings; }

}  // namespace wexlar

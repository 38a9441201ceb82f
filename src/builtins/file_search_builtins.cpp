// File searches on the script's numbered handles (closed by FileClose), and
// FileExists.
#include <windows.h>

#include <string>

#include "builtins/builtin_families.h"
#include "builtins/file_system_paths.h"
#include "builtins/file_handle_table.h"

namespace wexlar {

namespace {

int fileFindFirstFile(BuiltinCall& call) {
  WIN32_FIND_DATAA found;
  FileSearchSlot slot;
  // The search starts before the table is checked, so a pattern with no match returns -1 even when
  // every handle is taken.
  slot.search.reset(FindFirstFileA(call.args[0].c_str(), &found));
  if (!slot.search) return call.returnInt(-1);
  FileHandleTable& files = call.familyState<FileHandleTable>();
  // On a full table the search just opened goes away with the local slot, which owns it.
  if (files.full()) return call.scriptError(ScriptError::TooManyOpenFiles);
  // FindFirstFileA has already consumed the first match, so it is kept for the first
  // FileFindNextFile.
  slot.pendingName.emplace(found.cFileName);
  call.result.setInt32(files.add(std::move(slot)));
  return 0;
}

int fileFindNextFile(BuiltinCall& call) {
  FileSearchSlot* slot = call.familyState<FileHandleTable>().fileSearch(call.args[0].toInt32());
  if (!slot) return call.scriptError(ScriptError::InvalidFileHandle);
  // Handing out the pending name clears it, so the next call asks the system for the next match.
  if (slot->pendingName) {
    call.result.setString(*slot->pendingName);
    slot->pendingName.reset();
    return 0;
  }
  WIN32_FIND_DATAA found;
  // When matches run out, the search stays in its slot until FileClose frees it.
  if (!FindNextFileA(slot->search.get(), &found)) return call.failText(1);
  call.result.setString(found.cFileName);
  return 0;
}

int fileExists(BuiltinCall& call) {
  call.result.setInt32(pathExists(call.args[0].c_str()) ? 1 : 0);
  return 0;
}

constexpr BuiltinDeclaration kDeclarations[] = {
    {"FILEFINDFIRSTFILE", &fileFindFirstFile},
    {"FILEFINDNEXTFILE", &fileFindNextFile},
    {"FILEEXISTS", &fileExists},
};

}  // namespace

std::span<const BuiltinDeclaration> fileSearchBuiltins() { return kDeclarations; }

}  // namespace wexlar

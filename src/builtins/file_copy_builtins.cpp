// Copying, moving and deleting files (wildcards allowed), the recycle bin,
// the working directory, and creating, copying, moving and removing
// directories. Wildcard sets are worked file by file and stop at the first
// failure, leaving the files done before it done.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "builtins/builtin_families.h"
#include "builtins/file_destination_name.h"
#include "builtins/file_names.h"
#include "builtins/file_system_paths.h"
#include "platform/ascii.h"
#include "platform/kernel_handles.h"

namespace wexlar {

namespace {

// The files (not directories) a pattern matches, as bare names, and whether
// it matched anything at all. Collected before any is worked on, so files a
// copy creates are never found by the same search.
struct PatternMatches {
  std::vector<std::string> files;
  bool matchedAnything = false;
};

PatternMatches filesMatching(const std::string& pattern) {
  PatternMatches matches;
  WIN32_FIND_DATAA found;
  const UniqueFindHandle search(FindFirstFileA(pattern.c_str(), &found));
  if (!search) return matches;
  matches.matchedAnything = true;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) matches.files.emplace_back(found.cFileName);
  } while (FindNextFileA(search.get(), &found));
  return matches;
}

bool moveOneFile(const std::string& from, const std::string& to, bool differentDrives) {
  if (differentDrives) return CopyFileA(from.c_str(), to.c_str(), FALSE) && DeleteFileA(from.c_str());
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING);
}

// FileCopy and FileMove. An existing destination is replaced in the same
// call that writes the new one, never deleted first, so a failed copy leaves
// it in place; a file is never copied or moved onto itself, which would
// destroy it.
template <bool kMove>
int copyOrMoveFiles(BuiltinCall& call) {
  std::string source = fullPathOf(call.args[0].toText());
  std::string destination = fullPathOf(call.args[1].toText());
  const bool overwrite = call.args.intOr(2, 0) != 0;
  if (source.empty() || destination.empty()) return call.returnInt(0);
  const bool differentDrives = onDifferentDrives(source, destination);
  if (isDirectory(source.c_str())) source = everythingIn(source);
  if (isDirectory(destination.c_str())) destination = everythingIn(destination);
  const PatternMatches matches = filesMatching(source);
  if (!matches.matchedAnything) return call.returnInt(0);
  const std::string folder = folderOf(source);
  for (const std::string& name : matches.files) {
    const std::string from = folder + name;
    const std::string to = destinationName(name, destination);
    if (pathExists(to.c_str()) && (!overwrite || sameFile(from.c_str(), to.c_str()))) return call.returnInt(0);
    const bool done = kMove ? moveOneFile(from, to, differentDrives) : CopyFileA(from.c_str(), to.c_str(), FALSE);
    if (!done) return call.returnInt(0);
  }
  return 0;
}

int fileDelete(BuiltinCall& call) {
  std::string pattern = fullPathOf(call.args[0].toText());
  if (pattern.empty()) return call.returnInt(0);
  if (isDirectory(pattern.c_str())) pattern = everythingIn(pattern);
  const PatternMatches matches = filesMatching(pattern);
  const std::string folder = folderOf(pattern);
  for (const std::string& name : matches.files) {
    if (!DeleteFileA((folder + name).c_str())) return call.returnInt(0);
  }
  call.result.setInt32(matches.files.empty() ? 0 : 1);
  return 0;
}

// One silent shell file operation over single paths. True when it reports
// success and nothing was aborted.
bool shellFileOperation(UINT operation, const std::string& from, const std::string* to, WORD flags) {
  // The shell takes lists of names, each ending in a NUL, the list in another.
  std::string fromList = from + '\0';
  std::string toList = to ? *to + '\0' : std::string();
  SHFILEOPSTRUCTA operationData{};
  operationData.wFunc = operation;
  operationData.pFrom = fromList.c_str();
  operationData.pTo = to ? toList.c_str() : nullptr;
  operationData.fFlags = flags;
  return SHFileOperationA(&operationData) == 0 && !operationData.fAnyOperationsAborted;
}

// The shell reports success for a pattern that matches nothing, so that is
// asked first: nothing recycled is no success.
int fileRecycle(BuiltinCall& call) {
  const std::string path = fullPathOf(call.args[0].toText());
  const bool done = !path.empty() && pathExists(path.c_str()) &&
                    shellFileOperation(FO_DELETE, path, nullptr, FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT);
  call.result.setInt32(done ? 1 : 0);
  return 0;
}

int fileRecycleEmpty(BuiltinCall& call) {
  using EmptyRecycleBin = HRESULT(WINAPI*)(HWND, LPCSTR, DWORD);
  constexpr DWORD kQuietly = SHERB_NOCONFIRMATION | SHERB_NOPROGRESSUI | SHERB_NOSOUND;
  const UniqueModule shell(LoadLibraryA("shell32.dll"));
  const auto empty =
      shell ? reinterpret_cast<EmptyRecycleBin>(reinterpret_cast<void*>(GetProcAddress(shell.get(), "SHEmptyRecycleBinA")))
            : nullptr;
  if (!empty) return call.returnInt(0);
  const std::string drive(call.args.textOr(0, ""));
  call.result.setInt32(empty(nullptr, drive.empty() ? nullptr : drive.c_str(), kQuietly) == S_OK ? 1 : 0);
  return 0;
}

int fileChangeDir(BuiltinCall& call) {
  call.result.setInt32(SetCurrentDirectoryA(call.args[0].c_str()) ? 1 : 0);
  return 0;
}

// Creates `path` and every missing folder above it. A trailing separator is
// ignored, so "C:\a\b\" and "C:\a\b" are the same folder.
bool createDirectory(std::string path) {
  while (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) return attributes & FILE_ATTRIBUTE_DIRECTORY;
  const DWORD reason = GetLastError();
  if (reason == ERROR_PATH_NOT_FOUND) {
    const std::size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos || !createDirectory(path.substr(0, cut))) return false;
  } else if (reason != ERROR_FILE_NOT_FOUND) {
    return false;
  }
  return CreateDirectoryA(path.c_str(), nullptr);
}

int dirCreate(BuiltinCall& call) {
  call.result.setInt32(createDirectory(std::string(call.args[0].toText())) ? 1 : 0);
  return 0;
}

// True when `inner` is `outer` or lies inside it: copying or moving a folder
// there would copy the copy again without end.
bool isSameOrInside(const std::string& inner, const std::string& outer) {
  if (sameFile(inner.c_str(), outer.c_str())) return true;
  if (!startsWithNoCase(inner, outer)) return false;
  return inner.size() == outer.size() || inner[outer.size()] == '\\' || outer.back() == '\\';
}

bool copyDirectory(const std::string& source, const std::string& destination, bool overwrite) {
  if (!isDirectory(source.c_str()) || isSameOrInside(destination, source)) return false;
  if (isDirectory(destination.c_str())) {
    if (!overwrite) return false;
  } else if (!createDirectory(destination)) {
    return false;
  }
  return shellFileOperation(FO_COPY, everythingIn(source), &destination, FOF_NO_UI);
}

bool removeDirectory(const std::string& path, bool recurse) {
  if (!isDirectory(path.c_str())) return false;
  return recurse ? shellFileOperation(FO_DELETE, path, nullptr, FOF_NO_UI) : RemoveDirectoryA(path.c_str());
}

int dirCopy(BuiltinCall& call) {
  const std::string source = fullPathOf(call.args[0].toText());
  const std::string destination = fullPathOf(call.args[1].toText());
  const bool done = !source.empty() && !destination.empty() &&
                    copyDirectory(source, destination, call.args.intOr(2, 0) != 0);
  call.result.setInt32(done ? 1 : 0);
  return 0;
}

int dirMove(BuiltinCall& call) {
  const std::string source = fullPathOf(call.args[0].toText());
  const std::string destination = fullPathOf(call.args[1].toText());
  const bool overwrite = call.args.intOr(2, 0) != 0;
  const bool destinationIsFolder = isDirectory(destination.c_str());
  // A file in the destination's place is never replaced by a folder: the
  // overwrite flag is about folders.
  if (source.empty() || destination.empty() || !isDirectory(source.c_str()) ||
      (destinationIsFolder && !overwrite) || (!destinationIsFolder && pathExists(destination.c_str())) ||
      isSameOrInside(destination, source)) {
    return call.returnInt(0);
  }
  bool done = false;
  if (onDifferentDrives(source, destination)) {
    done = copyDirectory(source, destination, overwrite) && removeDirectory(source, true);
  } else {
    done = shellFileOperation(FO_MOVE, source, &destination, FOF_NO_UI);
  }
  // A move that left the source where it was (into its own parent, say) did
  // nothing, whatever the system said.
  call.result.setInt32(done && !pathExists(source.c_str()) ? 1 : 0);
  return 0;
}

int dirRemove(BuiltinCall& call) {
  const std::string path = fullPathOf(call.args[0].toText());
  const bool done = !path.empty() && removeDirectory(path, call.args.intOr(1, 0) != 0);
  call.result.setInt32(done ? 1 : 0);
  return 0;
}

constexpr BuiltinDeclaration kDeclarations[] = {
    {"FILECOPY", &copyOrMoveFiles<false>},
    {"FILEMOVE", &copyOrMoveFiles<true>},
    {"FILEDELETE", &fileDelete},
    {"FILERECYCLE", &fileRecycle},
    {"FILERECYCLEEMPTY", &fileRecycleEmpty},
    {"FILECHANGEDIR", &fileChangeDir},
    {"DIRCREATE", &dirCreate},
    {"DIRCOPY", &dirCopy},
    {"DIRMOVE", &dirMove},
    {"DIRREMOVE", &dirRemove},
};

}  // namespace

std::span<const BuiltinDeclaration> fileCopyBuiltins() { return kDeclarations; }

}  // namespace wexlar

// What the file system knows about a file: its times, size, attributes,
// version and long and short names, with the setters for times and
// attributes (wildcards and recursion allowed). Getters report failure with
// @error 1; setters return 0.
#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

#include "builtins/builtin_families.h"
#include "builtins/file_attributes.h"
#include "builtins/file_time_text.h"
#include "builtins/file_walk.h"
#include "core/array_ops.h"
#include "platform/com_ptr.h"
#include "platform/kernel_handles.h"

namespace wexlar {

namespace {

// The values match the script's time selector and index the times array in fileGetTime.
enum class TimeSelector { Modified = 0, Created = 1, Accessed = 2 };

TimeSelector selectorOf(int32_t value) {
  // Any other value, negatives included, falls back to the modification time.
  return (value == 1 || value == 2) ? static_cast<TimeSelector>(value) : TimeSelector::Modified;
}

CivilTime civilTimeOf(const SYSTEMTIME& st) {
  return {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
}

// If argument 2 is 1, returns one formatted text; otherwise an array of the field texts. Any
// failed step sets @error 1 and sets no result here.
int fileGetTime(BuiltinCall& call) {
  // Others may have the file open for writing; reading its times is harmless.
  const UniqueHandle file(CreateFileA(call.args[0].c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  // GetFileTime fills created, accessed and written in that order, so they land at indices 1, 2
  // and 0 to match TimeSelector.
  FILETIME times[3]{};  // modified, created, accessed
  SYSTEMTIME split{};
  FILETIME local{};
  // The chain stops at the first failure: no handle, no times, or a failed conversion to local
  // time.
  if (!file || !GetFileTime(file.get(), &times[1], &times[2], &times[0]) ||
      !FileTimeToLocalFileTime(&times[static_cast<int>(selectorOf(call.args.intOr(1, 0)))], &local) ||
      !FileTimeToSystemTime(&local, &split)) {
    call.setError(1);
    return 0;
  }
  const CivilTime time = civilTimeOf(split);
  if (call.args.intOr(2, 0) == 1) {
    call.result.setString(formatTimeText(time));
    return 0;
  }
  const auto fields = timeFieldTexts(time);
  makeVector(call.result, static_cast<int32_t>(fields.size()));
  for (std::size_t i = 0; i < fields.size(); ++i) vectorElement(call.result, static_cast<int32_t>(i))->setString(fields[i]);
  return 0;
}

// The file time a FileSetTime text stands for: empty is now; otherwise the
// fields given over the current UTC date, taken as local time.
bool fileTimeOfText(std::string_view text, FILETIME& fileTime) {
  SYSTEMTIME st{};
  if (text.empty()) {
    GetLocalTime(&st);
  } else {
    GetSystemTime(&st);
    const std::optional<CivilTime> parsed = parseTimeText(text, civilTimeOf(st));
    if (!parsed) return false;
    st.wYear = static_cast<WORD>(parsed->year);
    st.wMonth = static_cast<WORD>(parsed->month);
    st.wDay = static_cast<WORD>(parsed->day);
    st.wHour = static_cast<WORD>(parsed->hour);
    st.wMinute = static_cast<WORD>(parsed->minute);
    st.wSecond = static_cast<WORD>(parsed->second);
    // Milliseconds are zeroed, so a set time falls on a whole second.
    st.wMilliseconds = 0;
  }
  FILETIME local{};
  // The first call turns the local wall time into a FILETIME; the second shifts it to the UTC that
  // files store.
  return SystemTimeToFileTime(&st, &local) && LocalFileTimeToFileTime(&local, &fileTime);
}

int fileSetTime(BuiltinCall& call) {
  FILETIME when{};
  // An unparsable time returns 0 before any file is touched.
  if (!fileTimeOfText(call.args[1].toText(), when)) return call.returnInt(0);
  int32_t selector = call.args.intOr(2, 0);
  if (selector < 0 || selector > 2) selector = 0;
  // SetFileTime leaves a time unchanged when its pointer is null, so only the selected one of the
  // three is written.
  const FILETIME* modified = selector == 0 ? &when : nullptr;
  const FILETIME* created = selector == 1 ? &when : nullptr;
  const FILETIME* accessed = selector == 2 ? &when : nullptr;
  const bool done = changeMatchingItems(call.args[0].toText(), call.args.intOr(3, 0) == 1, [&](const char* path) {
    // FILE_FLAG_BACKUP_SEMANTICS lets CreateFileA open folders, so matching directories get their
    // times set as well.
    const UniqueHandle item(CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS | FILE_ATTRIBUTE_NORMAL, nullptr));
    return item && SetFileTime(item.get(), created, accessed, modified);
  });
  call.result.setInt32(done ? 1 : 0);
  return 0;
}

int fileGetSize(BuiltinCall& call) {
  WIN32_FIND_DATAA found;
  const UniqueFindHandle search(FindFirstFileA(call.args[0].c_str(), &found));
  if (!search) return call.fail(1, 0);
  // The size comes from the found directory entry, so a wildcard name reports its first match. The
  // high and low halves join into one 64-bit count.
  call.result.setInt64(static_cast<int64_t>((static_cast<uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow));
  return 0;
}

int fileGetAttrib(BuiltinCall& call) {
  // INVALID_FILE_ATTRIBUTES is the only failure value; anything else becomes letters.
  const DWORD attributes = GetFileAttributesA(call.args[0].c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return call.failText(1);
  call.result.setString(attributeLetters(attributes));
  return 0;
}

int fileSetAttrib(BuiltinCall& call) {
  const std::optional<AttributeChange> change = parseAttributeChange(call.args[1].toText());
  if (!change) return call.returnInt(0);
  const bool done = changeMatchingItems(call.args[0].toText(), call.args.intOr(2, 0) == 1, [&](const char* path) {
    const DWORD current = GetFileAttributesA(path);
    // Each item's current attributes are read first, so the change is applied to what that item
    // already has.
    return current != INVALID_FILE_ATTRIBUTES && SetFileAttributesA(path, change->applyTo(current));
  });
  call.result.setInt32(done ? 1 : 0);
  return 0;
}

// The version functions fault on a name of 32767 characters or more (it is
// converted to a counted wide text); no file has such a name.
constexpr std::size_t kLongestVersionFileName = 32766;

int fileGetVersion(BuiltinCall& call) {
  const char* file = call.args[0].c_str();
  DWORD ignored = 0;
  // A name over the limit skips the call and takes the size-0 failure path.
  const DWORD size =
      call.args[0].toText().size() > kLongestVersionFileName ? 0 : GetFileVersionInfoSizeA(file, &ignored);
  std::string block(size, '\0');
  VS_FIXEDFILEINFO* info = nullptr;
  UINT infoSize = 0;
  if (size == 0 || !GetFileVersionInfoA(file, 0, size, block.data()) ||
      !VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&info), &infoSize) || !info) {
    // Even on failure the script gets a zeroed version text, together with @error 1.
    call.result.setString("0.0.0.0");
    call.setError(1);
    return 0;
  }
  char text[64];
  // The high and low words of the two 32-bit halves give the four parts. MS 0x00010002 and LS
  // 0x00030004 print as 1.2.3.4.
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", static_cast<unsigned>(HIWORD(info->dwFileVersionMS)),
                static_cast<unsigned>(LOWORD(info->dwFileVersionMS)), static_cast<unsigned>(HIWORD(info->dwFileVersionLS)),
                static_cast<unsigned>(LOWORD(info->dwFileVersionLS)));
  call.result.setString(text);
  return 0;
}

// The long form of a path, through the shell's parsing of it; empty on failure.
std::string longPathOf(const char* path) {
  // A path that does not fit in MAX_PATH wide characters fails the conversion and yields an empty
  // result.
  wchar_t wide[MAX_PATH];
  if (!MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH)) return {};
  ComPtr<IShellFolder> desktop;
  if (FAILED(SHGetDesktopFolder(desktop.receive()))) return {};
  UniqueCoTaskMemory<ITEMIDLIST> items;
  // The item list from the shell's parse, freed by UniqueCoTaskMemory, is turned back into a
  // file-system path.
  if (FAILED(desktop->ParseDisplayName(nullptr, nullptr, wide, nullptr, items.receive(), nullptr))) return {};
  char longPath[MAX_PATH];
  if (!SHGetPathFromIDListA(items.get(), longPath)) return {};
  return longPath;
}

int fileGetLongName(BuiltinCall& call) {
  const std::string longPath = longPathOf(call.args[0].c_str());
  // On failure the given name comes back unchanged, with @error 1.
  if (longPath.empty()) {
    call.result.setString(call.args[0].toText());
    call.setError(1);
  } else {
    call.result.setString(longPath);
  }
  return 0;
}

int fileGetShortName(BuiltinCall& call) {
  char shortPath[MAX_PATH];
  const DWORD length = GetShortPathNameA(call.args[0].c_str(), shortPath, MAX_PATH);
  // GetShortPathNameA returns the size it needs when the buffer is too small. A length of MAX_PATH
  // or more is therefore a failure, like 0.
  if (length == 0 || length >= MAX_PATH) {
    call.result.setString(call.args[0].toText());
    call.setError(1);
  } else {
    call.result.setString(std::string_view(shortPath, length));
  }
  return 0;
}

// Script-facing names in upper case, each bound to its handler.
constexpr BuiltinDeclaration kDeclarations[] = {
    {"FILEGETTIME", &fileGetTime},       {"FILESETTIME", &fileSetTime},
    {"FILEGETSIZE", &fileGetSize},       {"FILEGETATTRIB", &fileGetAttrib},
    {"FILESETATTRIB", &fileSetAttrib},   {"FILEGETVERSION", &fileGetVersion},
    {"FILEGETLONGNAME", &fileGetLongName}, {"FILEGETSHORTNAME", &fileGetShortName},
};

}  // namespace

// The span views the static table without copying it.
std::span<const BuiltinDeclaration> fileInfoBuiltins() { return kDeclarations; }

}  // namespace wexlar

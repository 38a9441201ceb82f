#include "platform/script_path.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "platform/ascii.h"
#include "platform/com_ptr.h"
#include "platform/full_path.h"
#include "platform/kernel_handles.h"

namespace wexlar {

namespace {

// The path as the shell's parsing gives it, taken from the file system: the
// drive letter in capitals and every part as its folder lists it. It spares
// each run the shell's object libraries. Nothing for a path the shell reads
// its own way (no drive letter, wildcards, an empty part), one that is not
// there, or one too long for the shell's answer.
std::optional<std::string> fileSystemLongPath(const std::string& full) {
  if (full.size() < 3 || !isAsciiLetter(full[0]) || full[1] != ':' || full[2] != '\\') return std::nullopt;
  if (full.size() > 3 && full.back() == '\\') return std::nullopt;
  std::string result{upperAscii(full[0]), ':', '\\'};
  for (std::size_t at = 3; at < full.size();) {
    const std::size_t end = std::min(full.find('\\', at), full.size());
    const std::string_view part(full.data() + at, end - at);
    if (part.empty() || part.find_first_of("*?<>\"") != std::string_view::npos) return std::nullopt;
    WIN32_FIND_DATAA found;
    const UniqueFindHandle search(FindFirstFileA((result + std::string(part)).c_str(), &found));
    if (!search) return std::nullopt;
    result += found.cFileName;
    if (end < full.size()) result += '\\';
    at = end + 1;
  }
  if (result.size() >= MAX_PATH) return std::nullopt;
  return result;
}

// The long form of a full path through the shell's own parsing; the full path
// itself when the shell cannot resolve it.
std::string longPath(const std::string& full) {
  if (std::optional<std::string> walked = fileSystemLongPath(full)) return *std::move(walked);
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

}  // namespace

std::string fullScriptPath(const std::string& path) { return longPath(fullPathName(path)); }

}  // namespace wexlar

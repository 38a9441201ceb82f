#include "script/script_path.h"

#include <windows.h>
#include <shlobj.h>

#include "platform/com_ptr.h"

namespace wexlar {

namespace {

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

}  // namespace

std::string fullScriptPath(const std::string& path) { return longPath(fullPath(path)); }

}  // namespace wexlar

/*
 * Returns display texts from the executable's string table and the system's error messages, and
 * shows a modal error box; the calls share no state.
 */
#include "platform/system_messages.h"

#include <windows.h>

namespace wexlar {

std::string tableMessage(int id) {
  char buffer[4096];
  const int n = LoadStringA(GetModuleHandleA(nullptr), static_cast<UINT>(id), buffer, sizeof buffer);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

std::string systemErrorText(long code) {
  // -1 selects the calling thread's last error; the zeroed buffer yields an empty string if
  // FormatMessageA writes nothing.
  DWORD error = code == -1 ? GetLastError() : static_cast<DWORD>(code);
  char buffer[4096] = {};
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                 MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), buffer, sizeof buffer - 1, nullptr);
  return buffer;
}

void showErrorBox(HWND__* owner, std::string_view text, std::string_view caption) {
  const std::string t(text), c(caption);
  MessageBoxA(owner, t.c_str(), c.c_str(), MB_SETFOREGROUND | MB_SYSTEMMODAL | MB_ICONERROR);
}

}  // namespace wexlar

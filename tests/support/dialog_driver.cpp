/*
 * Finds this process's own visible standard dialog with an exact title by polling EnumWindows
 * every 20 ms, and clicks a dialog button by posting the WM_COMMAND a real click sends.
 */
#include "support/dialog_driver.h"

namespace wexlar::testing {

namespace {

struct DialogLookup {
  const std::string* title;
  HWND found = nullptr;
};

BOOL CALLBACK matchDialog(HWND window, LPARAM param) {
  auto* lookup = reinterpret_cast<DialogLookup*>(param);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  // Windows of other processes and hidden windows are passed over.
  if (process != GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
  char className[16] = {}, title[256] = {};
  GetClassNameA(window, className, sizeof className);
  GetWindowTextA(window, title, sizeof title);
  if (std::string(className) == "#32770" && *lookup->title == title) {
    lookup->found = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

HWND waitForOwnDialog(const std::string& title, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    DialogLookup lookup{&title};
    EnumWindows(matchDialog, reinterpret_cast<LPARAM>(&lookup));
    if (lookup.found) return lookup.found;
    Sleep(20);
  }
  return nullptr;
}

void pressDialogButton(HWND dialog, int id) {
  // Posted rather than sent, so the helper thread does not wait while the dialog's thread handles
  // the click.
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

}  // namespace wexlar::testing

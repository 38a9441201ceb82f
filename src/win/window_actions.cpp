#include "win/window_actions.h"

#include "platform/kernel_handles.h"
#include "win/window_system.h"

namespace wexlar {

namespace {

constexpr UINT kCloseAnswerMs = 500;

void pressAndReleaseAlt() noexcept {
  const BYTE scan = static_cast<BYTE>(MapVirtualKeyA(VK_MENU, 0));
  keybd_event(VK_MENU, scan, 0, 0);
  keybd_event(VK_MENU, scan, KEYEVENTF_KEYUP, 0);
}

// The three input attachments of a forced activation, undone in the same
// order they were made.
class ForegroundAttachments {
 public:
  ForegroundAttachments(DWORD foregroundThread, DWORD ownThread, DWORD windowThread) noexcept
      : pairs_{{ownThread, windowThread}, {ownThread, foregroundThread}, {foregroundThread, windowThread}} {
    for (const auto& [from, to] : pairs_) AttachThreadInput(from, to, TRUE);
  }
  ~ForegroundAttachments() {
    for (const auto& [from, to] : pairs_) AttachThreadInput(from, to, FALSE);
  }
  ForegroundAttachments(const ForegroundAttachments&) = delete;
  ForegroundAttachments& operator=(const ForegroundAttachments&) = delete;

 private:
  struct Pair {
    DWORD from;
    DWORD to;
  };
  Pair pairs_[3];
};

}  // namespace

void forceActivate(HWND window) noexcept {
  HWND foreground = GetForegroundWindow();
  if (!foreground) foreground = FindWindowA("Shell_TrayWnd", nullptr);
  if (!answersMessages(window)) return;
  // Restored before the foreground test: a minimized window can still be
  // the foreground window.
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  if (window == foreground || SetForegroundWindow(window)) return;

  const ForegroundAttachments attached(GetWindowThreadProcessId(foreground, nullptr), GetCurrentThreadId(),
                                       GetWindowThreadProcessId(window, nullptr));
  if (!SetForegroundWindow(window)) {
    pressAndReleaseAlt();
    pressAndReleaseAlt();
    SetForegroundWindow(window);
  }
}

void closeOrKillWindow(HWND window) noexcept {
  DWORD_PTR answer = 0;
  if (SendMessageTimeoutA(window, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, kCloseAnswerMs, &answer)) return;
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  const UniqueHandle process(OpenProcess(PROCESS_ALL_ACCESS, FALSE, processId));
  if (process) TerminateProcess(process.get(), 0);
}

POINT coordModeOrigin(int32_t mode) noexcept {
  POINT origin{0, 0};
  HWND foreground = GetForegroundWindow();
  if (!foreground) return origin;
  if (mode == 0) {
    RECT rect;
    if (GetWindowRect(foreground, &rect)) origin = {rect.left, rect.top};
  } else if (mode == 2) {
    ClientToScreen(foreground, &origin);
  }
  return origin;
}

}  // namespace wexlar

// The time-out is a timer of the calling thread, so the box's own modal loop
// delivers it and the box is ended from its own thread. Ending it from a
// watcher thread instead took about two seconds longer than asked under
// Wine; this way it returns on time.
#include "gui/timed_message_box.h"

#include <string_view>

namespace wexlar {

namespace {

// The one timed box up at a time (boxes are modal on the one script thread).
struct TimedBox {
  UINT_PTR timer = 0;
  bool timedOut = false;
};
TimedBox* activeBox = nullptr;

BOOL CALLBACK endMessageBoxWindow(HWND window, LPARAM found) {
  char className[8] = {};
  if (GetClassNameA(window, className, sizeof className) && std::string_view(className) == "#32770") {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

void CALLBACK timeoutElapsed(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (!activeBox || activeBox->timer != timer) return;
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), endMessageBoxWindow, reinterpret_cast<LPARAM>(&box));
  if (!box) return;
  activeBox->timedOut = true;
  EndDialog(box, IDOK);
}

}  // namespace

int showMessageBox(const char* text, const char* caption, UINT style, int64_t timeoutMs) {
  if (timeoutMs <= 0 || activeBox) return MessageBoxA(nullptr, text, caption, style);
  TimedBox timed;
  const UINT elapse = timeoutMs > USER_TIMER_MAXIMUM ? USER_TIMER_MAXIMUM : static_cast<UINT>(timeoutMs);
  timed.timer = SetTimer(nullptr, 0, elapse, timeoutElapsed);
  activeBox = &timed;
  const int pressed = MessageBoxA(nullptr, text, caption, style);
  activeBox = nullptr;
  if (timed.timer) KillTimer(nullptr, timed.timer);
  return timed.timedOut ? kMessageBoxTimedOut : pressed;
}

}  // namespace wexlar

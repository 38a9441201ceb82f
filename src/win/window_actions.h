#pragma once
// The window operations that several built-ins share: bringing a window to
// the foreground against the system's focus rules, closing a window or
// ending its program, and the origin of a coordinate mode.
#include <windows.h>

#include <cstdint>

namespace wexlar {

// Makes `window` the foreground window: restores it when minimized, then
// asks the system, and when refused, joins the input queues of the threads
// involved and synthesises Alt presses so the request is granted. A window
// that does not answer messages is left alone.
void forceActivate(HWND window) noexcept;

// Sends WM_CLOSE and gives the window 500 ms to answer; if it does not, the
// program that owns it is terminated.
void closeOrKillWindow(HWND window) noexcept;

// The origin of coordinate mode `mode`, always of the foreground window:
// 0 its window rectangle, 2 its client area, 1 and any other value the screen.
POINT coordModeOrigin(int32_t mode) noexcept;

}  // namespace wexlar

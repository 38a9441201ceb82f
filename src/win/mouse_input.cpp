// Mouse input through mouse_event in normalised absolute coordinates.
//
// Under a Wine virtual desktop a pointer moved this way can snap back to its
// previous point until the moving thread looks at its message queue, so a
// read or a click straight after a move would see the old point. Each move
// therefore lets the queue be looked at and confirms the position before it
// returns, and each button event carries the point the pointer was sent to
// (an absolute move to where it already is), so a press never lands on a
// point the pointer has left.
#include "win/mouse_input.h"

#include "engine/builtin_call.h"
#include "platform/kernel_handles.h"

namespace wexlar {

namespace {

constexpr int32_t kStepPauseMs = 20;
// How long a move may take to show in the reported position before it is
// set directly.
constexpr DWORD kSettleLimitMs = 500;

// Lets the thread's input state catch up without taking any message off the
// queue (the run loop dispatches them in order later).
void syncInputState() {
  MSG msg;
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
}

bool pointerAt(POINT target) {
  POINT now{};
  return GetCursorPos(&now) && now.x == target.x && now.y == target.y;
}

// Waits until the reported position is the target; if it never becomes so,
// puts the pointer there directly.
void settleAt(POINT target) {
  const DWORD start = GetTickCount();
  while (true) {
    syncInputState();
    if (pointerAt(target)) return;
    if (GetTickCount() - start >= kSettleLimitMs) break;
    Sleep(1);
  }
  SetCursorPos(target.x, target.y);
  syncInputState();
}

NormalisedPoint normalise(POINT point) {
  RECT screen{};
  GetWindowRect(GetDesktopWindow(), &screen);
  return {normaliseCoordinate(point.x, screen.right - screen.left),
          normaliseCoordinate(point.y, screen.bottom - screen.top)};
}

void sendMove(NormalisedPoint point) {
  mouse_event(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, static_cast<DWORD>(point.x), static_cast<DWORD>(point.y), 0,
              0);
  syncInputState();
}

}  // namespace

void movePointer(POINT target, int32_t speed) {
  POINT current{};
  GetCursorPos(&current);
  for (const NormalisedPoint& step : pointerSteps(normalise(current), normalise(target), speed)) {
    sendMove(step);
    BuiltinCall::preciseSleep(kStepPauseMs);
  }
  settleAt(target);
}

void sendButton(MouseButton button, bool down) {
  POINT at{};
  GetCursorPos(&at);
  const NormalisedPoint where = normalise(at);
  DWORD flags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  switch (button) {
    case MouseButton::Left: flags |= down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP; break;
    case MouseButton::Right: flags |= down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP; break;
    case MouseButton::Middle: flags |= down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP; break;
  }
  mouse_event(flags, static_cast<DWORD>(where.x), static_cast<DWORD>(where.y), 0, 0);
}

void sendWheelNotch(bool up) {
  mouse_event(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(up ? WHEEL_DELTA : -WHEEL_DELTA), 0);
}

bool mouseButtonsSwapped() {
  HKEY raw = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Mouse", 0, KEY_READ, &raw) != ERROR_SUCCESS) return false;
  UniqueRegKey key(raw);
  char value[4] = {};
  DWORD size = sizeof value;
  DWORD type = 0;
  if (RegQueryValueExA(key.get(), "SwapMouseButtons", nullptr, &type, reinterpret_cast<BYTE*>(value), &size) !=
      ERROR_SUCCESS)
    return false;
  return size > 0 && value[0] == '1';
}

}  // namespace wexlar

#include "win/key_output.h"

#include "engine/builtin_call.h"
#include "win/key_names.h"

namespace wexlar {

namespace {

// A round trip to a busy target waits at most this long before the sender
// stops waiting for it.
constexpr UINT kSettleTimeoutMs = 1000;

bool layoutHasKey(char c) { return VkKeyScanA(c) != -1; }

}  // namespace

Win32KeyOutput::Win32KeyOutput(HWND target) noexcept
    : target_(target),
      targetIsOwnThread_(target && GetWindowThreadProcessId(target, nullptr) == GetCurrentThreadId()) {}

int16_t Win32KeyOutput::characterKey(char c) { return VkKeyScanA(c); }

uint8_t Win32KeyOutput::scanCode(uint8_t virtualKey) {
  return static_cast<uint8_t>(MapVirtualKeyA(virtualKey, 0));
}

void Win32KeyOutput::inject(uint8_t virtualKey, uint8_t scanCode, uint32_t flags) {
  keybd_event(virtualKey, scanCode, flags, 0);
}

void Win32KeyOutput::post(uint32_t message, uint8_t virtualKey, uint32_t lParam) {
  const bool keyDown = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  const bool makesCharacter = keyDown && keyMayMakeCharacter(virtualKey);
  // A key such as Left or Delete acts when the target takes its key-down,
  // but a character key only once the character its translation queues is
  // taken, at the end of the queue: the characters before must be queued
  // before such a key is, or it would overtake them.
  if (keyDown && !makesCharacter && characterKeys_ > 0) settle();
  if (!PostMessageA(target_, message, virtualKey, static_cast<LPARAM>(lParam))) return;
  ++posted_;
  if (makesCharacter) ++characterKeys_;
}

void Win32KeyOutput::typeCharacter(char c) {
  if (target_) {
    // The target makes the characters of the keys posted before when it
    // translates them, at the end of its queue: it must have translated them
    // all before this character joins the queue, or it would come first.
    settle();
    if (PostMessageA(target_, WM_CHAR, static_cast<unsigned char>(c), 1)) ++posted_;
    return;
  }
  wchar_t wide = 0;
  if (MultiByteToWideChar(CP_ACP, 0, &c, 1, &wide, 1) != 1) return;
  INPUT inputs[2] = {};
  for (INPUT& input : inputs) {
    input.type = INPUT_KEYBOARD;
    input.ki.wScan = wide;
    input.ki.dwFlags = KEYEVENTF_UNICODE;
  }
  inputs[1].ki.dwFlags |= KEYEVENTF_KEYUP;
  SendInput(2, inputs, sizeof(INPUT));
}

bool Win32KeyOutput::isDown(uint8_t virtualKey) {
  return GetAsyncKeyState(virtualKey) < 0 || GetKeyState(virtualKey) < 0;
}

bool Win32KeyOutput::isToggled(uint8_t virtualKey) { return (GetKeyState(virtualKey) & 1) != 0; }

void Win32KeyOutput::readKeyState(std::array<uint8_t, 256>& state) { GetKeyboardState(state.data()); }

void Win32KeyOutput::writeKeyState(const std::array<uint8_t, 256>& state) {
  SetKeyboardState(const_cast<BYTE*>(state.data()));
}

void Win32KeyOutput::pause(int32_t ms) { BuiltinCall::preciseSleep(ms); }

void Win32KeyOutput::settle() {
  if (!target_ || posted_ == 0) return;
  if (targetIsOwnThread_) {
    // The target is one of this thread's windows: translate its keys now.
    MSG msg;
    while (PeekMessageA(&msg, target_, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  } else {
    // A sent message is handled at the target's next message retrieval, which
    // comes after it handled the message it retrieved before: one round trip
    // per posted message and per character their translation queued behind
    // them, plus one, is the least it takes to handle them all. Messages the
    // target posts itself come in between, so a repaint asked for then marks
    // the end of its queue.
    for (int round = 0; round <= posted_ + characterKeys_; ++round) {
      DWORD_PTR ignored = 0;
      if (!SendMessageTimeoutA(target_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kSettleTimeoutMs, &ignored)) break;
    }
    waitForRepaint();
  }
  posted_ = characterKeys_ = 0;
}

void Win32KeyOutput::waitForRepaint() {
  // A window is sent WM_PAINT only when its thread's queue holds no posted
  // message, so a repaint asked for after the keys ends after every key and
  // every character the keys made. A window that cannot be painted now
  // (hidden, minimised, empty) or that did not repaint in time is left to the
  // counted round trips alone.
  RECT client{};
  if (!repaintWorks_ || !IsWindowVisible(target_) || IsIconic(GetAncestor(target_, GA_ROOT)) ||
      !GetClientRect(target_, &client) || IsRectEmpty(&client) || !InvalidateRect(target_, nullptr, FALSE))
    return;
  const DWORD start = GetTickCount();
  while (GetUpdateRect(target_, nullptr, FALSE)) {
    // The round trip gives the target its turn and tells whether it is hung.
    DWORD_PTR ignored = 0;
    if (!SendMessageTimeoutA(target_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kSettleTimeoutMs, &ignored) ||
        GetTickCount() - start > kSettleTimeoutMs) {
      repaintWorks_ = false;
      return;
    }
  }
}

SendAttachment::SendAttachment(HWND target, bool attachForeground) noexcept {
  if (!target && !attachForeground) return;
  active_ = true;
  self_ = GetCurrentThreadId();
  foreground_ = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
  AttachThreadInput(self_, foreground_, TRUE);
  if (target) {
    target_ = GetWindowThreadProcessId(target, nullptr);
    AttachThreadInput(foreground_, target_, TRUE);
    AttachThreadInput(self_, target_, TRUE);
  }
}

SendAttachment::~SendAttachment() {
  if (!active_) return;
  if (target_) {
    AttachThreadInput(self_, target_, FALSE);
    AttachThreadInput(foreground_, target_, FALSE);
  }
  AttachThreadInput(self_, foreground_, FALSE);
}

KeySenderState& processKeySenderState() {
  static KeySenderState state = [] {
    KeySenderState fresh;
    char layout[KL_NAMELENGTH] = {};
    GetKeyboardLayoutNameA(layout);
    fresh.deadKeys = makeDeadKeyRow(layout, &layoutHasKey);
    return fresh;
  }();
  return state;
}

}  // namespace wexlar

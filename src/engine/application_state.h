#pragma once
// Process-wide flags shared between the runner's shell (main window, tray
// icon, hotkey messages) and the engine's run loop. Each field has one writer
// per direction: the shell sets requests, the run loop consumes them.
#include <array>
#include <cstdint>
#include <string>

namespace wexlar {

struct ApplicationState {
  // Exit code of the process and the value of @ExitMethod:
  // 0 ran off the end (or stopped on an error), 1 Exit, 2 requested from outside.
  int32_t exitCode = 0;
  int32_t exitMethod = 0;

  bool exitRequested = false;  // tray Exit or WM_CLOSE; the run loop takes it
  bool exiting = false;        // the outermost run loop is ending; downloads stop
  bool paused = false;         // paused from the tray
  bool pauseAllowed = true;    // Break(): whether a tray click may pause
  bool errorStdOut = false;    // /ErrorStdOut: error reports go to standard output

  // Tray tip state read by the shell.
  bool trayIconDebug = false;  // show the current line in the tip
  bool trayIconShown = false;
  bool iconBlink = false;      // the icon shows the paused image

  // Hotkey presses (WM_HOTKEY ids) queued for the run loop; the engine keeps
  // its own read position and wraps it at the same size.
  static constexpr int kHotkeyRingSize = 64;
  std::array<int32_t, kHotkeyRingSize> hotkeyRing{};
  int32_t hotkeyWritePos = 0;

  void queueHotkey(int32_t id) {
    hotkeyRing[static_cast<size_t>(hotkeyWritePos)] = id;
    hotkeyWritePos = (hotkeyWritePos + 1) % kHotkeyRingSize;
  }
};

}  // namespace wexlar

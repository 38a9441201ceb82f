#pragma once
// Watches the dialog boxes ("#32770") of a program and of the programs it
// started. The runner's script-error box is reported at once, and closed at once
// when boxes are to be closed. Any other box is left up, so that its time-out
// runs and scripts can answer it; only a box still up after the box wait is
// reported and closed. Without a box wait (a person at the screen) nothing is closed.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace launcher {

class MessageBoxWatch {
 public:
  MessageBoxWatch(DWORD processId, std::optional<DWORD> boxWaitMs)
      : processId_(processId), boxWaitMs_(boxWaitMs) {}

  // One look at the desktop's top-level windows.
  void look();
  bool sawErrorBox() const { return sawErrorBox_; }

 private:
  struct Box {
    HWND window;
    ULONGLONG firstSeen;
    bool ours;
    bool reported = false;
  };

  static BOOL CALLBACK visitWindow(HWND window, LPARAM self);
  void handle(HWND window, DWORD owner);
  Box& track(HWND window, DWORD owner);

  DWORD processId_;
  std::optional<DWORD> boxWaitMs_;
  std::vector<Box> boxes_;
  bool sawErrorBox_ = false;
};

// Writes text to the launcher's standard error as it is.
void writeError(const std::string& text);

}  // namespace launcher

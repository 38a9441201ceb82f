#pragma once
// Finds the dialog boxes ("#32770") of one process, reports each on standard
// error and presses its safest button, so no box waits for a user who is not there.
#include <windows.h>

#include <string>
#include <vector>

namespace launcher {

class MessageBoxWatch {
 public:
  explicit MessageBoxWatch(DWORD processId) : processId_(processId) {}

  // One look at the process's top-level windows: reports every new visible box
  // and (again) asks every box it has seen to close.
  void closeBoxes();
  bool sawBox() const { return !seen_.empty(); }

 private:
  static BOOL CALLBACK visitWindow(HWND window, LPARAM self);
  void handle(HWND box);

  DWORD processId_;
  std::vector<HWND> seen_;
};

// Writes text to the launcher's standard error as it is.
void writeError(const std::string& text);

}  // namespace launcher

#pragma once
// The services the engine reaches outside itself: standard output and error,
// the main window that owns error boxes and is destroyed at the end, the
// message filter and the events of the script's windows, and the tray icon.
// The runner's shell implements them; the base class is the engine's own
// default (the process's standard output and error, no windows), which tests
// override in part.
#include <cstdint>
#include <string>
#include <string_view>

struct HWND__;  // the system headers' window handle (HWND)
struct tagMSG;  // and message record (MSG)

namespace wexlar {

// A waiting event of a script window, for the function set to run on it.
struct GuiEventCall {
  std::string function;     // empty: no function is set for it
  int32_t controlId = 0;    // @GUI_CTRLID: the control's ID or a window event code
  void* window = nullptr;   // @GUI_WINHANDLE
  void* control = nullptr;  // @GUI_CTRLHANDLE
};

class EngineHost {
 public:
  virtual ~EngineHost() = default;

  // ConsoleWrite text and /ErrorStdOut reports.
  virtual void writeOutput(std::string_view text);
  // ConsoleWriteError text.
  virtual void writeError(std::string_view text);
  // The owner of error boxes (nullptr: none).
  virtual HWND__* mainWindow() { return nullptr; }
  // Offered every message before it is dispatched; true when a script window
  // took it (dialog navigation).
  virtual bool filterMessage(tagMSG&) { return false; }
  // OnEvent mode: takes the oldest waiting event of the script's windows;
  // false when none waits.
  virtual bool takeGuiEvent(GuiEventCall&) { return false; }
  // Exit sequence: the script's own windows, then the main window (whose
  // destruction posts WM_QUIT, which the engine then waits for).
  virtual void destroyScriptWindows() {}
  // True when there was a main window to destroy.
  virtual bool closeMainWindow() { return false; }
  // The TrayIconHide option changed.
  virtual void trayIconHiddenChanged(bool /*hidden*/) {}
};

}  // namespace wexlar

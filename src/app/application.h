#pragma once
// The process-level shell around the engine: command line, the hidden main
// window that owns the thread's message handling, and the tray icon with its
// pause/exit menu. Everything runs on the one GUI thread.
#include <windows.h>

#include <span>
#include <string>

#include "app/command_line.h"
#include "app/tray_icon.h"
#include "engine/application_state.h"
#include "engine/engine_host.h"
#include "platform/gdi_handles.h"

namespace wexlar {

class Engine;
class ScriptLines;

// The shell is the engine's host: it owns the main window (the owner of
// error boxes) and the tray icon.
class Application : public EngineHost {
 public:
  static constexpr const char* kMainClassName = "Wexlar v3";
  static constexpr UINT_PTR kBlinkTimer = 1;
  static constexpr UINT kBlinkMs = 750;

  Application(ApplicationState& state, ScriptLines& lines, Engine& engine);
  ~Application() override;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Everything between splitting the command line and the end of the run
  // loop; returns the process exit code.
  int run(HINSTANCE instance, std::string_view commandLine);

  // Defines $CmdLineRaw and $CmdLine, and takes /c and /ErrorStdOut.
  void processCommandLine(std::string_view commandLine);
  // After processCommandLine: loads the script packed into the executable or,
  // when it carries none, the script file the command line names (whose
  // arguments then become $CmdLine and $CmdLineRaw); `scriptPath` becomes
  // that file's full path. False when there is nothing to run (the user was
  // told).
  bool loadScript(std::string& scriptPath);

  // The main class's window procedure: the main window's own messages, the
  // default handling for the class's other windows. Public for tests.
  LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  bool createMainWindow(HINSTANCE instance);
  void destroyMainWindow();
  void showTrayIcon();
  void hideTrayIcon();
  void updateTrayTip();

  bool oneLineMode() const { return oneLineMode_; }
  const std::string& oneLine() const { return oneLine_; }
  const TrayIcon& trayIcon() const { return tray_; }
  // The small icon of the window class and the tray; the large one when the
  // small size cannot be loaded.
  HICON smallIcon() const { return smallIcon_ ? smallIcon_.get() : normalIcon_; }
  HICON pausedIcon() const { return pausedIcon_; }

  // EngineHost.
  HWND mainWindow() override { return mainWindow_; }
  bool filterMessage(MSG& message) override;
  bool takeGuiEvent(GuiEventCall& event) override;
  void destroyScriptWindows() override;
  bool closeMainWindow() override;
  void trayIconHiddenChanged(bool hidden) override;

  // The application whose main window procedure is running (one per process).
  static Application* current() { return current_; }

 private:
  void loadIcons(HINSTANCE instance);
  bool registerMainClass(HINSTANCE instance);
  void blinkTick(HWND window);
  void showTrayMenu(HWND window);
  void defineScriptArguments(std::span<const std::string> arguments, std::string_view rawText);

  ApplicationState& state_;
  ScriptLines& lines_;
  Engine& engine_;
  CommandLine commandLine_;
  std::size_t firstScriptArgument_ = 0;  // after the runner's own switches
  bool oneLineMode_ = false;
  std::string oneLine_;
  std::string executablePath_, executableName_;

  HINSTANCE instance_ = nullptr;
  HWND mainWindow_ = nullptr;
  HWND editWindow_ = nullptr;
  // LoadIcon's icons are shared with the system; the small one is the
  // program's own and is destroyed with the Application.
  HICON normalIcon_ = nullptr, pausedIcon_ = nullptr;
  UniqueIcon smallIcon_;
  UINT taskbarCreatedMessage_ = 0;
  TrayIcon tray_;

  static Application* current_;
};

}  // namespace wexlar

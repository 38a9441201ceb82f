/*
 * Connects a script run to Windows. run handles the command line first (/c for one line,
 * /ErrorStdOut), defines $CmdLine and $CmdLineRaw, loads the script from the archive appended to
 * the executable or from a file named on the command line, builds the index and initialises the
 * engine; only then does it register the window class and create a hidden main window with a
 * read-only edit child and a tray icon, then run the engine. Window messages reach handleMessage
 * through the static current_ pointer the constructor sets. The main window turns close,
 * tray-menu, hotkey and timer messages into flags on the shared ApplicationState. The destructor
 * unhooks the engine host, hides the tray icon, destroys the window and unregisters the class.
 */
#include "app/application.h"

#include <shellapi.h>

#include <cstdio>
#include <optional>

#include "app/direct_run.h"
#include "core/array_value.h"
#include "core/variant.h"
#include "engine/engine.h"
#include "gui/gui_event_call.h"
#include "gui/gui_manager.h"
#include "platform/ascii.h"
#include "res/resource_ids.h"
#include "script/archive_loader.h"
#include "script/script_lines.h"
#include "platform/script_path.h"

namespace wexlar {

// Only one Application is reachable from the window procedure: each constructor overwrites it, and
// a destructor clears it only if it still points at that object.
Application* Application::current_ = nullptr;

namespace {

// A constexpr copy of the tray callback id, so it can be a case label in handleMessage.
constexpr UINT kTrayCallback = TrayIcon::kCallbackMessage;

// Messages that arrive when no Application exists, before construction or after destruction, get
// the default procedure.
LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (Application* app = Application::current()) return app->handleMessage(window, message, wParam, lParam);
  return DefWindowProcA(window, message, wParam, lParam);
}

// Reads a string resource of up to 255 characters; a missing id gives 0 and so an empty string.
std::string loadString(UINT id) {
  char buffer[256];
  int n = LoadStringA(GetModuleHandleA(nullptr), id, buffer, sizeof buffer);
  return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

// Used when probing for an archive, so a runner with no packed script shows nothing.
void noNotice(std::string_view, std::string_view) {}

// With /ErrorStdOut, loader notices become "caption: text" lines on standard output, flushed at
// once so they appear before the process ends.
void noticeOnStandardOutput(std::string_view caption, std::string_view text) {
  const std::string line = std::string(caption) + ": " + std::string(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

std::string modulePath() {
  char buffer[MAX_PATH * 4];
  DWORD n = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
  return std::string(buffer, n);
}

}  // namespace

Application::Application(ApplicationState& state, ScriptLines& lines, Engine& engine)
    : state_(state), lines_(lines), engine_(engine) {
  current_ = this;
  executablePath_ = modulePath();
  size_t slash = executablePath_.find_last_of("\\/");
  // The text after the last slash or backslash: "C:\dir\run.exe" gives "run.exe"; it is used for
  // the tray icon and its tip.
  executableName_ = slash == std::string::npos ? executablePath_ : executablePath_.substr(slash + 1);
  // The engine reports through this object; the destructor sets the host back to null before
  // anything else is torn down.
  engine_.setHost(this);
}

Application::~Application() {
  engine_.setHost(nullptr);
  hideTrayIcon();
  if (mainWindow_) DestroyWindow(mainWindow_);
  // The class refers to the small icon, which goes with this object.
  UnregisterClassA(kMainClassName, instance_);
  if (current_ == this) current_ = nullptr;
}

void Application::processCommandLine(std::string_view commandLine) {
  commandLine_.split(commandLine);
  // Only the first argument is checked, case-insensitively, so at most one of the two switches
  // takes effect; with /c the next argument is the whole script line.
  if (commandLine_.hasNext() && equalsNoCase(commandLine_.arguments()[0], "/c")) {
    commandLine_.next();
    oneLineMode_ = true;
    oneLine_ = commandLine_.next();
  } else if (commandLine_.hasNext() && equalsNoCase(commandLine_.arguments()[0], "/ErrorStdOut")) {
    commandLine_.next();
    state_.errorStdOut = true;
  }
  // One-line mode gives the line no arguments.
  const std::vector<std::string>& args = commandLine_.arguments();
  // The count of arguments consumed so far; with 3 arguments of which 2 remain, script arguments
  // start at index 1. In one-line mode it equals the size, so the span is empty.
  firstScriptArgument_ = oneLineMode_ ? args.size() : args.size() - commandLine_.remaining();
  defineScriptArguments({args.begin() + static_cast<std::ptrdiff_t>(firstScriptArgument_), args.end()},
                        commandLine_.raw());
}

void Application::defineScriptArguments(std::span<const std::string> arguments, std::string_view rawText) {
  Variant raw;
  raw.setString(rawText);
  engine_.variables.declareMove("CmdLineRaw", std::move(raw), ScopeMode::Global);

  // $CmdLine: element 0 counts the script's own arguments, which follow it.
  ArrayValue array;
  // One slot more than there are arguments: with "a" and "b", element 0 holds 2 and elements 1 and
  // 2 hold the strings; with none, the array holds only 0.
  int32_t size = static_cast<int32_t>(arguments.size() + 1);
  array.allocate(std::span<const int32_t>(&size, 1));
  array.at(0).setInt32(static_cast<int32_t>(arguments.size()));
  for (size_t i = 0; i < arguments.size(); ++i) array.at(i + 1).setString(arguments[i]);
  Variant cmdLine;
  cmdLine.setArray(std::move(array));
  engine_.variables.declareMove("CmdLine", std::move(cmdLine), ScopeMode::Global);
}

bool Application::loadScript(std::string& scriptPath) {
  // /ErrorStdOut promises a run that never waits on a box: a missing script
  // is reported on standard output like every other error.
  const archive::LoaderNotice notice = state_.errorStdOut ? &noticeOnStandardOutput : nullptr;
  const std::optional<DirectRun> direct = findDirectRun(commandLine_, firstScriptArgument_);
  // No script file on the command line: the executable's own archive is the only source.
  if (!direct) return lines_.loadFromArchive(executablePath_, notice);
  // A packed script keeps its whole command line; only a runner without one
  // reads it as a script file to run.
  if (lines_.loadFromArchive(executablePath_, &noNotice)) return true;
  // scriptPath is passed back to run, which hands it to engine initialise.
  scriptPath = fullScriptPath(direct->script);
  if (!lines_.loadFromFile(scriptPath, direct->includeDirs, notice)) return false;
  const std::vector<std::string>& args = commandLine_.arguments();
  // $CmdLine is defined again, now holding only the arguments after the script, with the raw text
  // after it.
  defineScriptArguments({args.begin() + static_cast<std::ptrdiff_t>(direct->scriptIndex + 1), args.end()},
                        commandLine_.rawAfter(direct->scriptIndex));
  return true;
}

int Application::run(HINSTANCE instance, std::string_view commandLine) {
  instance_ = instance;
  processCommandLine(commandLine);

  // Archive and one-line runs initialise the engine with the executable's own path.
  std::string scriptPath = executablePath_;
  if (oneLineMode_) {
    lines_.addLine(1, oneLine_, -1);
  } else if (!loadScript(scriptPath)) {
    state_.exitCode = 1;
    return state_.exitCode;
  }
  // Every loading path needs the index before the engine is initialised.
  lines_.buildIndex();

  if (engine_.initialise(scriptPath) != 0) {
    // On a failed initialise the loaded lines are freed and the exit code is 1.
    lines_.freeAll();
    state_.exitCode = 1;
    return state_.exitCode;
  }

  char savedDirectory[MAX_PATH * 4];
  // GetCurrentDirectoryA returns the needed size when the buffer is too small, so the check below
  // restores the directory only if it fit.
  DWORD savedLength = GetCurrentDirectoryA(sizeof savedDirectory, savedDirectory);

  // Icons, class, windows and tray exist only after a good initialise, so the engine runs with
  // them in place.
  loadIcons(instance);
  registerMainClass(instance);
  gui::guiManager().registerClass(instance, normalIcon_, smallIcon());
  createMainWindow(instance);
  showTrayIcon();

  engine_.run(1);

  lines_.freeAll();
  if (savedLength > 0 && savedLength < sizeof savedDirectory) SetCurrentDirectoryA(savedDirectory);
  return state_.exitCode;
}

void Application::loadIcons(HINSTANCE instance) {
  normalIcon_ = LoadIconA(instance, MAKEINTRESOURCEA(IDI_MAIN));
  pausedIcon_ = LoadIconA(instance, MAKEINTRESOURCEA(IDI_PAUSED));
  // The 16x16 icon is loaded on its own and owned by smallIcon_; the two other icons come from
  // LoadIconA.
  smallIcon_.reset(
      static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_MAIN), IMAGE_ICON, 16, 16, 0)));
}

bool Application::registerMainClass(HINSTANCE instance) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = mainWindowProc;
  wc.hInstance = instance;
  wc.hIcon = normalIcon_;
  wc.hIconSm = smallIcon();
  wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
  // System colour brushes are given as the colour index plus one.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  wc.lpszClassName = kMainClassName;
  // A class already registered counts as success; createMainWindow registers again after run has
  // done so.
  return RegisterClassExA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

bool Application::createMainWindow(HINSTANCE instance) {
  // createMainWindow can be reached without run; it then fills in the instance and icons itself.
  if (!instance_) instance_ = instance;
  if (!normalIcon_) loadIcons(instance);
  registerMainClass(instance);
  // The splash and progress windows share the class: the creation parameter
  // tells the procedure which window is the main one while it is being made.
  if (!CreateWindowExA(0, kMainClassName, kMainClassName, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                       300, 100, nullptr, nullptr, instance, this))
    return false;
  // The edit child, id 1, starts at zero size; WM_SIZE stretches it over the client area.
  editWindow_ = CreateWindowExA(0, "edit", "",
                                WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_READONLY |
                                    ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_MULTILINE,
                                0, 0, 0, 0, mainWindow_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(1)),
                                instance, nullptr);
  ShowWindow(mainWindow_, SW_HIDE);
  return true;
}

// Both handles are cleared here and again at WM_NCDESTROY, so a second call does nothing.
void Application::destroyMainWindow() {
  if (!mainWindow_) return;
  DestroyWindow(mainWindow_);
  mainWindow_ = nullptr;
  editWindow_ = nullptr;
}

// Returns whether there was a main window to close.
bool Application::closeMainWindow() {
  if (!mainWindow_) return false;
  destroyMainWindow();
  return true;
}

void Application::trayIconHiddenChanged(bool hidden) { hidden ? hideTrayIcon() : showTrayIcon(); }

void Application::showTrayIcon() {
  // The icon is added only once, and only while the main window exists; trayIconShown records
  // whether adding it worked.
  if (tray_.shown() || !mainWindow_) return;
  state_.trayIconShown = tray_.show(mainWindow_, smallIcon(), executableName_);
  updateTrayTip();
}

void Application::hideTrayIcon() {
  tray_.hide();
  state_.trayIconShown = false;
}

// The tip is string 105 while paused, then the executable name, plus "\nLine: " and the current
// line's text in debug mode when that line has text.
void Application::updateTrayTip() {
  if (!tray_.shown()) return;
  std::string tip;
  if (state_.paused) tip = loadString(105);
  tip += executableName_;
  if (state_.trayIconDebug) {
    if (const std::string* line = lines_.lineText(engine_.currentLine())) tip += "\nLine: " + *line;
  }
  tray_.setTip(tip);
}

// While paused, each tick swaps the small and paused icons; once unpaused, the small icon is put
// back once. SetTimer with the same id re-arms the timer.
void Application::blinkTick(HWND window) {
  updateTrayTip();
  if (tray_.shown()) {
    if (state_.paused) {
      state_.iconBlink = !state_.iconBlink;
      tray_.setImage(state_.iconBlink ? pausedIcon_ : smallIcon());
    } else if (state_.iconBlink) {
      state_.iconBlink = false;
      tray_.setImage(smallIcon());
    }
  }
  SetTimer(window, kBlinkTimer, kBlinkMs, nullptr);
}

void Application::showTrayMenu(HWND window) {
  // The script is paused before the menu opens. TrackPopupMenuEx blocks until the menu closes and
  // sends any choice as WM_COMMAND; closing without a choice leaves the script paused.
  state_.paused = true;
  HMENU menu = LoadMenuA(instance_ ? instance_ : GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_TRAY_MENU));
  if (menu) {
    CheckMenuItem(menu, IDM_TRAY_PAUSE, MF_BYCOMMAND | MF_CHECKED);
    HMENU popup = GetSubMenu(menu, 0);
    POINT at{};
    GetCursorPos(&at);
    // Bringing the window to the foreground first and posting WM_NULL afterwards is the usual
    // Windows way to make a tray menu close when clicking elsewhere.
    SetForegroundWindow(window);
    TrackPopupMenuEx(popup, TPM_LEFTBUTTON, at.x, at.y, window, nullptr);
    DestroyMenu(menu);
  }
  PostMessageA(window, WM_NULL, 0, 0);
  updateTrayTip();
}

LRESULT Application::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE is among the first messages a new window gets; the creation parameter equals this
  // only for the main window.
  if (message == WM_NCCREATE && reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams == this)
    mainWindow_ = window;
  // Only the main window's end is the run's end; the other windows of its
  // class (splash, progress) are plain windows.
  if (window != mainWindow_) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      // The blink timer starts with the window, and TaskbarCreated is registered so a restarted
      // shell can be told about the icon again.
      SetTimer(window, kBlinkTimer, kBlinkMs, nullptr);
      taskbarCreatedMessage_ = RegisterWindowMessageA("TaskbarCreated");
      return 0;
    case WM_DESTROY:
      KillTimer(window, kBlinkTimer);
      hideTrayIcon();
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      mainWindow_ = editWindow_ = nullptr;
      break;
    case WM_SIZE:
      if (editWindow_) MoveWindow(editWindow_, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      return 0;
    case WM_SETFOCUS:
      if (editWindow_) SetFocus(editWindow_);
      return 0;
    // Closing does not destroy the window; it only sets the exit flags.
    case WM_CLOSE:
      state_.exitRequested = true;
      state_.exiting = true;
      return 0;
    case WM_COMMAND:
      // Choosing the checked Pause item resumes the script, then waits half a second.
      if (LOWORD(wParam) == IDM_TRAY_PAUSE) {
        state_.paused = false;
        updateTrayTip();
        Sleep(500);
        return 0;
      }
      if (LOWORD(wParam) == IDM_TRAY_EXIT) {
        state_.exitRequested = true;
        return 0;
      }
      break;
    case WM_TIMER:
      if (wParam == kBlinkTimer) {
        blinkTick(window);
        return 0;
      }
      break;
    case WM_HOTKEY:
      // Hotkeys are queued by id only while not paused, and still go on to the default procedure.
      if (!state_.paused) state_.queueHotkey(static_cast<int32_t>(wParam));
      break;
    case kTrayCallback:
      // Only a left or right button press opens the menu, and only when pausing is allowed.
      if ((lParam == WM_LBUTTONDOWN || lParam == WM_RBUTTONDOWN) && state_.pauseAllowed) showTrayMenu(window);
      return 0;
    default:
      // RegisterWindowMessageA returns 0 on failure; the nonzero check keeps message 0 (WM_NULL)
      // from being taken for TaskbarCreated.
      if (taskbarCreatedMessage_ != 0 && message == taskbarCreatedMessage_) {
        tray_.restore();
        return 0;
      }
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Script windows get dialog-style keyboard handling.
bool Application::filterMessage(MSG& message) { return gui::guiManager().isDialogMessage(message); }

// Forwards to the GUI module's queue of pending GUI event calls.
bool Application::takeGuiEvent(GuiEventCall& event) { return gui::takeGuiEventCall(event); }

// Destroys every window the script created through the GUI manager.
void Application::destroyScriptWindows() { gui::guiManager().destroyAll(); }

}  // namespace wexlar

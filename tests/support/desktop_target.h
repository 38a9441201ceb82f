#pragma once
// Programs the window tests drive: the project's target program (started
// with switches, with an event report file) and Wine's own programs. Each
// object ends its process and removes its files when it goes, pass or fail.
#include <windows.h>

#include <chrono>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace wexlar::testing {

// Notepad keeps its window position under this key when it closes: a test
// that starts notepad holds one of these, which removes the key at its end.
struct NotepadSettingsRemover {
  NotepadSettingsRemover() = default;
  NotepadSettingsRemover(const NotepadSettingsRemover&) = delete;
  NotepadSettingsRemover& operator=(const NotepadSettingsRemover&) = delete;
  ~NotepadSettingsRemover() { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Microsoft\\Notepad"); }
};

class DesktopProcess {
 public:
  // Starts `commandLine`; running() tells whether it started.
  explicit DesktopProcess(const std::string& commandLine);
  ~DesktopProcess();
  DesktopProcess(const DesktopProcess&) = delete;
  DesktopProcess& operator=(const DesktopProcess&) = delete;

  bool running() const noexcept { return process_ != nullptr; }
  DWORD id() const noexcept { return processId_; }
  // The process's first top-level window of `className`, waited for up to
  // `timeout` (nullptr when none came).
  HWND waitForWindow(const char* className, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  // True once the process has ended (waits up to `timeout`).
  bool waitForExit(std::chrono::milliseconds timeout) const;

 private:
  HANDLE process_ = nullptr;
  DWORD processId_ = 0;
};

// Wine's notepad with its edit control, which the typing tests type into.
// Its settings are removed and the process ended when the object goes.
class Notepad {
 public:
  Notepad();
  Notepad(const Notepad&) = delete;
  Notepad& operator=(const Notepad&) = delete;
  // nullptr when notepad did not start or show its edit control in time.
  HWND window() const noexcept { return window_; }
  HWND edit() const noexcept { return edit_; }

 private:
  NotepadSettingsRemover removeSettings_;
  DesktopProcess process_{"notepad.exe"};
  HWND window_ = nullptr;
  HWND edit_ = nullptr;
};

// The text of a control of any process, asked with WM_GETTEXT ("<no answer>"
// when it does not answer within 5 s).
std::string controlText(HWND control);

// A fresh temporary file's name; the file is deleted with the object.
class TemporaryFile {
 public:
  TemporaryFile();
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::string& path() const noexcept { return path_; }

 private:
  std::string path_;
};

// The project's target program with its report file. The process is ended
// before the file is deleted (members go in reverse order).
class TargetProgram {
 public:
  static constexpr const char* kClassName = "WexlarTargetWindow";

  // `title` becomes the window title; `switches` are added as given.
  TargetProgram(const std::string& title, const std::string& switches = "");

  DesktopProcess& process() noexcept { return process_; }
  // The target's window once it is shown (so its own activation on showing
  // is over before a test acts on it), or nullptr.
  HWND waitForWindow() const;
  // The report file's lines so far.
  std::vector<std::string> events() const;
  // True once the report holds the line `event` (waits up to `timeout`).
  bool waitForEvent(std::string_view event, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  // The counter value of the event `name` ("creating", "created"), or 0.
  long long eventTicks(std::string_view name) const;
  // Asks the target (started with /controls) to report its controls' state
  // and gives the newest value of each "state NAME VALUE" line by NAME.
  std::map<std::string, std::string> controlState(HWND window) const;
  // Asks for the state until `name` has `value` (up to `timeout`), for effects
  // that reach the target by posted messages; gives the last value seen.
  std::string waitForState(HWND window, const std::string& name, const std::string& value,
                           std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

 private:
  TemporaryFile report_;
  DesktopProcess process_;
};

// The folder of the running test program (where the target program is built).
std::string testProgramFolder();

// The high-resolution counter's milliseconds between `ticks` and now.
double millisecondsSince(long long ticks);

// Text of a Handle as scripts print it: 16 upper-case hexadecimal digits.
std::string handleText(HWND window);

}  // namespace wexlar::testing

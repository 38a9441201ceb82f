/*
 * Starts and watches the processes that window tests drive. DesktopProcess owns the created
 * process's handle, polls EnumWindows for that process's windows by class, and terminates the
 * process on destruction if it is still running. TargetProgram builds the target's command line
 * with a TemporaryFile as its report, then rereads that file on each query: waitForEvent and
 * waitForState poll it, and controlState first asks the target by message to append its state
 * lines. Notepad waits for its window, then for the edit child inside it.
 */
#include "support/desktop_target.h"

#include <cstdio>
#include <fstream>
#include <thread>

#include "fixtures/target_controls.h"

namespace wexlar::testing {

// GetTempFileNameA with 0 as its unique number creates the empty file, so it exists from
// construction until the destructor deletes it.
TemporaryFile::TemporaryFile() {
  char folder[MAX_PATH];
  char path[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  GetTempFileNameA(folder, "wxt", 0, path);
  path_ = path;
}

TemporaryFile::~TemporaryFile() { DeleteFileA(path_.c_str()); }

DesktopProcess::DesktopProcess(const std::string& commandLine) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  // A start that fails is said on stderr with Windows' reason, and tried once
  // more: the tests' own waits would otherwise only see "no window".
  for (int attempt = 0;; ++attempt) {
    // CreateProcessA takes a writable command line, so each attempt passes its own copy.
    std::string line = commandLine;
    if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) break;
    std::fprintf(stderr, "cannot start %s (error %lu)\n", commandLine.c_str(), GetLastError());
    // After the second failure process_ stays null, so running() is false and every wait returns
    // at once.
    if (attempt == 1) return;
    Sleep(200);
  }
  // Only the process handle is kept; nothing waits on the thread.
  CloseHandle(info.hThread);
  process_ = info.hProcess;
  processId_ = info.dwProcessId;
}

DesktopProcess::~DesktopProcess() {
  if (!process_) return;
  // A zero-time wait tells whether the process still runs; only then is it terminated, and the
  // wait of up to 5 s lets it finish ending before the handle closes.
  if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_, 0);
    WaitForSingleObject(process_, 5000);
  }
  CloseHandle(process_);
}

Notepad::Notepad() {
  window_ = process_.waitForWindow("Notepad");
  if (!window_) return;
  // The edit control comes a moment after the window.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Polls every 20 ms; when the deadline passes edit_ stays null.
  while (!(edit_ = FindWindowExA(window_, nullptr, "Edit", nullptr)) && std::chrono::steady_clock::now() < deadline)
    Sleep(20);
}

std::string controlText(HWND control) {
  char buffer[4096] = {};
  DWORD_PTR length = 0;
  // SMTO_ABORTIFHUNG with a 5 s limit keeps a hung program from blocking the test; length is what
  // WM_GETTEXT copied.
  if (!SendMessageTimeoutA(control, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG,
                           5000, &length))
    return "<no answer>";
  return std::string(buffer, length);
}

HWND DesktopProcess::waitForWindow(const char* className, std::chrono::milliseconds timeout) const {
  struct Search {
    DWORD processId;
    const char* className;
    HWND found;
  } search{processId_, className, nullptr};
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (running() && !search.found && std::chrono::steady_clock::now() < deadline) {
    // EnumWindows stops at the first window whose callback returns FALSE, so the first match in
    // enumeration order is kept.
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
          auto& s = *reinterpret_cast<Search*>(context);
          DWORD owner = 0;
          GetWindowThreadProcessId(window, &owner);
          char name[256];
          if (owner != s.processId || !GetClassNameA(window, name, sizeof name) ||
              std::string_view(name) != s.className)
            return TRUE;
          s.found = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (!search.found) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return search.found;
}

bool DesktopProcess::waitForExit(std::chrono::milliseconds timeout) const {
  return process_ && WaitForSingleObject(process_, static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0;
}

TargetProgram::TargetProgram(const std::string& title, const std::string& switches)
    : process_("\"" + testProgramFolder() + "\\wexlar-target.exe\" \"/title:" + title + "\" \"/report:" +
               report_.path() + "\" " + switches) {}

HWND TargetProgram::waitForWindow() const {
  HWND window = process_.waitForWindow(kClassName);
  // The target must also have written its "shown" line to the report.
  return window && waitForEvent("shown") ? window : nullptr;
}

std::vector<std::string> TargetProgram::events() const {
  std::vector<std::string> lines;
  // Reopened on each call, so lines appended since the last call are included.
  std::ifstream file(report_.path());
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

bool TargetProgram::waitForEvent(std::string_view event, std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The report is checked at least once, even with a zero timeout.
  do {
    for (const std::string& line : events())
      if (line == event) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

long long TargetProgram::eventTicks(std::string_view name) const {
  for (const std::string& line : events())
    if (line.size() > name.size() && line.starts_with(name) && line[name.size()] == ' ')
      return std::stoll(line.substr(name.size() + 1));
  return 0;
}

std::map<std::string, std::string> TargetProgram::controlState(HWND window) const {
  DWORD_PTR answer = 0;
  std::map<std::string, std::string> state;
  // The target must answer 1 within 10 s, or the map is empty; its state lines are appended to the
  // report, which is then read.
  if (!SendMessageTimeoutA(window, target::kReportStateMessage, 0, 0, SMTO_ABORTIFHUNG, 10000, &answer) || answer != 1)
    return state;
  for (const std::string& line : events()) {
    if (!line.starts_with("state ")) continue;
    const std::size_t blank = line.find(' ', 6);
    if (blank == std::string::npos) continue;
    // A later line for the same name overwrites an earlier one; offset 6 skips "state ".
    state[line.substr(6, blank - 6)] = line.substr(blank + 1);
  }
  return state;
}

std::string TargetProgram::waitForState(HWND window, const std::string& name, const std::string& value,
                                        std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string seen;
  do {
    // A name not reported reads as an empty string.
    seen = controlState(window)[name];
    if (seen == value) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < deadline);
  return seen;
}

std::string testProgramFolder() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, length);
  return folder.substr(0, folder.find_last_of('\\'));
}

double millisecondsSince(long long ticks) {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  // 30000 ticks at a frequency of 10,000,000 per second gives 3 ms.
  return static_cast<double>(now.QuadPart - ticks) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

std::string handleText(HWND window) {
  char text[17];
  // 16 zero-padded digits and the terminating null fill all 17 bytes.
  std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)));
  return text;
}

}  // namespace wexlar::testing

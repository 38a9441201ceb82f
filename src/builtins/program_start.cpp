// Run and RunWait start programs here. Only the show-window field of the
// start-up information is used, and handles are not inherited, unless Run
// asked for pipes: then the child inherits its ends of them as its standard
// handles (the script's ends are never inheritable, so no other child holds
// one open). The child gets the interpreter's environment (so EnvSet reaches
// it).
#include "builtins/program_start.h"

#include <windows.h>

#include <vector>

namespace wexlar {

namespace {

using CreateProcessWithLogon = BOOL(WINAPI*)(LPCWSTR, LPCWSTR, LPCWSTR, DWORD, LPCWSTR, LPWSTR, DWORD,
                                             LPVOID, LPCWSTR, LPSTARTUPINFOW, LPPROCESS_INFORMATION);

std::string workingDirectoryOf(const ProgramStart& start) {
  if (!start.workingDirectory.empty()) return start.workingDirectory;
  std::string current(MAX_PATH, '\0');
  const DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(current.size()), current.data());
  current.resize(length < current.size() ? length : 0);
  return current;
}

// The wipe of a secret's characters that the optimiser may not drop.
void wipe(std::wstring& text) noexcept {
  if (!text.empty()) SecureZeroMemory(text.data(), text.size() * sizeof(wchar_t));
  text.clear();
}

// The start-up information (narrow or wide): the show flag, and the child's
// ends of its pipes when there are any.
template <class StartupInfo>
StartupInfo startupInfo(const ProgramStart& start, const ChildStdioStart* stdio) {
  StartupInfo startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(start.showFlag);
  if (stdio) {
    startup.dwFlags |= STARTF_USESTDHANDLES;
    startup.hStdInput = stdio->childInput();
    startup.hStdOutput = stdio->childOutput();
    startup.hStdError = stdio->childError();
  }
  return startup;
}

bool startPlainly(const ProgramStart& start, const std::string& directory, const ChildStdioStart* stdio,
                  PROCESS_INFORMATION& info) {
  STARTUPINFOA startup = startupInfo<STARTUPINFOA>(start, stdio);
  std::string commandLine = start.commandLine;  // the call may write into it
  return CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, stdio ? TRUE : FALSE, 0, nullptr,
                        directory.empty() ? nullptr : directory.c_str(), &startup, &info) != FALSE;
}

StartOutcome startWithLogon(const ProgramStart& start, const std::string& directory,
                            const ChildStdioStart* stdio, PROCESS_INFORMATION& info) {
  const UniqueModule advapi(LoadLibraryA("advapi32.dll"));
  if (!advapi) return StartOutcome::RunAsUnavailable;
  const auto createWithLogon = reinterpret_cast<CreateProcessWithLogon>(
      reinterpret_cast<void*>(GetProcAddress(advapi.get(), "CreateProcessWithLogonW")));
  if (!createWithLogon) return StartOutcome::RunAsUnavailable;

  STARTUPINFOW startup = startupInfo<STARTUPINFOW>(start, stdio);
  std::wstring commandLine = widenAnsi(start.commandLine);
  const std::wstring wideDirectory = widenAnsi(directory);
  const RunAsCredentials& credentials = runAsCredentials();
  const bool started =
      createWithLogon(credentials.user().c_str(), credentials.domain().c_str(), credentials.password().c_str(),
                      credentials.logonFlags(), nullptr, commandLine.data(), 0, nullptr,
                      wideDirectory.empty() ? nullptr : wideDirectory.c_str(), &startup, &info) != FALSE;
  // A logon service that fails without saying why (Wine's) is reported as
  // not supported rather than as the "success" of an unset error.
  if (!started && GetLastError() == ERROR_SUCCESS) SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return started ? StartOutcome::Started : StartOutcome::Failed;
}

}  // namespace

StartOutcome startProgram(const ProgramStart& start, StartedProgram& started, uint32_t& systemError) {
  const std::string directory = workingDirectoryOf(start);
  ChildStdioStart pipes;
  const ChildStdioStart* stdio = start.stdio.any() ? &pipes : nullptr;
  if (stdio && !pipes.open(start.stdio)) {
    systemError = GetLastError();
    return StartOutcome::Failed;
  }
  PROCESS_INFORMATION info{};
  StartOutcome outcome = StartOutcome::Failed;
  if (runAsCredentials().active()) {
    outcome = startWithLogon(start, directory, stdio, info);
  } else if (startPlainly(start, directory, stdio, info)) {
    outcome = StartOutcome::Started;
  }
  if (outcome != StartOutcome::Started) {
    systemError = GetLastError();
    return outcome;
  }
  // The child holds its own copies now; with ours closed, the child's end of
  // its output is the end of the script's read.
  pipes.closeChildEnds();
  started.pipes = pipes.takeScriptEnds();
  CloseHandle(info.hThread);
  started.process.reset(info.hProcess);
  started.id = info.dwProcessId;
  return outcome;
}

std::wstring widenAnsi(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), length);
  return wide;
}

void RunAsCredentials::set(std::string_view user, std::string_view domain, std::string_view password,
                           int32_t logonOption) {
  clear();
  user_ = widenAnsi(user.substr(0, kFieldLimit));
  domain_ = widenAnsi(domain.substr(0, kFieldLimit));
  password_ = widenAnsi(password.substr(0, kFieldLimit));
  logonFlags_ = (logonOption == 0 || logonOption == 2) ? static_cast<uint32_t>(logonOption) : 1u;
  active_ = true;
}

void RunAsCredentials::clear() noexcept {
  wipe(user_);
  wipe(domain_);
  wipe(password_);
  logonFlags_ = 1;
  active_ = false;
}

RunAsCredentials& runAsCredentials() {
  static RunAsCredentials credentials;
  return credentials;
}

}  // namespace wexlar

#include "child_process.h"

namespace launcher {

namespace {
// The child gets the very same standard input, output and error: made inheritable
// here, since a handle given to a child in STARTUPINFO must be inheritable.
HANDLE inheritableStdHandle(DWORD which) {
  HANDLE h = GetStdHandle(which);
  if (h != nullptr && h != INVALID_HANDLE_VALUE) {
    SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  }
  return h;
}
}  // namespace

ChildProcess startChild(std::string commandLine) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inheritableStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = inheritableStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = inheritableStdHandle(STD_ERROR_HANDLE);

  PROCESS_INFORMATION info{};
  // CreateProcessA may write into the buffer, so it gets a writable copy.
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &info)) {
    return {};
  }
  CloseHandle(info.hThread);
  return {OwnedHandle(info.hProcess), info.dwProcessId};
}

}  // namespace launcher

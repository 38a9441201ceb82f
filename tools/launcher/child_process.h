#pragma once
// Starts one program with the launcher's own standard handles and owns its handles.
#include <windows.h>

#include <memory>
#include <string>

namespace launcher {

struct HandleCloser {
  void operator()(HANDLE h) const { CloseHandle(h); }
};
using OwnedHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

struct ChildProcess {
  // The program runs in this job, which ends it when the job's last handle
  // closes: when the launcher ends, however it ends. Programs it starts are
  // not in the job and stay.
  OwnedHandle job;
  OwnedHandle process;
  DWORD id = 0;
};

// Runs commandLine exactly as given (CreateProcessA parses the program name from
// it). On failure returns no process and leaves GetLastError() set.
ChildProcess startChild(std::string commandLine);

}  // namespace launcher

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

OwnedHandle killOnCloseJob() {
  OwnedHandle job(CreateJobObjectA(nullptr, nullptr));
  if (!job) return job;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags =
      JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_SILENT_BREAKAWAY_OK;
  if (!SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
    job.reset();
  }
  return job;
}
}  // namespace

ChildProcess startChild(std::string commandLine) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inheritableStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = inheritableStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = inheritableStdHandle(STD_ERROR_HANDLE);

  ChildProcess child;
  child.job = killOnCloseJob();
  PROCESS_INFORMATION info{};
  // Suspended until it is in the job, so that it cannot end or start anything first.
  // CreateProcessA may write into the buffer, so it gets a writable copy.
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                      nullptr, &startup, &info)) {
    DWORD error = GetLastError();
    child.job.reset();
    SetLastError(error);
    return {};
  }
  OwnedHandle thread(info.hThread);
  child.process.reset(info.hProcess);
  child.id = info.dwProcessId;
  if (child.job && !AssignProcessToJobObject(child.job.get(), child.process.get())) child.job.reset();
  ResumeThread(thread.get());
  return child;
}

}  // namespace launcher

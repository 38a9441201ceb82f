// Starting programs, finding, waiting for, ending, re-prioritising and
// measuring processes, and Shutdown. RunWait and the process waits are wait
// states of the run loop: the handler hands its condition to the loop, which
// keeps servicing hotkeys, Adlib and GUI events until it holds.
//
// RunWait ends when the process handle is signalled, not when its exit code
// stops reading STILL_ACTIVE (259): a program that exits with 259 ends the
// wait like any other.
#include <windows.h>

#include <optional>
#include <span>
#include <string>
#include <utility>

#include "builtins/builtin_families.h"
#include "builtins/child_stdio.h"
#include "builtins/process_counters.h"
#include "builtins/process_records.h"
#include "builtins/program_start.h"
#include "builtins/shutdown_request.h"
#include "core/array_ops.h"
#include "engine/options.h"
#include "engine/wait_condition.h"
#include "platform/kernel_handles.h"
#include "platform/os_version.h"

namespace wexlar {

namespace {

enum class Started { Yes, Failed, ScriptStopped };

// Starts argument 1 in the working directory of argument 2 with the show
// flag of argument 3 (used only when it is given) and Run's stdio flags of
// argument 4. A failure stops the script while RunErrorsFatal is on, else
// gives 0 with @error 1.
Started startFromArguments(BuiltinCall& call, StartedProgram& started) {
  ProgramStart start;
  start.commandLine = call.args[0].toText();
  start.workingDirectory = call.args.textOr(1, "");
  if (call.args.size() >= 3) start.showFlag = call.args[2].toInt32();
  start.stdio = StdioRequest::fromFlags(call.args.intOr(3, 0));
  uint32_t systemError = 0;
  switch (startProgram(start, started, systemError)) {
    case StartOutcome::Started: return Started::Yes;
    case StartOutcome::RunAsUnavailable:
      call.scriptError(ScriptError::RunAsUnavailable);
      return Started::ScriptStopped;
    case StartOutcome::Failed: break;
  }
  if (call.options().runErrorsFatal) {
    call.scriptErrorWithText(ScriptError::CannotRunProgram, BuiltinCall::systemErrorText(systemError));
    return Started::ScriptStopped;
  }
  call.fail(1, 0);
  return Started::Failed;
}

int run(BuiltinCall& call) {
  StartedProgram started;
  const Started outcome = startFromArguments(call, started);
  if (outcome == Started::ScriptStopped) return 1;
  if (outcome != Started::Yes) return 0;
  call.result.setDouble(started.id);
  // The pipes stay with the script, by process ID, for the stdio built-ins.
  if (started.pipes.any()) keepChildPipes(started.id, std::move(started.pipes));
  return 0;
}

// RunWait's condition: the process has ended; its exit code is the result.
bool processEnded(void* context, Variant& result) {
  const HANDLE process = static_cast<HANDLE>(context);
  if (WaitForSingleObject(process, 0) != WAIT_OBJECT_0) return false;
  DWORD exitCode = 0;
  GetExitCodeProcess(process, &exitCode);
  result.setInt32(static_cast<int32_t>(exitCode));
  return true;
}

int runWait(BuiltinCall& call) {
  StartedProgram started;
  const Started outcome = startFromArguments(call, started);
  if (outcome != Started::Yes) return outcome == Started::ScriptStopped ? 1 : 0;
  WaitCondition condition;
  condition.state = kStateRunWait;
  condition.holds = &processEnded;
  condition.context = started.process.get();
  return call.waitFor(condition, call.result);
}

int runAsSet(BuiltinCall& call) {
  // The logon service came with Windows 2000; every 64-bit Windows has it.
  if (!osVersion().is2000OrLater) return call.returnInt(0);
  const std::size_t count = call.args.size();
  if (count == 0) {
    runAsCredentials().clear();
    return 0;
  }
  if (count < 3) return call.scriptError(ScriptError::WrongArgumentCount);
  runAsCredentials().set(call.args[0].toText(), call.args[1].toText(), call.args[2].toText(),
                         call.args.intOr(3, 1));
  return 0;
}

// A look-up for the built-ins that stop the script when the process list
// cannot be read.
int lookUpOrStop(BuiltinCall& call, ProcessLookup& lookup) {
  lookup = findProcess(ProcessName(call.args[0].toText()));
  return lookup.listed ? 0 : call.scriptError(ScriptError::CannotListProcesses);
}

int processExists(BuiltinCall& call) {
  ProcessLookup lookup;
  if (lookUpOrStop(call, lookup) != 0) return 1;
  call.result.setDouble(lookup.id);
  return 0;
}

int processClose(BuiltinCall& call) {
  ProcessLookup lookup;
  if (lookUpOrStop(call, lookup) != 0) return 1;
  if (lookup.id == 0) return 0;
  if (UniqueHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, lookup.id)); process)
    TerminateProcess(process.get(), 0);
  return 0;
}

// What a process wait looks for, and whether the list could not be read
// (the handler then stops the script once the loop hands control back).
struct ProcessWaitTarget {
  ProcessName name;
  bool wantRunning = true;
  bool listFailed = false;
};

bool processWaitHolds(void* context, Variant&) {
  auto& target = *static_cast<ProcessWaitTarget*>(context);
  const ProcessLookup lookup = findProcess(target.name);
  if (!lookup.listed) {
    target.listFailed = true;
    return true;
  }
  return (lookup.id != 0) == target.wantRunning;
}

int waitForProcess(BuiltinCall& call, bool wantRunning) {
  ProcessWaitTarget target{ProcessName(call.args[0].toText()), wantRunning};
  WaitCondition condition;
  condition.state = wantRunning ? kStateProcessWait : kStateProcessWaitClose;
  condition.holds = &processWaitHolds;
  condition.context = &target;
  // Whole seconds; 0 or less waits for ever.
  if (const int32_t seconds = call.args.intOr(1, 0); seconds > 0)
    condition.timeoutMs = static_cast<uint32_t>(seconds) * 1000u;
  condition.pauseAfterMs = call.options().winWaitDelay;
  if (call.waitFor(condition, call.result) != 0) return 1;
  return target.listFailed ? call.scriptError(ScriptError::CannotListProcesses) : 0;
}

int processWait(BuiltinCall& call) { return waitForProcess(call, true); }
int processWaitClose(BuiltinCall& call) { return waitForProcess(call, false); }

// Priority 0..5 as a priority class, idle to realtime; 0 for any other value.
DWORD priorityClass(int32_t priority) {
  constexpr DWORD kClasses[] = {IDLE_PRIORITY_CLASS,         BELOW_NORMAL_PRIORITY_CLASS,
                                NORMAL_PRIORITY_CLASS,       ABOVE_NORMAL_PRIORITY_CLASS,
                                HIGH_PRIORITY_CLASS,         REALTIME_PRIORITY_CLASS};
  return priority >= 0 && priority <= 5 ? kClasses[priority] : 0;
}

int processSetPriority(BuiltinCall& call) {
  call.fail(1, 0);
  const ProcessLookup lookup = findProcess(ProcessName(call.args[0].toText()));
  if (lookup.id == 0) return 0;
  const DWORD priority = priorityClass(call.args[1].toInt32());
  if (priority == 0) return 0;
  const UniqueHandle process(OpenProcess(PROCESS_SET_INFORMATION, FALSE, lookup.id));
  if (!process) return 0;
  SetPriorityClass(process.get(), priority);
  call.result.setInt32(1);
  call.setError(0);
  return 0;
}

int processList(BuiltinCall& call) {
  const int32_t flag = call.args.intOr(0, 0);
  const auto records = listProcesses(kProcessListLimit);
  if (!records) {
    call.setError(1);
    return 0;
  }
  const auto count = static_cast<int32_t>(records->size());
  makeVector(call.result, count + 1);
  vectorElement(call.result, 0)->setInt32(count);
  for (int32_t i = 0; i < count; ++i) {
    const ProcessRecord& record = (*records)[static_cast<std::size_t>(i)];
    Variant& element = *vectorElement(call.result, i + 1);
    switch (flag) {
      case 0: element.setString(record.name); break;
      case 1: element.setString(std::to_string(record.id)); break;
      case 2: element.setString(record.name + "|" + std::to_string(record.id)); break;
      default: element.setString(""); break;
    }
  }
  return 0;
}

// The process ProcessGetStats reads: the script's own when no argument names
// one (the pseudo-handle needs no opening), else the first that the name or
// ID picks, opened for queries; none when it is not running or refuses.
struct StatsTarget {
  UniqueHandle opened;
  HANDLE process = nullptr;
};

bool openStatsTarget(const BuiltinArgs& args, StatsTarget& target) {
  DWORD id = GetCurrentProcessId();
  if (args.has(0)) {
    id = findProcess(ProcessName(args[0].toText())).id;
    if (id == 0) return false;
  }
  if (id == GetCurrentProcessId()) {
    target.process = GetCurrentProcess();
    return true;
  }
  // Reading another process's memory counters takes the right to read its
  // memory before Windows 8.1; a process that grants only the limited query
  // right still gives its I/O counters.
  target.opened.reset(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id));
  if (!target.opened) target.opened.reset(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
  target.process = target.opened.get();
  return target.process != nullptr;
}

void setCountedVector(Variant& result, std::span<const uint64_t> counters) {
  const auto count = static_cast<int32_t>(counters.size());
  makeVector(result, count + 1);
  vectorElement(result, 0)->setInt32(count);
  for (int32_t i = 0; i < count; ++i)
    vectorElement(result, i + 1)->setInt64(static_cast<int64_t>(counters[static_cast<std::size_t>(i)]));
}

// ProcessGetStats($process = @WexlarPID, $type = 0): [0] the count, then
// type 0 the memory counters (working set, peak working set, page-file
// usage, peak page-file usage, in bytes), type 1 the I/O counters (read,
// write and other operations, then bytes read, written and moved by the
// other operations). A process that is not running or cannot be opened, or
// another type: 0 with @error 1.
int processGetStats(BuiltinCall& call) {
  const int32_t type = call.args.intOr(1, 0);
  StatsTarget target;
  if ((type != 0 && type != 1) || !openStatsTarget(call.args, target)) return call.fail(1, 0);
  if (type == 0) {
    const std::optional<MemoryCounters> memory = processMemoryCounters(target.process);
    if (!memory) return call.fail(1, 0);
    setCountedVector(call.result, *memory);
  } else {
    const std::optional<IoCounters> io = processIoCounters(target.process);
    if (!io) return call.fail(1, 0);
    setCountedVector(call.result, *io);
  }
  return 0;
}

int shutdown(BuiltinCall& call) {
  call.result.setInt32(requestShutdown(call.args[0].toInt32()));
  return 0;
}

constexpr BuiltinDeclaration kDeclarations[] = {
    {"PROCESSCLOSE", &processClose},
    {"PROCESSEXISTS", &processExists},
    {"PROCESSGETSTATS", &processGetStats},
    {"PROCESSLIST", &processList},
    {"PROCESSSETPRIORITY", &processSetPriority},
    {"PROCESSWAIT", &processWait},
    {"PROCESSWAITCLOSE", &processWaitClose},
    {"RUN", &run},
    {"RUNASSET", &runAsSet},
    {"RUNWAIT", &runWait},
    {"SHUTDOWN", &shutdown},
};

}  // namespace

std::span<const BuiltinDeclaration> processBuiltins() { return kDeclarations; }

}  // namespace wexlar

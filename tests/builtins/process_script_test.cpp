// The process built-ins run from scripts against real processes: Wine's
// cmd.exe and the project's target program. Every process a test starts,
// directly or through a script, is ended when the test ends, pass or fail.
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "builtins/program_start.h"
#include "platform/kernel_handles.h"
#include "platform/scope_exit.h"
#include "support/desktop_target.h"
#include "support/script_harness.h"

namespace wexlar {
namespace {

using Clock = std::chrono::steady_clock;

// Ends every process started below this test program during the test
// (children and their children), whatever the test left running.
class ChildProcessReaper {
 public:
  ChildProcessReaper() : before_(descendants()) {}
  ~ChildProcessReaper() {
    for (DWORD id : descendants()) {
      if (before_.contains(id)) continue;
      UniqueHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id));
      if (!process) continue;
      TerminateProcess(process.get(), 1);
      WaitForSingleObject(process.get(), 5000);
    }
  }
  ChildProcessReaper(const ChildProcessReaper&) = delete;
  ChildProcessReaper& operator=(const ChildProcessReaper&) = delete;

 private:
  static std::set<DWORD> descendants() {
    std::set<DWORD> found{GetCurrentProcessId()};
    UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return {};
    // Parents may be listed after their children: repeat until nothing new.
    for (bool grew = true; grew;) {
      grew = false;
      PROCESSENTRY32 entry{};
      entry.dwSize = sizeof entry;
      for (BOOL more = Process32First(snapshot.get(), &entry); more; more = Process32Next(snapshot.get(), &entry)) {
        if (found.contains(entry.th32ParentProcessID) && !found.contains(entry.th32ProcessID)) {
          found.insert(entry.th32ProcessID);
          grew = true;
        }
      }
    }
    found.erase(GetCurrentProcessId());
    return found;
  }

  std::set<DWORD> before_;
};

// A fresh folder under the temporary folder, removed with its files.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    path_ = std::string(base) + "wexlar-proc-" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(GetTickCount64());
    CreateDirectoryA(path_.c_str(), nullptr);
  }
  ~TemporaryFolder() {
    WIN32_FIND_DATAA data;
    UniqueFindHandle find(FindFirstFileA((path_ + "\\*").c_str(), &data));
    if (find) {
      do {
        const std::string name = data.cFileName;
        if (name != "." && name != "..") DeleteFileA((path_ + "\\" + name).c_str());
      } while (FindNextFileA(find.get(), &data));
    }
    find.reset();
    RemoveDirectoryA(path_.c_str());
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::string& path() const noexcept { return path_; }
  std::string read(const std::string& name) const {
    std::ifstream file(path_ + "\\" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

 private:
  std::string path_;
};

std::string targetProgram() { return testing::testProgramFolder() + "\\wexlar-target.exe"; }

// A script's output, with its errors shown when a test that wants none gets some.
class ProcessScript : public ::testing::Test {
 protected:
  ChildProcessReaper reaper_;
};

TEST_F(ProcessScript, RunWaitReturnsTheExitCodeOfCmd) {
  // 259 is the code the system also uses for "still running": the wait must
  // still end when a program exits with it.
  EXPECT_EQ(scriptOutput(R"(ConsoleWrite(RunWait("cmd /c exit 3") & "|")
ConsoleWrite(RunWait("cmd /c exit 0") & "|")
ConsoleWrite(RunWait("cmd /c exit 1000") & "|")
ConsoleWrite(RunWait("cmd /c exit 259") & "|")
ConsoleWrite(RunWait("cmd /c exit 70000") & "|" & @error))"),
            "3|0|1000|259|70000|0");
}

// Counts the thread timer's calls: they come only while the thread pumps messages.
int timerCalls = 0;
void CALLBACK countTimerCall(HWND, UINT, UINT_PTR, DWORD) { ++timerCalls; }

// A thread timer that lives as long as the object.
class PumpProbe {
 public:
  PumpProbe() : id_(SetTimer(nullptr, 0, 20, &countTimerCall)) { timerCalls = 0; }
  ~PumpProbe() { KillTimer(nullptr, id_); }
  PumpProbe(const PumpProbe&) = delete;
  PumpProbe& operator=(const PumpProbe&) = delete;

 private:
  UINT_PTR id_;
};

TEST_F(ProcessScript, RunWaitWaitsForTheTargetProgramToCloseWhilePumping) {
  const PumpProbe probe;
  const auto start = Clock::now();
  EXPECT_EQ(scriptOutput("ConsoleWrite(RunWait('\"" + targetProgram() + "\" /closeafter:600'))"), "0");
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(600));
  // The wait runs inside the run loop, which kept dispatching messages.
  EXPECT_GE(timerCalls, 3);
}

TEST_F(ProcessScript, WorkingDirectoryIsGivenOrInherited) {
  TemporaryFolder folder;
  EXPECT_EQ(scriptOutput("ConsoleWrite(RunWait('cmd /c cd > here.txt', '" + folder.path() + "'))"), "0");
  EXPECT_EQ(folder.read("here.txt"), folder.path() + "\r\n");

  // Without one, the child starts in the interpreter's current directory.
  char current[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, current);
  ASSERT_TRUE(SetCurrentDirectoryA(folder.path().c_str()));
  const std::string out = scriptOutput("ConsoleWrite(RunWait('cmd /c cd > inherited.txt'))");
  SetCurrentDirectoryA(current);
  EXPECT_EQ(out, "0");
  EXPECT_EQ(folder.read("inherited.txt"), folder.path() + "\r\n");
}

// Removes the test's environment variables from this process afterwards.
struct EnvironmentCleaner {
  ~EnvironmentCleaner() {
    SetEnvironmentVariableA("WEXLAR_PROBE", nullptr);
    SetEnvironmentVariableA("WEXLAR_CODE", nullptr);
  }
};

TEST_F(ProcessScript, ChildSeesTheEnvironmentEnvSetMade) {
  const EnvironmentCleaner cleaner;
  TemporaryFolder folder;
  EXPECT_EQ(scriptOutput(R"(EnvSet("WEXLAR_PROBE", "seen by child")
EnvSet("WEXLAR_CODE", "517")
ConsoleWrite(RunWait('cmd /c echo %WEXLAR_PROBE%> set.txt', ')" +
                   folder.path() + R"(') & "|")
ConsoleWrite(RunWait("cmd /c exit %WEXLAR_CODE%") & "|")
EnvSet("WEXLAR_PROBE")
ConsoleWrite(RunWait('cmd /c echo %WEXLAR_PROBE%> removed.txt', ')" +
                   folder.path() + R"(')))"),
            "0|517|0");
  EXPECT_EQ(folder.read("set.txt"), "seen by child\r\n");
  EXPECT_EQ(folder.read("removed.txt"), "%WEXLAR_PROBE%\r\n");  // cmd leaves an undefined name as written
}

TEST_F(ProcessScript, MissingProgramSetsErrorOrStopsTheScript) {
  const auto start = Clock::now();
  EXPECT_EQ(scriptOutput(R"(Opt("RunErrorsFatal", 0)
ConsoleWrite(Run("wexlar-no-such-program.exe") & "|" & @error & "|")
ConsoleWrite(RunWait("wexlar-no-such-program.exe") & "|" & @error & "|")
ConsoleWrite(Run("cmd /c exit 0", "C:\wexlar-no-such-folder") & "|" & @error))"),
            "0|1|0|1|0|1");
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(20));

  // With failures fatal (the default) the script stops with the system's reason.
  const ScriptResult fatal = runScript("RunWait(\"wexlar-no-such-program.exe\")\nConsoleWrite(\"went on\")");
  EXPECT_EQ(fatal.lastError, 135);
  EXPECT_EQ(fatal.errorCount, 1);
  EXPECT_NE(fatal.output.find("Unable to execute the external program."), std::string::npos) << fatal.output;
  EXPECT_EQ(fatal.output.find("went on"), std::string::npos);
}

// The target's window, once the target has created it (visible or not).
HWND waitForTargetWindow(const char* title) {
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (Clock::now() < deadline) {
    if (HWND window = FindWindowA(testing::TargetProgram::kClassName, title)) return window;
    Sleep(20);
  }
  return nullptr;
}

TEST_F(ProcessScript, ShowFlagReachesTheStartedProgram) {
  struct Case {
    const char* title;
    const char* flag;
    bool visible;
    bool minimized;
  };
  const Case cases[] = {
      {"wx show hidden", "@SW_HIDE", false, false},
      {"wx show minimized", "@SW_SHOWMINNOACTIVE", true, true},
      {"wx show normal", "@SW_SHOWNORMAL", true, false},
  };
  for (const Case& c : cases) {
    const std::string out = scriptOutput("$pid = Run('\"" + targetProgram() + "\" \"/title:" + c.title + "\"', '', " +
                                   c.flag + ")\nConsoleWrite($pid > 0)");
    ASSERT_EQ(out, "1") << c.title;
    HWND window = waitForTargetWindow(c.title);
    ASSERT_NE(window, nullptr) << c.title;
    // The target shows its window right after creating it.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (c.visible && !IsWindowVisible(window) && Clock::now() < deadline) Sleep(20);
    EXPECT_EQ(IsWindowVisible(window) != FALSE, c.visible) << c.title;
    EXPECT_EQ(IsIconic(window) != FALSE, c.minimized) << c.title;
    PostMessageA(window, WM_CLOSE, 0, 0);
  }
}

TEST_F(ProcessScript, ExistsWaitCloseAndWaitCloseOnTheTarget) {
  const std::string started =
      scriptOutput("Opt(\"WinWaitDelay\", 0)\n$pid = Run('\"" + targetProgram() + "\" \"/title:wx process target\"')\n" +
             "ConsoleWrite($pid & \"|\" & ProcessWait(\"WEXLAR-TARGET.EXE\", 20) & \"|\" & ProcessWait($pid, 20))");
  const std::size_t bar = started.find('|');
  ASSERT_NE(bar, std::string::npos) << started;
  const DWORD id = static_cast<DWORD>(std::stoul(started.substr(0, bar)));
  EXPECT_EQ(started.substr(bar), "|1|1");
  UniqueHandle process(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
  ASSERT_TRUE(process) << id;

  const std::string pid = std::to_string(id);
  EXPECT_EQ(scriptOutput("ConsoleWrite((ProcessExists(" + pid + ") = " + pid + ") & \"|\" & ProcessExists(\"" + pid +
                   "\") & \"|\" & ProcessExists(\"wexlar-target\") & \"|\" & ProcessExists(0))"),
            "1|" + pid + "|0|0");
  const auto start = Clock::now();
  EXPECT_EQ(scriptOutput("Opt(\"WinWaitDelay\", 0)\nConsoleWrite(ProcessWaitClose(" + pid + ", 1))\nConsoleWrite(ProcessClose(" +
                   pid + "))\nConsoleWrite(ProcessWaitClose(" + pid + ", 20) & ProcessExists(" + pid + "))"),
            "0110");
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(1000));  // the first wait timed out
  ASSERT_EQ(WaitForSingleObject(process.get(), 10000), WAIT_OBJECT_0);
  DWORD exitCode = 99;
  GetExitCodeProcess(process.get(), &exitCode);
  EXPECT_EQ(exitCode, 0u);  // ProcessClose ends it with code 0
}

TEST_F(ProcessScript, WaitsForAbsentProcessesTimeOutOrEndAtOnce) {
  auto start = Clock::now();
  {
    const PumpProbe probe;
    EXPECT_EQ(scriptOutput("ConsoleWrite(ProcessWait(\"wexlar-never-runs.exe\", 2))"), "0");
    EXPECT_GE(timerCalls, 10);  // messages were dispatched throughout the wait
  }
  const auto waited = Clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(2000));
  EXPECT_LT(waited, std::chrono::seconds(15));

  start = Clock::now();
  EXPECT_EQ(scriptOutput("Opt(\"WinWaitDelay\", 0)\nConsoleWrite(ProcessWaitClose(\"wexlar-never-runs.exe\"))"), "1");
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
}

TEST_F(ProcessScript, ProcessListNamesAndIds) {
  testing::DesktopProcess target("\"" + targetProgram() + "\" \"/title:wx list target\"");
  ASSERT_TRUE(target.running());
  const std::string id = std::to_string(target.id());
  // Each flag's element for the target, the own test program by name, the
  // count against its own array's size (each list is its own snapshot: other
  // programs start and end between them), and the empty form of other flags.
  EXPECT_EQ(scriptOutput(R"(Func Has($list, $want)
  For $i = 1 To $list[0]
    If $list[$i] = $want Then Return 1
  Next
  Return 0
EndFunc
$a = ProcessList()
$b = ProcessList(1)
$c = ProcessList(2)
$d = ProcessList(7)
ConsoleWrite(Has($a, "wexlar-target.exe") & Has($a, "builtins_tests.exe") & Has($b, ")" + id +
                   R"(") & Has($c, "wexlar-target.exe|)" + id + R"("))
ConsoleWrite("|" & ($a[0] = UBound($a) - 1) & ($c[0] = UBound($c) - 1) & ($a[0] > 2) & ($d[1] = "") & @error))"),
            "1111|11110");
}

// Another process's counters, by ID: each lies between the system's own
// readings before and after the script (every one of them only grows, or is
// a peak), and a name finds the process as ProcessExists does.
TEST_F(ProcessScript, GetStatsOfAnotherProcessLieBetweenTheSystemsReadings) {
  testing::DesktopProcess target("\"" + targetProgram() + "\" \"/title:wx stats target\"");
  ASSERT_TRUE(target.running());
  ASSERT_NE(target.waitForWindow(testing::TargetProgram::kClassName), nullptr);
  UniqueHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, target.id()));
  ASSERT_TRUE(process);
  PROCESS_MEMORY_COUNTERS memoryBefore{}, memoryAfter{};
  IO_COUNTERS ioBefore{}, ioAfter{};
  ASSERT_TRUE(GetProcessMemoryInfo(process.get(), &memoryBefore, sizeof memoryBefore));
  ASSERT_TRUE(GetProcessIoCounters(process.get(), &ioBefore));
  const std::string id = std::to_string(target.id());
  const std::string out = scriptOutput("$m = ProcessGetStats(" + id + ")\n$io = ProcessGetStats(\"" + id + R"(", 1)
ConsoleWrite($m[0] & " " & $m[2] & " " & $m[4] & " " & $io[0])
For $i = 1 To 6
  ConsoleWrite(" " & $io[$i])
Next
$n = ProcessGetStats("WEXLAR-TARGET.EXE")
ConsoleWrite(" " & $n[0] & @error & VarType($n[1])))");
  ASSERT_TRUE(GetProcessMemoryInfo(process.get(), &memoryAfter, sizeof memoryAfter));
  ASSERT_TRUE(GetProcessIoCounters(process.get(), &ioAfter));
  std::istringstream fields(out);
  uint64_t count = 0, peakWorkingSet = 0, peakPageFile = 0, ioCount = 0;
  fields >> count >> peakWorkingSet >> peakPageFile >> ioCount;
  EXPECT_EQ(count, 4u) << out;
  EXPECT_EQ(ioCount, 6u) << out;
  EXPECT_GE(peakWorkingSet, memoryBefore.PeakWorkingSetSize) << out;
  EXPECT_LE(peakWorkingSet, memoryAfter.PeakWorkingSetSize) << out;
  EXPECT_GE(peakPageFile, memoryBefore.PeakPagefileUsage) << out;
  EXPECT_LE(peakPageFile, memoryAfter.PeakPagefileUsage) << out;
  const ULONGLONG IO_COUNTERS::*kIoFields[] = {&IO_COUNTERS::ReadOperationCount,  &IO_COUNTERS::WriteOperationCount,
                                               &IO_COUNTERS::OtherOperationCount, &IO_COUNTERS::ReadTransferCount,
                                               &IO_COUNTERS::WriteTransferCount,  &IO_COUNTERS::OtherTransferCount};
  for (const auto field : kIoFields) {
    uint64_t value = 0;
    ASSERT_TRUE(fields >> value) << out;
    EXPECT_GE(value, ioBefore.*field) << out;
    EXPECT_LE(value, ioAfter.*field) << out;
  }
  std::string byName;
  fields >> byName;
  EXPECT_EQ(byName, "402") << out;  // four counters, @error 0, 64-bit integers
}

TEST_F(ProcessScript, SetPriorityChangesTheClassOrRefuses) {
  testing::DesktopProcess target("\"" + targetProgram() + "\" \"/title:wx priority target\"");
  ASSERT_TRUE(target.running());
  UniqueHandle process(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, target.id()));
  ASSERT_TRUE(process);
  const std::string id = std::to_string(target.id());
  struct Case {
    int priority;
    DWORD priorityClass;
  };
  const Case cases[] = {{0, IDLE_PRIORITY_CLASS},         {1, BELOW_NORMAL_PRIORITY_CLASS},
                        {3, ABOVE_NORMAL_PRIORITY_CLASS}, {4, HIGH_PRIORITY_CLASS},
                        {2, NORMAL_PRIORITY_CLASS}};
  for (const Case& c : cases) {
    EXPECT_EQ(scriptOutput("ConsoleWrite(ProcessSetPriority(" + id + ", " + std::to_string(c.priority) + ") & @error)"), "10")
        << c.priority;
    EXPECT_EQ(GetPriorityClass(process.get()), c.priorityClass) << c.priority;
  }
  EXPECT_EQ(scriptOutput("ConsoleWrite(ProcessSetPriority(" + id + ", 6) & @error & \"|\")\n"
                   "ConsoleWrite(ProcessSetPriority(\"wexlar-never-runs.exe\", 2) & @error)"),
            "01|01");
  EXPECT_EQ(GetPriorityClass(process.get()), static_cast<DWORD>(NORMAL_PRIORITY_CLASS));
}

TEST_F(ProcessScript, RunAsSetCountsItsArgumentsAndFailsWithoutTheLogonService) {
  // The credentials outlive a script; no later test may inherit them.
  const ScopeExit clearer([] { runAsCredentials().clear(); });
  const ScriptResult twoArguments = runScript("RunAsSet(\"user\", \"domain\")\nConsoleWrite(\"went on\")");
  EXPECT_EQ(twoArguments.lastError, 112);
  EXPECT_EQ(twoArguments.output.find("went on"), std::string::npos);

  // Wine has no logon service behind CreateProcessWithLogonW: starting a
  // program under credentials fails, and clearing them lets Run work again.
  EXPECT_EQ(scriptOutput(R"(ConsoleWrite(RunAsSet("wexlar", "", "not a real password"))
Opt("RunErrorsFatal", 0)
ConsoleWrite("|" & RunWait("cmd /c exit 7") & @error)
ConsoleWrite("|" & RunAsSet() & RunWait("cmd /c exit 7") & @error))"),
            "1|01|170");

  // With failures fatal, the script stops and names a reason, never "success".
  const ScriptResult fatal = runScript("RunAsSet(\"wexlar\", \"\", \"x\")\nRun(\"cmd /c exit 0\")\nRunAsSet()");
  EXPECT_EQ(fatal.lastError, 135);
  char expected[512] = {};
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_CALL_NOT_IMPLEMENTED,
                 MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), expected, sizeof expected - 1, nullptr);
  ASSERT_NE(expected[0], '\0');
  EXPECT_NE(fatal.output.find(expected), std::string::npos) << fatal.output;
  EXPECT_EQ(runScript("RunAsSet()\nConsoleWrite(RunWait(\"cmd /c exit 5\"))").output, "5");
}

}  // namespace
}  // namespace wexlar

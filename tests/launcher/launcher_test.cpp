#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "crash_report.h"
#include "hex_text.h"
#include "launch_options.h"

using launcher::crashReport;
using launcher::decodeHex;
using launcher::parseLaunchArguments;

namespace {

struct HexCase {
  const char* digits;
  std::optional<std::string> bytes;
};

class DecodeHex : public testing::TestWithParam<HexCase> {};

TEST_P(DecodeHex, GivesTheBytesOrNothing) {
  EXPECT_EQ(decodeHex(GetParam().digits), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeHex,
    testing::Values(HexCase{"", std::string()}, HexCase{"4142", std::string("AB")},
                    HexCase{"22205c", std::string("\" \\")},
                    HexCase{"00fF", std::string("\0\xff", 2)}, HexCase{"414", std::nullopt},
                    HexCase{"4g", std::nullopt}, HexCase{" 41", std::nullopt}));

struct OptionsCase {
  std::vector<std::string_view> arguments;
  std::optional<DWORD> boxWaitMs;  // meaningful when valid
  const char* commandLine;         // nullptr: not a valid command line
};

class ParseLaunchArguments : public testing::TestWithParam<OptionsCase> {};

TEST_P(ParseLaunchArguments, GivesTheOptionsOrNothing) {
  const OptionsCase& c = GetParam();
  auto options = parseLaunchArguments(c.arguments);
  ASSERT_EQ(options.has_value(), c.commandLine != nullptr);
  if (!options) return;
  EXPECT_EQ(options->commandLine, c.commandLine);
  EXPECT_EQ(options->boxWaitMs, c.boxWaitMs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseLaunchArguments,
    testing::Values(OptionsCase{{"4142"}, std::nullopt, "AB"},
                    OptionsCase{{"--box-wait", "30", "4142"}, 30000u, "AB"},
                    OptionsCase{{"--box-wait", "0", "41"}, 0u, "A"},
                    OptionsCase{{"--box-wait", "86400", "41"}, 86400000u, "A"},
                    OptionsCase{{"--box-wait", "86401", "41"}, std::nullopt, nullptr},
                    OptionsCase{{"--box-wait", "-1", "41"}, std::nullopt, nullptr},
                    OptionsCase{{"--box-wait", "", "41"}, std::nullopt, nullptr},
                    OptionsCase{{"--box-wait", "2s", "41"}, std::nullopt, nullptr},
                    OptionsCase{{"--box-wait", "41"}, std::nullopt, nullptr},
                    OptionsCase{{"--close-boxes", "41"}, std::nullopt, nullptr},
                    OptionsCase{{"--box-wait", "1", ""}, std::nullopt, nullptr},
                    OptionsCase{{}, std::nullopt, nullptr}));

TEST(CrashReport, NamesExceptionCodesOnly) {
  const std::pair<DWORD, std::optional<std::string>> cases[] = {
      {0xC0000005, "crashed: exception 0xC0000005 (access violation)"},
      {0xC00000FD, "crashed: exception 0xC00000FD (stack overflow)"},
      {0x80000003, "crashed: exception 0x80000003 (breakpoint)"},
      {0xC0000135, "crashed: exception 0xC0000135"},
      {0, std::nullopt}, {1, std::nullopt}, {300, std::nullopt}, {0xFFFFFFFF, std::nullopt},
      {0xC000013A, std::nullopt},  // ended by Ctrl+C
      {0xE06D7363, std::nullopt}};
  for (const auto& [exitCode, report] : cases) {
    EXPECT_EQ(crashReport(exitCode), report) << std::hex << exitCode;
  }
}

std::string hex(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Starts the launcher (built beside the runner, one folder up from the tests)
// with the given arguments and its output to `out`; no process on failure.
PROCESS_INFORMATION startLauncher(const std::string& arguments, HANDLE out) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = out;
  startup.hStdError = out;
  std::string line = "..\\wexlar-launch.exe " + arguments;
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info)) {
    info = {};
  }
  return info;
}

struct Launched {
  DWORD exitCode = 0xdeadbeef;
  std::string output;
};

// Runs the launcher with the given arguments, its output to a file; returns its
// exit code and the output. The file is read back through the handle the
// launcher was given, and goes when its last handle closes: a program that
// starts Wine's desktop process hands it the handles it inherited, and the
// desktop may outlive the run.
Launched launch(const std::string& arguments) {
  static int serial = 0;
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string outPath = std::string(temp) + "wexlar_launcher_test_" + std::to_string(GetCurrentProcessId()) +
                              "_" + std::to_string(++serial) + ".out";
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE out = CreateFileA(outPath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  Launched result;
  if (out == INVALID_HANDLE_VALUE) return result;
  PROCESS_INFORMATION info = startLauncher(arguments, out);
  if (info.hProcess) {
    // A launcher still running by then is stopped, and its program with it.
    if (WaitForSingleObject(info.hProcess, 60000) == WAIT_TIMEOUT) TerminateProcess(info.hProcess, 0xdeadbeef);
    WaitForSingleObject(info.hProcess, 10000);
    GetExitCodeProcess(info.hProcess, &result.exitCode);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
  }
  SetFilePointer(out, 0, nullptr, FILE_BEGIN);
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(out, buffer, sizeof buffer, &got, nullptr) && got) result.output.append(buffer, got);
  CloseHandle(out);
  return result;
}

TEST(Launcher, ReturnsTheWholeExitCode) {
  EXPECT_EQ(launch(hex("cmd /c exit 300")).exitCode, 300u);
  EXPECT_EQ(launch(hex("cmd /c exit 0")).exitCode, 0u);
}

TEST(Launcher, PassesOutputOnByteForByte) {
  Launched run = launch(hex("cmd /c echo a\"b\\c"));
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_EQ(run.output, "a\"b\\c\r\n");
}

TEST(Launcher, ReportsItsOwnFailures) {
  EXPECT_EQ(launch("4g").exitCode, 2u);
  EXPECT_EQ(launch("").exitCode, 2u);
  Launched missing = launch(hex("no-such-program-here.exe"));
  EXPECT_EQ(missing.exitCode, 127u);
  EXPECT_NE(missing.output.find("cannot start"), std::string::npos);
}

TEST(Launcher, ReportsACrashWithItsExceptionCode) {
  // strlen of address 1 faults; the prefix starts no debugger, so the runner ends at once.
  // Written as the runner's splitter reads it: doubled quotes are literal ones.
  Launched run = launch(hex(R"x(..\wexlar.exe /c "DllCall(""msvcrt.dll"", ""int"", ""strlen"", ""ptr"", 1)")x"));
  EXPECT_EQ(run.exitCode, 0xC0000005u);
  EXPECT_NE(run.output.find("crashed: exception 0xC0000005"), std::string::npos) << run.output;
}

// The first process whose parent is `parent`, opened to wait on; none in time.
HANDLE childOf(DWORD parent) {
  for (int tries = 0; tries < 100; ++tries, Sleep(100)) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    DWORD found = 0;
    for (BOOL more = Process32First(snapshot, &entry); more && !found; more = Process32Next(snapshot, &entry)) {
      if (entry.th32ParentProcessID == parent) found = entry.th32ProcessID;
    }
    CloseHandle(snapshot);
    if (found) return OpenProcess(SYNCHRONIZE, FALSE, found);
  }
  return nullptr;
}

TEST(Launcher, TheProgramEndsWithTheLauncher) {
  PROCESS_INFORMATION info = startLauncher(hex("..\\wexlar.exe /c Sleep(60000)"), nullptr);
  ASSERT_NE(info.hProcess, nullptr);
  HANDLE program = childOf(info.dwProcessId);
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(WaitForSingleObject(program, 500), static_cast<DWORD>(WAIT_TIMEOUT));
  TerminateProcess(info.hProcess, 9);
  EXPECT_EQ(WaitForSingleObject(program, 10000), static_cast<DWORD>(WAIT_OBJECT_0));
  CloseHandle(program);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
}

}  // namespace

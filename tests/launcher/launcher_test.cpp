#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>

#include "hex_text.h"

using launcher::decodeHex;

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

std::string hex(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Runs the launcher (built beside the runner, one folder up from the tests) with
// the given arguments, its output to a file; returns its exit code and the output.
struct Launched {
  DWORD exitCode = 0xdeadbeef;
  std::string output;
};

Launched launch(const std::string& arguments) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  std::string outPath = std::string(temp) + "wexlar_launcher_test.out";
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE out = CreateFileA(outPath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
  Launched result;
  if (out == INVALID_HANDLE_VALUE) return result;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = out;
  startup.hStdError = out;
  std::string line = "..\\wexlar-launch.exe " + arguments;
  PROCESS_INFORMATION info{};
  if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                     &info)) {
    WaitForSingleObject(info.hProcess, 60000);
    GetExitCodeProcess(info.hProcess, &result.exitCode);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
  }
  CloseHandle(out);
  HANDLE in = CreateFileA(outPath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  char buffer[4096];
  DWORD got = 0;
  while (in != INVALID_HANDLE_VALUE && ReadFile(in, buffer, sizeof buffer, &got, nullptr) && got) {
    result.output.append(buffer, got);
  }
  if (in != INVALID_HANDLE_VALUE) CloseHandle(in);
  DeleteFileA(outPath.c_str());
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

}  // namespace

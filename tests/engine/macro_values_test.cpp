// Every macro's type and format as scripts see it, checked against what the
// system reports through other channels (shell folder API, environment,
// system metrics, the clock).
#include <gtest/gtest.h>

#include <shlobj.h>
#include <windows.h>

#include <functional>
#include <string>

#include "core/version.h"
#include "platform/ascii.h"
#include "support/script_harness.h"

namespace wexlar {
namespace {

// Runs `@name` through VarType and ConsoleWrite; returns {type, text}.
std::pair<std::string, std::string> macroValue(const std::string& name) {
  // Builds a one-line script that prints VarType, a bar and the value, then splits at the first
  // bar. For example, output "1|0" for @ERROR gives {"1", "0"}. A value holding its own bar stays
  // whole, because only the first bar splits.
  const ScriptResult r = runScript("ConsoleWrite(VarType(@" + name + ") & \"|\" & @" + name + ")");
  EXPECT_EQ(r.errorCount, 0) << name << ": " << r.output;
  const size_t bar = r.output.find('|');
  // No bar means the script printed something else, such as an error report. Both parts come back
  // empty, so the type check fails.
  if (bar == std::string::npos) return {"", ""};
  return {r.output.substr(0, bar), r.output.substr(bar + 1)};
}

// Paths are compared through equalsNoCase, so a folder reported in different letter case still
// passes.
bool sameText(const std::string& a, const std::string& b) { return equalsNoCase(a, b); }

bool isDigits(const std::string& s) {
  // Requires at least one character, so an empty string is never a number.
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// A decimal in [low, high] written without leading zeros, or with exactly
// `width` digits when width > 0.
std::function<bool(const std::string&)> number(int low, int high, size_t width = 0) {
  return [=](const std::string& s) {
    if (!isDigits(s)) return false;
    // With a width, the length must match exactly: number(0, 60, 2) accepts "07" and rejects "7".
    // Without a width, only a lone "0" may start with zero, so "07" fails and "0" passes.
    if (width ? s.size() != width : (s.size() > 1 && s[0] == '0')) return false;
    const int n = std::stoi(s);
    return n >= low && n <= high;
  };
}

std::function<bool(const std::string&)> folder(int csidl) {
  return [=](const std::string& s) {
    char path[MAX_PATH] = {};
    // SHGFP_TYPE_CURRENT asks for the folder's current location. A failed call fails the check
    // instead of comparing against an empty buffer.
    if (FAILED(SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return false;
    return sameText(s, path);
  };
}

std::string environment(const char* name) {
  char buffer[1024];
  const DWORD n = GetEnvironmentVariableA(name, buffer, sizeof(buffer));
  // On success the call returns the length without the terminator. When the buffer is too small it
  // returns the size needed, which is at least the buffer size. That case and a missing variable
  // (return 0) both yield an empty string.
  return n && n < sizeof(buffer) ? std::string(buffer, n) : std::string();
}

std::function<bool(const std::string&)> environmentOf(const char* name) {
  return [=](const std::string& s) { return s == environment(name); };
}

std::function<bool(const std::string&)> exactly(std::string text) {
  return [=](const std::string& s) { return s == text; };
}

bool isDottedQuad(const std::string& s) {
  int parts = 0;
  size_t start = 0;
  while (true) {
    const size_t dot = s.find('.', start);
    const std::string part = s.substr(start, dot == std::string::npos ? dot : dot - start);
    // Each part must be one to three digits and no greater than 255, so "256" and "0001" both
    // fail.
    if (!isDigits(part) || part.size() > 3 || std::stoi(part) > 255) return false;
    ++parts;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  // There must be exactly four parts, so "1.2.3" and "1.2.3.4.5" both fail.
  return parts == 4;
}

bool isDirectory(const std::string& s) {
  const DWORD attributes = GetFileAttributesA(s.c_str());
  // A missing path returns INVALID_FILE_ATTRIBUTES, which has every bit set, including the
  // directory bit, so it is tested first.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

SYSTEMTIME localTime() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return t;
}

// One row per macro: the VarType text the script must print, and a check on the printed value.
struct MacroCase {
  const char* name;
  const char* type;  // VarType: "1" Int32, "3" Double, "4" String
  std::function<bool(const std::string&)> valid;
};

class MacroValue : public ::testing::TestWithParam<MacroCase> {};

// Both checks are EXPECTs, so they run even when the type is wrong, and a failure also reports the
// offending text.
TEST_P(MacroValue, HasItsTypeAndFormat) {
  const MacroCase& c = GetParam();
  const auto [type, text] = macroValue(c.name);
  EXPECT_EQ(type, c.type) << c.name;
  EXPECT_TRUE(c.valid(text)) << c.name << " gave \"" << text << "\"";
}

// Clock fields are strings. SEC through MON are two digits wide, with SEC allowed up to 60, while
// YDAY has no padding. YEAR and WDAY are compared with the local clock at check time, WDAY as
// wDayOfWeek plus one, so a Sunday reads 1.
INSTANTIATE_TEST_SUITE_P(
    Clock, MacroValue,
    ::testing::Values(
        MacroCase{"SEC", "4", number(0, 60, 2)},
        MacroCase{"MIN", "4", number(0, 59, 2)},
        MacroCase{"HOUR", "4", number(0, 23, 2)},
        MacroCase{"MDAY", "4", number(1, 31, 2)},
        MacroCase{"MON", "4", number(1, 12, 2)},
        MacroCase{"YEAR", "4", [](const std::string& s) { return s == std::to_string(localTime().wYear); }},
        MacroCase{"WDAY", "4",
                  [](const std::string& s) { return s == std::to_string(localTime().wDayOfWeek + 1); }},
        MacroCase{"YDAY", "4", number(1, 366)}),
    caseName);

// Most folders are checked against SHGetFolderPathA, ignoring case. WINDOWSDIR uses the windir
// variable, and TEMPDIR only needs an existing directory without a trailing backslash. WORKINGDIR
// must equal the current directory exactly. The three script paths are checked against fixed
// texts, not against this executable's location.
INSTANTIATE_TEST_SUITE_P(
    Folders, MacroValue,
    ::testing::Values(
        MacroCase{"PROGRAMFILESDIR", "4", folder(CSIDL_PROGRAM_FILES)},
        MacroCase{"COMMONFILESDIR", "4", folder(CSIDL_PROGRAM_FILES_COMMON)},
        MacroCase{"MYDOCUMENTSDIR", "4", folder(CSIDL_PERSONAL)},
        MacroCase{"APPDATACOMMONDIR", "4", folder(CSIDL_COMMON_APPDATA)},
        MacroCase{"DESKTOPCOMMONDIR", "4", folder(CSIDL_COMMON_DESKTOPDIRECTORY)},
        MacroCase{"DOCUMENTSCOMMONDIR", "4", folder(CSIDL_COMMON_DOCUMENTS)},
        MacroCase{"FAVORITESCOMMONDIR", "4", folder(CSIDL_COMMON_FAVORITES)},
        MacroCase{"PROGRAMSCOMMONDIR", "4", folder(CSIDL_COMMON_PROGRAMS)},
        MacroCase{"STARTMENUCOMMONDIR", "4", folder(CSIDL_COMMON_STARTMENU)},
        MacroCase{"STARTUPCOMMONDIR", "4", folder(CSIDL_COMMON_STARTUP)},
        MacroCase{"APPDATADIR", "4", folder(CSIDL_APPDATA)},
        MacroCase{"DESKTOPDIR", "4", folder(CSIDL_DESKTOPDIRECTORY)},
        MacroCase{"FAVORITESDIR", "4", folder(CSIDL_FAVORITES)},
        MacroCase{"PROGRAMSDIR", "4", folder(CSIDL_PROGRAMS)},
        MacroCase{"STARTMENUDIR", "4", folder(CSIDL_STARTMENU)},
        MacroCase{"STARTUPDIR", "4", folder(CSIDL_STARTUP)},
        MacroCase{"WINDOWSDIR", "4", [](const std::string& s) { return sameText(s, environment("windir")); }},
        MacroCase{"SYSTEMDIR", "4", folder(CSIDL_SYSTEM)},
        MacroCase{"TEMPDIR", "4",
                  [](const std::string& s) { return !s.empty() && s.back() != '\\' && isDirectory(s); }},
        MacroCase{"USERPROFILEDIR", "4", folder(CSIDL_PROFILE)},
        MacroCase{"WORKINGDIR", "4",
                  [](const std::string& s) {
                    char dir[MAX_PATH];
                    // A zero return means the call failed, which fails the check.
                    return GetCurrentDirectoryA(MAX_PATH, dir) && s == dir;
                  }},
        MacroCase{"SCRIPTFULLPATH", "4", exactly("C:\\wexlar\\script.exe")},
        MacroCase{"SCRIPTNAME", "4", exactly("script.exe")},
        MacroCase{"SCRIPTDIR", "4", exactly("C:\\wexlar")}),
    caseName);

// Show states are Int32 with fixed numbers; SW_MAXIMIZE and SW_SHOWMAXIMIZED both give 3.
INSTANTIATE_TEST_SUITE_P(
    ShowStates, MacroValue,
    ::testing::Values(
        MacroCase{"SW_HIDE", "1", exactly("0")}, MacroCase{"SW_MINIMIZE", "1", exactly("6")},
        MacroCase{"SW_MAXIMIZE", "1", exactly("3")}, MacroCase{"SW_RESTORE", "1", exactly("9")},
        MacroCase{"SW_SHOW", "1", exactly("5")}, MacroCase{"SW_SHOWDEFAULT", "1", exactly("10")},
        MacroCase{"SW_ENABLE", "1", exactly("64")}, MacroCase{"SW_DISABLE", "1", exactly("65")},
        MacroCase{"SW_SHOWMAXIMIZED", "1", exactly("3")}, MacroCase{"SW_SHOWMINIMIZED", "1", exactly("2")},
        MacroCase{"SW_SHOWMINNOACTIVE", "1", exactly("7")}, MacroCase{"SW_SHOWNA", "1", exactly("8")},
        MacroCase{"SW_SHOWNOACTIVATE", "1", exactly("4")}, MacroCase{"SW_SHOWNORMAL", "1", exactly("1")}),
    caseName);

// ERROR must be 0 because the script made no error before reading it. Environment texts must match
// exactly, and OSBUILD is any positive integer without leading zeros. OSSERVICEPACK is empty or
// has no outer spaces. WEXLARPID is a Double whose text equals this process's id.
INSTANTIATE_TEST_SUITE_P(
    System, MacroValue,
    ::testing::Values(
        MacroCase{"ERROR", "1", exactly("0")},
        MacroCase{"COMPUTERNAME", "4", environmentOf("COMPUTERNAME")},
        MacroCase{"USERNAME", "4", environmentOf("USERNAME")},
        MacroCase{"COMSPEC", "4", environmentOf("COMSPEC")},
        MacroCase{"OSTYPE", "4", exactly("WIN32_NT")},
        // Every 64-bit release is newer than XP and reads as the XP family.
        MacroCase{"OSVERSION", "4", exactly("WIN_XP")},
        MacroCase{"OSBUILD", "1", number(1, 0x7FFFFFFF)},
        MacroCase{"OSSERVICEPACK", "4",
                  [](const std::string& s) { return s.empty() || (s.front() != ' ' && s.back() != ' '); }},
        MacroCase{"OSLANG", "4",
                  [](const std::string& s) {
                    // OSLANG must be exactly four hex digits, in either case.
                    return s.size() == 4 && s.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos;
                  }},
        MacroCase{"WEXLARVERSION", "4", exactly(WEXLAR_VERSION_TEXT)},
        // The script runs in the test's own process.
        MacroCase{"WEXLARPID", "3", [](const std::string& s) { return s == std::to_string(GetCurrentProcessId()); }},
        MacroCase{"IPADDRESS1", "4", isDottedQuad}, MacroCase{"IPADDRESS2", "4", isDottedQuad},
        MacroCase{"IPADDRESS3", "4", isDottedQuad}, MacroCase{"IPADDRESS4", "4", isDottedQuad},
        MacroCase{"DESKTOPWIDTH", "1", [](const std::string& s) { return s == std::to_string(GetSystemMetrics(SM_CXSCREEN)); }},
        MacroCase{"DESKTOPHEIGHT", "1", [](const std::string& s) { return s == std::to_string(GetSystemMetrics(SM_CYSCREEN)); }},
        MacroCase{"DESKTOPDEPTH", "1", [](const std::string& s) { return s == "8" || s == "16" || s == "24" || s == "32"; }},
        MacroCase{"DESKTOPREFRESH", "1", number(0, 1000)},
        MacroCase{"COMPILED", "1", exactly("1")},
        MacroCase{"INETGETBYTESREAD", "1", exactly("-1")},  // no download yet
        MacroCase{"INETGETACTIVE", "1", exactly("0")}),
    caseName);

// Each character macro is a string holding the control characters themselves: one for CR, LF and
// TAB, two for CRLF.
INSTANTIATE_TEST_SUITE_P(
    Characters, MacroValue,
    ::testing::Values(MacroCase{"CR", "4", exactly("\r")}, MacroCase{"LF", "4", exactly("\n")},
                      MacroCase{"CRLF", "4", exactly("\r\n")}, MacroCase{"TAB", "4", exactly("\t")}),
    caseName);

}  // namespace
}  // namespace wexlar

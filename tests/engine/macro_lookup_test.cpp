// How macros are found and what they read: names in any case, the unknown
// macro error, @-variables, @error, and values that follow the environment
// and the registry at the moment they are read.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>

#include "platform/kernel_handles.h"
#include "support/script_harness.h"

namespace wexlar {
namespace {

// A named script and the exact output it must print without an error.
struct OutputCase {
  const char* name;
  const char* script;
  const char* output;
};

class MacroOutput : public ::testing::TestWithParam<OutputCase> {};

TEST_P(MacroOutput, Prints) {
  const OutputCase& c = GetParam();
  const ScriptResult r = runScript(c.script);
  EXPECT_EQ(r.errorCount, 0) << r.output;
  EXPECT_EQ(r.output, c.output) << c.script;
}

// Uses each row's name as the test name, so names must be unique and valid test identifiers.
std::string outputName(const ::testing::TestParamInfo<OutputCase>& info) { return info.param.name; }

// AnyCase prints 4, 2, 4, 0 and 5 joined: the same macro read in three spellings, @SEC always two
// characters long, SW_HIDE 0 and SW_SHOW 5. ExpandedInLiteral shows that inside an expanded string
// a known @name@ becomes its value and an unknown one becomes nothing, without an error.
// MacrosLeaveErrorAlone shows that reading macros leaves @error as SetError left it.
INSTANTIATE_TEST_SUITE_P(
    Lookup, MacroOutput,
    ::testing::Values(
        OutputCase{"AnyCase", "ConsoleWrite(VarType(@sec) & StringLen(@Sec) & VarType(@SEC) & @sw_hide & @Sw_Show)",
                   "42405"},
        OutputCase{"SameValueTwoNames", "ConsoleWrite((@SW_MAXIMIZE = @SW_SHOWMAXIMIZED) & \"|\" & @SW_MAXIMIZE)",
                   "1|3"},
        OutputCase{"LineCharacters",
                   "ConsoleWrite(StringLen(@CRLF) & StringLen(@TAB) & \"|\" & Asc(@CR) & \",\" & Asc(@LF) & \",\" & "
                   "Asc(StringRight(@CRLF, 1)) & \",\" & Asc(@TAB))",
                   "21|13,10,10,9"},
        OutputCase{"DateIsEightDigits", "ConsoleWrite(StringLen(@YEAR & @MON & @MDAY) & StringIsDigit(@YEAR & @MON & @MDAY))",
                   "81"},
        OutputCase{"ErrorIsInt32", "SetError(5)\n$e = @error\nConsoleWrite(VarType($e) & \"|\" & $e)", "1|5"},
        // The call of VarType itself clears @error before the second read.
        OutputCase{"ErrorReadAfterACall", "SetError(5)\nConsoleWrite(@error & VarType(1) & @error)", "510"},
        OutputCase{"ErrorResetByNextBuiltin", "SetError(5)\nStringLen(\"a\")\nConsoleWrite(@ERROR)", "0"},
        OutputCase{"MacrosLeaveErrorAlone", "SetError(7)\n$t = @TempDir & @IPAddress1 & @HomeShare\nConsoleWrite(@error)",
                   "7"},
        OutputCase{"AssignedAtVariable", "Assign(\"@Flag\", 1)\nConsoleWrite(@Flag & @FLAG & VarType(@flag))", "111"},
        OutputCase{"AtVariableKeepsType", "Assign(\"@Text\", \"hi\")\nConsoleWrite(@text & VarType(@Text))", "hi4"},
        OutputCase{"ExpandedInLiteral", "Opt(\"ExpandVarStrings\", 1)\nConsoleWrite(\"a@SW_SHOW@b@NoSuch@c\")",
                   "a5bc"}),
    outputName);

// Unknown names stop the script with error 134 at the macro's column.
struct UnknownCase {
  const char* name;
  const char* line;
  // 0-based position of the @ in line, where the caret goes.
  int column;
};

class UnknownMacro : public ::testing::TestWithParam<UnknownCase> {};

TEST_P(UnknownMacro, StopsWithError134) {
  const UnknownCase& c = GetParam();
  // A second line is added so that the exact-output check also proves nothing after the error ran.
  const ScriptResult r = runScript(std::string(c.line) + "\nConsoleWrite(\"not reached\")");
  EXPECT_EQ(r.lastError, 134);
  EXPECT_EQ(r.errorCount, 1);
  EXPECT_EQ(r.output, errorReport(1, "Unknown macro.", c.line, c.column));
}

// Column examples: in "ConsoleWrite(1 + @nope)", the @ is at 17, after the 13 characters of
// "ConsoleWrite(" and the 4 of "1 + ". In "$x = 1 & @GUI_CTRLID", it is at 9.
INSTANTIATE_TEST_SUITE_P(
    Errors, UnknownMacro,
    ::testing::Values(UnknownCase{"NoSuchMacro", "$x = @NoSuchMacro", 5},
                      UnknownCase{"InsideCall", "ConsoleWrite(1 + @nope)", 17},
                      // Published by the exit sequence and the GUI events only.
                      UnknownCase{"ExitCodeBeforeExit", "$x = @ExitCode", 5},
                      UnknownCase{"GuiControlBeforeEvent", "$x = 1 & @GUI_CTRLID", 9},
                      // A prefix or extension of a macro name is not that macro.
                      UnknownCase{"NamePrefix", "$x = @CRL", 5},
                      UnknownCase{"NameExtension", "$x = @TABS", 5}),
    [](const ::testing::TestParamInfo<UnknownCase>& info) { return std::string(info.param.name); });

// Sets an environment variable for the life of the guard, restoring it after.
class EnvironmentGuard {
 public:
  // GetEnvironmentVariableA returns 0 for an unset or empty variable and returns the needed size
  // when the buffer is too small. Only a present value that fits is saved; otherwise saved_ stays
  // empty and the destructor deletes the variable.
  EnvironmentGuard(const char* name, const char* value) : name_(name) {
    char buffer[4096];
    const DWORD n = GetEnvironmentVariableA(name, buffer, sizeof(buffer));
    if (n && n < sizeof(buffer)) saved_ = std::string(buffer, n);
    // A null value removes the variable, which is how the tests make it absent.
    SetEnvironmentVariableA(name, value);
  }
  ~EnvironmentGuard() { SetEnvironmentVariableA(name_, saved_ ? saved_->c_str() : nullptr); }

 private:
  // Only the pointer is kept, so the caller's string must outlive the guard; the callers here pass
  // literals from the cases table.
  const char* name_;
  std::optional<std::string> saved_;
};

// Brackets around the value make an empty macro visible as "[]", and every read must succeed
// without an error.
std::string macroText(const char* macro) {
  const ScriptResult r = runScript(std::string("ConsoleWrite(\"[\" & @") + macro + " & \"]\")");
  EXPECT_EQ(r.errorCount, 0) << r.output;
  return r.output;
}

// Each macro is read in three fresh runs: under a value, under no value and under an overlong
// value. A macro that kept its first value would fail the later reads.
TEST(MacroEnvironment, ReadsTheVariableEachTime) {
  const std::string tooLong(300, 'x');
  struct Case {
    const char* macro;
    const char* variable;
  } cases[] = {{"HomeDrive", "HOMEDRIVE"},     {"HomePath", "HOMEPATH"},     {"HomeShare", "HOMESHARE"},
               {"LogonServer", "LOGONSERVER"}, {"LogonDomain", "USERDOMAIN"}, {"LogonDNSDomain", "USERDNSDOMAIN"},
               {"ComSpec", "COMSPEC"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.macro);
    {
      // The literal is two backslashes, server, one backslash, share, and the script must print
      // that same text.
      EnvironmentGuard set(c.variable, "\\\\server\\share");
      EXPECT_EQ(macroText(c.macro), "[\\\\server\\share]");
    }
    {
      EnvironmentGuard unset(c.variable, nullptr);
      // An absent variable reads as empty text, not as an error.
      EXPECT_EQ(macroText(c.macro), "[]");
    }
    {
      // A value too long for the macro's buffer cannot be had.
      EnvironmentGuard huge(c.variable, tooLong.c_str());
      EXPECT_EQ(macroText(c.macro), "[]");
    }
  }
}

// Replaces a value under the user's shell folders key for the life of the
// guard (nullptr deletes it), restoring the original afterwards.
class ShellFolderGuard {
 public:
  // Opens or creates the key with query and set rights, then saves the current value and its type
  // if it fits in 1024 bytes.
  ShellFolderGuard(const char* value, const char* text) : value_(value) {
    RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr,
                    key_.receive(), nullptr);
    char buffer[1024];
    DWORD size = sizeof(buffer);
    DWORD type = 0;
    if (RegQueryValueExA(key_.get(), value, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) == ERROR_SUCCESS) {
      saved_ = std::string(buffer, size);
      savedType_ = type;
    }
    // The length passed includes the terminating null, which REG_SZ data carries.
    if (text)
      RegSetValueExA(key_.get(), value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(strlen(text) + 1));
    else
      RegDeleteValueA(key_.get(), value);
  }
  // Puts back the saved bytes under their own type, or removes the value if nothing was saved.
  ~ShellFolderGuard() {
    if (saved_)
      RegSetValueExA(key_.get(), value_, 0, savedType_, reinterpret_cast<const BYTE*>(saved_->data()),
                     static_cast<DWORD>(saved_->size()));
    else
      RegDeleteValueA(key_.get(), value_);
  }

 private:
  // Relative to HKEY_CURRENT_USER.
  static constexpr const char* kKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
  const char* value_;
  UniqueRegKey key_;
  std::optional<std::string> saved_;
  DWORD savedType_ = REG_SZ;
};

TEST(MacroRegistry, ShellFoldersAreReadAndTrimmedAsStated) {
  const std::string tooLong = "C:\\" + std::string(300, 'd');
  struct Case {
    const char* value;     // shell folder value set
    const char* text;      // its text, nullptr for a missing value
    const char* macro;
    const char* expected;  // as the script prints it, in brackets
  } cases[] = {
      {"Personal", "C:\\Docs\\Mine\\", "MyDocumentsDir", "[C:\\Docs\\Mine]"},
      {"Personal", "C:\\Docs\\Mine", "MyDocumentsDir", "[C:\\Docs\\Mine]"},
      {"Personal", nullptr, "MyDocumentsDir", "[]"},
      {"Personal", tooLong.c_str(), "MyDocumentsDir", "[]"},
      {"AppData", "D:\\Roam\\", "AppDataDir", "[D:\\Roam\\]"},
      {"Desktop", "C:\\people\\me\\Desktop", "DesktopDir", "[C:\\people\\me\\Desktop]"},
      {"Desktop", "C:\\people\\me\\Desktop", "UserProfileDir", "[C:\\people\\me]"},
      {"Desktop", "NoFolder", "UserProfileDir", "[]"},
      {"Desktop", nullptr, "UserProfileDir", "[]"},
      {"Start Menu", "E:\\Menu", "StartMenuDir", "[E:\\Menu]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.macro) + " from " + (c.text ? c.text : "(missing)"));
    // A new guard is made for each row and destroyed at the end of the iteration, so each row
    // starts from the restored registry value.
    ShellFolderGuard guard(c.value, c.text);
    EXPECT_EQ(macroText(c.macro), c.expected);
  }
}

}  // namespace
}  // namespace wexlar

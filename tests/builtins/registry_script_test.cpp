// The registry built-ins run from scripts, checked from the registry's side
// with the system's own calls. Every test works under its own key below
// HKCU\Software\WexlarTest and removes it afterwards, pass or fail.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>

#include "platform/kernel_handles.h"
#include "support/script_harness.h"

namespace wexlar {
namespace {

using namespace std::string_view_literals;

// Every test key lives below this parent under HKCU. TearDown removes the parent only once it has
// no subkeys left.
constexpr const char* kTestParent = "Software\\WexlarTest";

class RegistryScript : public ::testing::Test {
 protected:
  // The process id and test name are joined so that separate runs and separate tests never share a
  // key. Deleting first removes anything left over from a run that was cut short.
  void SetUp() override {
    subkey_ = std::string(kTestParent) + "\\" + std::to_string(GetCurrentProcessId()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    RegDeleteTreeA(HKEY_CURRENT_USER, subkey_.c_str());
  }
  void TearDown() override {
    // Return codes are ignored, because the key may already be gone.
    RegDeleteTreeA(HKEY_CURRENT_USER, subkey_.c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, kTestParent);  // only when no other test's key is left
  }

  // The script runs with $k naming the test key.
  ScriptResult run(std::string_view body) {
    // Each script starts by setting $k to the full path of the test key, including the HKCU root.
    return runScript("$k = \"HKCU\\" + subkey_ + "\"\n" + std::string(body));
  }

  // With no argument this checks the test key itself. Otherwise it checks a key below it.
  bool keyExists(std::string_view below = {}) {
    std::string path = subkey_;
    if (!below.empty()) path += "\\" + std::string(below);
    UniqueRegKey key;
    return RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, key.receive()) == ERROR_SUCCESS;
  }

  // The value's registry type and raw data; false when it is absent.
  bool queryValue(const char* name, DWORD& type, std::string& data) {
    // The first call passes a null buffer only to learn the size. RRF_RT_ANY accepts every value
    // type, and RRF_NOEXPAND returns REG_EXPAND_SZ text with its %...% left as stored.
    DWORD size = 0;
    if (RegGetValueA(HKEY_CURRENT_USER, subkey_.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr, &size) !=
        ERROR_SUCCESS) {
      return false;
    }
    data.assign(size, '\0');
    if (RegGetValueA(HKEY_CURRENT_USER, subkey_.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &type, data.data(),
                     &size) != ERROR_SUCCESS) {
      return false;
    }
    // The second call reports the size it actually copied, which may differ from the first answer,
    // so the buffer is trimmed to that.
    data.resize(size);
    return true;
  }

  // The data is written byte for byte, so string types must carry their own terminating NUL, as
  // the callers' "...\0"sv literals do. RegCreateKeyExA creates any missing parent keys.
  void setValue(const char* name, DWORD type, std::string_view data) {
    UniqueRegKey key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, subkey_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, key.receive(),
                              nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key.get(), name, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                             static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
  }

  std::string subkey_;
};

// "RegWrite's result|VarType of RegRead|its value|@error" after writing
// `value` as `type`.
struct WriteCase {
  // name labels the instance, type is the script's type name, and data is the raw bytes expected
  // in the registry.
  const char* name;
  const char* type;
  const char* value;  // a script expression
  DWORD registryType;
  std::string_view data;
  const char* shown;
};

class RegistryWriteRead : public RegistryScript, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(RegistryWriteRead, StoresTheTypeAndDataAndReadsThemBack) {
  const WriteCase& c = GetParam();
  // @error is saved into $e straight after RegRead, before the string concatenation in
  // ConsoleWrite is evaluated.
  const ScriptResult r = run(std::string("$w = RegWrite($k, \"v\", \"") + c.type + "\", " + c.value +
                             ")\n$r = RegRead($k, \"v\")\n$e = @error\n"
                             "ConsoleWrite($w & \"|\" & VarType($r) & \"|\" & $r & \"|\" & $e)");
  EXPECT_EQ(r.errorCount, 0) << r.output;
  EXPECT_EQ(r.output, c.shown);
  DWORD type = 0;
  std::string data;
  ASSERT_TRUE(queryValue("v", type, data));
  EXPECT_EQ(type, c.registryType);
  EXPECT_EQ(data, c.data);
}

// A number written as REG_SZ is stored as its text. -2 as a DWORD is stored as 0xFFFFFFFE and
// reads back unsigned as 4294967294, with VarType 3. "258" is stored little-endian as 02 01 00 00,
// since 258 = 0x102. Binary reads back as upper-case hex with VarType 4. An empty multi-string is
// stored with no bytes at all.
INSTANTIATE_TEST_SUITE_P(
    Types, RegistryWriteRead,
    ::testing::Values(
        WriteCase{"String", "REG_SZ", "\"abc\"", REG_SZ, "abc\0"sv, "1|4|abc|0"},
        WriteCase{"StringFromNumber", "reg_sz", "12.5", REG_SZ, "12.5\0"sv, "1|4|12.5|0"},
        WriteCase{"EmptyString", "REG_SZ", "\"\"", REG_SZ, "\0"sv, "1|4||0"},
        WriteCase{"ExpandNotExpanded", "Reg_Expand_Sz", "\"%PATH%;x\"", REG_EXPAND_SZ, "%PATH%;x\0"sv,
                  "1|4|%PATH%;x|0"},
        WriteCase{"DwordAllOnes", "REG_DWORD", "4294967295", REG_DWORD, "\xff\xff\xff\xff"sv, "1|3|4294967295|0"},
        WriteCase{"DwordNegative", "REG_DWORD", "-2", REG_DWORD, "\xfe\xff\xff\xff"sv, "1|3|4294967294|0"},
        WriteCase{"DwordFromText", "REG_DWORD", "\"258\"", REG_DWORD, "\x02\x01\x00\x00"sv, "1|3|258|0"},
        WriteCase{"BinaryLowerCase", "REG_BINARY", "\"01ab00\"", REG_BINARY, "\x01\xab\x00"sv, "1|4|01AB00|0"},
        WriteCase{"BinaryEmpty", "REG_BINARY", "\"\"", REG_BINARY, ""sv, "1|4||0"},
        WriteCase{"MultiTwo", "REG_MULTI_SZ", "\"a\" & @LF & \"b\"", REG_MULTI_SZ, "a\0b\0\0"sv, "1|4|a\nb|0"},
        WriteCase{"MultiEmpty", "REG_MULTI_SZ", "\"\"", REG_MULTI_SZ, ""sv, "1|4||0"}),
    caseName);

// The longest string that reads back is written; a longer one is refused
// with @error 1 and leaves the value as it was: "RegWrite|@error|length read".
TEST_F(RegistryScript, WritesOnlyStringsThatReadBack) {
  // REG_SZ accepts 65534 characters and refuses 65535. The multi-string limit is one lower, 65533.
  const struct {
    int length;
    const char* type;
    const char* shown;
  } cases[] = {
      {65534, "REG_SZ", "1|0|65534"},         {65535, "REG_SZ", "0|1|1"},
      {100000, "REG_EXPAND_SZ", "0|1|1"},     {65533, "REG_MULTI_SZ", "1|0|65533"},
      {65534, "REG_MULTI_SZ", "0|1|1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + " " + c.type);
    // The value is first set to "x", so a refused write is seen by reading back a length of 1. The
    // loop builds the string one character at a time.
    const ScriptResult r =
        run("RegWrite($k, \"v\", \"REG_SZ\", \"x\")\n$s = \"\"\nFor $i = 1 To " + std::to_string(c.length) +
            "\n$s &= \"y\"\nNext\n$w = RegWrite($k, \"v\", \"" + c.type + "\", $s)\n$e = @error\n"
            "ConsoleWrite($w & \"|\" & $e & \"|\" & StringLen(RegRead($k, \"v\")))");
    EXPECT_EQ(r.output, c.shown);
  }
}

// Values another program wrote: "VarType|value|@error".
TEST_F(RegistryScript, ReadsWhatTheSystemWrote) {
  // Each of these is written through the system call directly. "long" holds 70000 characters, more
  // than a read will return. "" names the key's default value.
  setValue("dword", REG_DWORD, "\xff\xff\xff\xff"sv);
  setValue("binary", REG_BINARY, "\x01\xab"sv);
  setValue("multi", REG_MULTI_SZ, "a\0b\0\0"sv);
  setValue("", REG_SZ, "default\0"sv);
  setValue("qword", REG_QWORD, "\x01\x00\x00\x00\x00\x00\x00\x00"sv);
  setValue("none", REG_NONE, "\x01"sv);
  setValue("long", REG_SZ, std::string(70000, 'x'));
  const ScriptResult r = run(
      "Func Show($name)\n"
      "  $r = RegRead($k, $name)\n"
      "  $e = @error\n"
      "  ConsoleWrite($name & \"=\" & VarType($r) & \"|\" & $r & \"|\" & $e & @LF)\n"
      "EndFunc\n"
      "Show(\"dword\")\nShow(\"binary\")\nShow(\"multi\")\nShow(\"\")\n"
      "Show(\"qword\")\nShow(\"none\")\nShow(\"long\")\nShow(\"missing\")\n");
  EXPECT_EQ(r.errorCount, 0) << r.output;
  // Types that can be written from a script read back with @error 0. REG_QWORD, REG_NONE and the
  // overlong string give empty text with @error -2. A value that is not there gives -1.
  EXPECT_EQ(r.output,
            "dword=3|4294967295|0\n"
            "binary=4|01AB|0\n"
            "multi=4|a\nb|0\n"
            "=4|default|0\n"
            "qword=4||-2\n"
            "none=4||-2\n"
            "long=4||-2\n"
            "missing=4||-1\n");
}

TEST_F(RegistryScript, MissingKeysAndInstancesSetTheirErrors) {
  setValue("x", REG_SZ, "1\0"sv);
  const ScriptResult r = run(
      "$m = $k & \"\\missing\"\n"
      "$r = RegRead($m, \"x\")\nConsoleWrite($r & \"|\" & @error & @LF)\n"
      "$r = RegEnumKey($m, 1)\nConsoleWrite($r & \"|\" & @error & @LF)\n"
      "$r = RegEnumVal($m, 1)\nConsoleWrite($r & \"|\" & @error & @LF)\n"
      "$r = RegEnumVal($k, 1)\nConsoleWrite($r & \"|\" & @error & @LF)\n"
      "$r = RegEnumVal($k, 2)\nConsoleWrite($r & \"|\" & @error & @LF)\n"
      "$r = RegEnumVal($k, 0)\nConsoleWrite($r & \"|\" & @error & @LF)\n"
      "$r = RegEnumKey($k, 1)\nConsoleWrite($r & \"|\" & @error & @LF)\n"
      "$r = RegEnumKey($k, -1)\nConsoleWrite($r & \"|\" & @error & @LF)\n"
      "ConsoleWrite(RegRead($k & \"\\\\\", \"x\") & @LF)\n");
  EXPECT_EQ(r.errorCount, 0) << r.output;
  // A missing key gives @error 1 from RegRead, RegEnumKey and RegEnumVal alike. Index 2 past the
  // single value, index 0, a negative index, or a key with no subkeys all give -1. A key path
  // ending in extra backslashes still reads.
  EXPECT_EQ(r.output, "|1\n|1\n|1\nx|0\n|-1\n|-1\n|-1\n|-1\n1\n");
}

// Wine keeps subkeys and values sorted by name, whatever the order written.
TEST_F(RegistryScript, EnumeratesInNameOrder) {
  const ScriptResult r = run(
      "RegWrite($k & \"\\b\")\nRegWrite($k & \"\\C\")\nRegWrite($k & \"\\a\")\n"
      "RegWrite($k, \"y\", \"REG_SZ\", 1)\nRegWrite($k, \"X\", \"REG_SZ\", 2)\nRegWrite($k, \"z\", \"REG_SZ\", 3)\n"
      "For $i = 1 To 4\n"
      "  $n = RegEnumKey($k, $i)\n  ConsoleWrite($n & \":\" & @error & \" \")\n"
      "Next\n"
      "For $i = 1 To 4\n"
      "  $n = RegEnumVal($k, $i)\n  ConsoleWrite($n & \":\" & @error & \" \")\n"
      "Next\n");
  EXPECT_EQ(r.errorCount, 0) << r.output;
  // The names are written as b, C, a and y, X, z, but come back ordered without regard to case.
  // The fourth index is past the end and gives -1.
  EXPECT_EQ(r.output, "a:0 b:0 C:0 :-1 X:0 y:0 z:0 :-1 ");
}

TEST_F(RegistryScript, RefusedWritesLeaveNothingBehind) {
  const ScriptResult r = run(
      "ConsoleWrite(RegWrite($k, \"v\") & RegWrite($k, \"v\", \"REG_SZ\") & @LF)\n"
      "ConsoleWrite(RegWrite($k, \"v\", \"REG_BINARY\", \"ABC\") & RegWrite($k, \"v\", \"REG_BINARY\", \"0g\"))\n");
  EXPECT_EQ(r.errorCount, 0) << r.output;
  // RegWrite with a value name but no type, or a type but no value, returns 0, as does binary text
  // of odd length or with a bad digit. None of them creates the test key.
  EXPECT_EQ(r.output, "00\n00");
  EXPECT_FALSE(keyExists());
  // An odd binary text does not overwrite a value that is there.
  setValue("v", REG_SZ, "kept\0"sv);
  EXPECT_EQ(run("ConsoleWrite(RegWrite($k, \"v\", \"REG_BINARY\", \"123\"))").output, "0");
  DWORD type = 0;
  std::string data;
  ASSERT_TRUE(queryValue("v", type, data));
  EXPECT_EQ(data, "kept\0"sv);
}

TEST_F(RegistryScript, CreatesAKeyWithOneArgument) {
  // A single argument creates every missing key on the path, and the trailing backslash is
  // accepted.
  const ScriptResult r = run("ConsoleWrite(RegWrite($k & \"\\deep\\er\\\"))");
  EXPECT_EQ(r.output, "1");
  EXPECT_TRUE(keyExists("deep\\er"));
}

TEST_F(RegistryScript, BadRootsAndTypesStopTheScript) {
  struct Case {
    const char* line;
  };
  const Case cases[] = {
      {"RegRead(\"HKEY_LOCAL\\Software\", \"x\")"},
      {"RegWrite(\"HKCX\\Software\\WexlarTest\")"},
      {"RegDelete(\"\\\\host\")"},
      {"RegEnumKey(\"Software\", 1)"},
      {"RegEnumVal(\"\", 1)"},
      {"RegWrite($k, \"v\", \"REG_QWORD\", 1)"},
  };
  for (const Case& c : cases) {
    // Each line is a fatal script error: lastError becomes 137 and the following ConsoleWrite
    // never runs.
    const ScriptResult r = run(std::string(c.line) + "\nConsoleWrite(\"after\")");
    EXPECT_EQ(r.lastError, 137) << c.line;
    EXPECT_EQ(r.output.find("after"), std::string::npos) << c.line;
  }
  // Even the REG_QWORD write on $k must not have created the test key.
  EXPECT_FALSE(keyExists());
}

TEST_F(RegistryScript, DeletesValuesAndWholeTrees) {
  setValue("a", REG_SZ, "1\0"sv);
  setValue("b", REG_SZ, "2\0"sv);
  const ScriptResult r = run(
      "RegWrite($k & \"\\one\\two\\three\", \"v\", \"REG_DWORD\", 7)\nRegWrite($k & \"\\one\\side\")\n"
      "ConsoleWrite(RegDelete($k, \"a\") & RegDelete($k, \"a\") & RegDelete($k & \"\\none\") & @LF)\n"
      "ConsoleWrite(RegDelete($k & \"\\one\\\") & RegDelete($k & \"\\one\") & @LF)\n");
  EXPECT_EQ(r.errorCount, 0) << r.output;
  // Reading the output: deleting value "a" returns 1, doing it again returns 0, and deleting the
  // missing key "none" returns 0. Deleting "one" with a trailing backslash removes its whole tree
  // and returns 1; repeating it without the backslash returns 0.
  EXPECT_EQ(r.output, "100\n10\n");
  DWORD type = 0;
  std::string data;
  EXPECT_FALSE(queryValue("a", type, data));
  EXPECT_TRUE(queryValue("b", type, data));
  EXPECT_TRUE(keyExists());
  EXPECT_FALSE(keyExists("one"));
}

TEST_F(RegistryScript, DeletesTheDefaultValueByEmptyName) {
  setValue("", REG_SZ, "d\0"sv);
  // The delete returns 1, and RegRead then gives empty text with @error -1, while the key itself
  // stays.
  EXPECT_EQ(run("ConsoleWrite(RegDelete($k, \"\") & RegRead($k, \"\") & @error)").output, "1-1");
  EXPECT_TRUE(keyExists());
}

// A root cannot be deleted; the refusal comes before any of its subkeys goes.
TEST_F(RegistryScript, RefusesToDeleteARoot) {
  setValue("v", REG_SZ, "1\0"sv);
  // Both spellings return 2, which is distinct from the 0 returned for a missing key.
  EXPECT_EQ(run("ConsoleWrite(RegDelete(\"HKCU\\\") & RegDelete(\"HKEY_CURRENT_USER\"))").output, "22");
  EXPECT_TRUE(keyExists());
}

// No other computer is reachable here: an unknown one fails at once with the
// "cannot open" results; the local computer by its name is the local registry.
TEST_F(RegistryScript, RemoteComputers) {
  // The time bound checks that the unknown host fails promptly rather than waiting on a network
  // timeout.
  const auto start = std::chrono::steady_clock::now();
  const ScriptResult r = run(
      "$m = \"\\\\wexlar-no-such-host\\HKCU\\Software\\WexlarTest\"\n"
      "$r = RegRead($m, \"x\")\nConsoleWrite($r & \"|\" & @error & @LF)\n"
      "$r = RegEnumKey($m, 1)\nConsoleWrite($r & \"|\" & @error & @LF)\n"
      "ConsoleWrite(RegWrite($m, \"x\", \"REG_SZ\", \"1\") & RegWrite($m) & RegDelete($m) & RegDelete($m, \"x\") & @LF)\n");
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(r.errorCount, 0) << r.output;
  // Read and enumeration report @error 1, and all four writes and deletes return 0.
  EXPECT_EQ(r.output, "|1\n|1\n0000\n");
  EXPECT_LT(elapsed, std::chrono::seconds(5));

  // Wine connects only to its own computer name, not to an address of it.
  EXPECT_EQ(run("$r = RegRead(\"\\\\127.0.0.1\\HKCU\\Software\", \"x\")\nConsoleWrite($r & \"|\" & @error)").output, "|1");

  // The path is built from @ComputerName, and the write, read, enumeration and delete all act on
  // the test key: 1, "far", @error 0, value name "v", then 1.
  const ScriptResult local = run(
      "$m = \"\\\\\" & @ComputerName & \"\\\" & $k\n"
      "ConsoleWrite(RegWrite($m, \"v\", \"REG_SZ\", \"far\") & RegRead($m, \"v\") & @error & RegEnumVal($m, 1) & "
      "RegDelete($m, \"v\"))");
  EXPECT_EQ(local.output, "1far0v1");
}

}  // namespace
}  // namespace wexlar

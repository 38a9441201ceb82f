// Objects from scripts, against Wine's own COM servers and the test counter
// (tests/fixtures/wexlar_test_counter.cpp, registered in the prefix for the
// tests that need it): members read, called and assigned, collections
// walked, values converted both ways, events, reference counts and the
// failure reports. Files go to a test folder, registry keys under
// HKCU\Software\WexlarObjectTest, HTTP only to a server on 127.0.0.1.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "builtins/file_test_folder.h"
#include "platform/com_session.h"
#include "platform/winsock_session.h"
#include "support/local_http_server.h"
#include "support/script_harness.h"

namespace wexlar {
namespace {

using testing::FileTestFolder;

// Its scripts see the test folder as $d, the same folder readFile and writeFile work in.
class ObjectScript : public FileTestFolder {};

TEST_F(ObjectScript, DictionaryAddsReadsCountsAndWalksItsKeys) {
  // Member names match without regard to case (add as well as Add), $o("c") reaches the default
  // member, and For...In walks the keys in the order they were added.
  const ScriptResult r = run(
      "$o = ObjCreate(\"Scripting.Dictionary\")\n"
      "ConsoleWrite(IsObj($o) & IsObj(5) & VarType($o) & \"[\" & String($o) & \"]\" & @LF)\n"
      "$o.Add(\"a\", 1)\n"
      "$o.add(\"b\", \"two\")\n"
      "$o.Item(\"c\") = 3.5\n"
      "ConsoleWrite($o.Count & \" \" & $o.Item(\"b\") & \" \" & $o(\"c\") & \" \" & $o.Exists(\"zz\") & @LF)\n"
      "For $k In $o\n"
      "  ConsoleWrite($k & \"=\" & $o.Item($k) & \";\")\n"
      "Next\n"
      "$keys = $o.Keys()\n"
      "ConsoleWrite(@LF & UBound($keys) & $keys[0] & $keys[2] & @LF)\n"
      "$same = $o\n"
      "$other = ObjCreate(\"Scripting.Dictionary\")\n"
      "ConsoleWrite(($same = $o) & ($same == $o) & ($other = $o) & ($other == $o) & ($o = \"\") & @LF)\n");
  // The first line reads as IsObj 1, IsObj(5) 0, VarType 8 and an empty text for the object; the
  // last gives 1 for = and == between two variables holding the same object, and 0 against another
  // dictionary or an empty string.
  EXPECT_EQ(r.output, "108[]\n3 two 3.5 0\na=1;b=two;c=3.5;\n3ac\n11000\n");
}

TEST_F(ObjectScript, FileSystemObjectWritesAFileTheScriptReadsBackAndWalksAFolder) {
  const ScriptResult r = run(
      "$fso = ObjCreate(\"Scripting.FileSystemObject\")\n"
      "$f = $fso.CreateTextFile($d & \"\\one.txt\", 1)\n"
      "$f.WriteLine(\"first line\")\n"
      "$f.Write(\"second\")\n"
      "$f.Close()\n"
      "$fso.CreateFolder($d & \"\\sub\")\n"
      "ConsoleWrite(FileRead($d & \"\\one.txt\", 100) & @LF)\n"
      "ConsoleWrite($fso.FileExists($d & \"\\one.txt\") & $fso.FolderExists($d & \"\\sub\") & @LF)\n"
      "For $file In $fso.GetFolder($d).Files\n"
      "  ConsoleWrite($file.Name & \" \" & $file.Size & @LF)\n"
      "Next\n"
      "ConsoleWrite($fso.GetFolder($d).SubFolders.Count & @LF)\n");
  // WriteLine ends its line with CR LF, so one.txt holds 12 + 6 = 18 bytes; 11 is FileExists and
  // FolderExists both true, and the last 1 is the one subfolder.
  EXPECT_EQ(r.output, "first line\r\nsecond\n11\none.txt 18\n1\n");
  EXPECT_EQ(readFile("one.txt"), "first line\r\nsecond");
}

TEST_F(ObjectScript, XmlDocumentLoadsSelectsNodesReadsAttributesAndSaves) {
  const ScriptResult r = run(
      "$x = ObjCreate(\"MSXML2.DOMDocument\")\n"
      "ConsoleWrite($x.loadXML(\"<list><item id='1'>one</item><item id='2'>two</item></list>\") & @LF)\n"
      "$items = $x.selectNodes(\"/list/item\")\n"
      "ConsoleWrite($items.length & @LF)\n"
      "For $n In $items\n"
      "  ConsoleWrite($n.getAttribute(\"id\") & \":\" & $n.text & @LF)\n"
      "Next\n"
      "$x.documentElement.setAttribute(\"count\", 2)\n"
      "$x.save($d & \"\\list.xml\")\n");
  EXPECT_EQ(r.output, "1\n2\n1:one\n2:two\n");
  // Only the saved tree is checked, found within the file, so whatever save writes around it does
  // not matter; the count attribute set on the root must sit on it.
  EXPECT_NE(readFile("list.xml").find("<list count=\"2\"><item id=\"1\">one</item>"), std::string::npos)
      << readFile("list.xml");
}

TEST_F(ObjectScript, ShellObjectReadsTheEnvironmentWritesTheRegistryAndRuns) {
  // EnvSet changes the script's own process, which the shell object then reads; each side reads
  // back the registry value the other wrote, and Run with wait set returns the command's exit code
  // 3.
  const ScriptResult r = run(
      "EnvSet(\"WEXLAR_OBJECT_TEST\", \"from script\")\n"
      "$sh = ObjCreate(\"WScript.Shell\")\n"
      "ConsoleWrite($sh.ExpandEnvironmentStrings(\"%WEXLAR_OBJECT_TEST%\") & @LF)\n"
      "ConsoleWrite($sh.Environment(\"PROCESS\").Item(\"WEXLAR_OBJECT_TEST\") & @LF)\n"
      "$sh.RegWrite(\"HKCU\\Software\\WexlarObjectTest\\Name\", \"written\", \"REG_SZ\")\n"
      "ConsoleWrite(RegRead(\"HKEY_CURRENT_USER\\Software\\WexlarObjectTest\", \"Name\") & @LF)\n"
      "RegWrite(\"HKEY_CURRENT_USER\\Software\\WexlarObjectTest\", \"Back\", \"REG_SZ\", \"other way\")\n"
      "ConsoleWrite($sh.RegRead(\"HKCU\\Software\\WexlarObjectTest\\Back\") & @LF)\n"
      "RegDelete(\"HKEY_CURRENT_USER\\Software\\WexlarObjectTest\")\n"
      "ConsoleWrite($sh.Run(\"cmd /c exit 3\", 0, 1) & @LF)\n");
  EXPECT_EQ(r.output, "from script\nfrom script\nwritten\nother way\n3\n");
  HKEY key = nullptr;
  // RegDelete removed the key with its values, so opening it must fail.
  EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\WexlarObjectTest", 0, KEY_READ, &key), ERROR_SUCCESS);
}

TEST_F(ObjectScript, ShellApplicationListsAFoldersItems) {
  writeFile("a.txt", "a");
  writeFile("b.txt", "bb");
  const ScriptResult r = run(
      "$app = ObjCreate(\"Shell.Application\")\n"
      "$items = $app.NameSpace($d).Items()\n"
      "ConsoleWrite($items.Count & @LF)\n"
      "For $i = 0 To $items.Count - 1\n"
      "  ConsoleWrite($items.Item($i).Name & @LF)\n"
      "Next\n");
  EXPECT_EQ(r.output, "2\na.txt\nb.txt\n");
}

TEST(ObjectHttp, WinHttpRequestFetchesFromALocalServer) {
  // Winsock must be up before the server can listen.
  const WinsockSession winsock{MAKEWORD(2, 2)};
  testing::LocalHttpServer server;
  ASSERT_TRUE(server.listening());
  server.addFile("/hello.txt", "hello objects");
  // Open's third argument 0 asks for a synchronous request, so Send returns with the response in
  // hand.
  const std::string out = scriptOutput(
      "$r = ObjCreate(\"WinHttp.WinHttpRequest.5.1\")\n"
      "$r.Open(\"GET\", \"" + server.url("/hello.txt") + "\", 0)\n"
      "$r.Send()\n"
      "ConsoleWrite($r.Status & \" \" & $r.ResponseText & @LF)\n");
  EXPECT_EQ(out, "200 hello objects\n");
}

// The script ends by removing Item(4), dropping the dictionary's reference to itself, which would
// otherwise keep its count above zero.
TEST(ObjectValues, ConvertBothWays) {
  // Through a dictionary, which keeps a value as it was given.
  const std::string out = scriptOutput(
      "$o = ObjCreate(\"Scripting.Dictionary\")\n"
      "Dim $a[2][3] = [[1, 2, 3], [4, 5, 6]]\n"
      "$o.Item(1) = $a\n"
      "$o.Item(2) = 5000000000\n"
      "$o.Item(3) = 2.25\n"
      "$o.Item(4) = $o\n"
      "$back = $o.Item(1)\n"
      "ConsoleWrite(UBound($back, 1) & UBound($back, 2) & $back[1][2] & $back[0][1] & @LF)\n"
      "ConsoleWrite(VarType($o.Item(2)) & $o.Item(2) & \" \" & VarType($o.Item(3)) & $o.Item(3) & @LF)\n"
      "ConsoleWrite(($o.Item(4) == $o) & \"[\" & $o.Item(99) & \"]\" & @LF)\n"
      "$o.Remove(4)\n");
  // 2362 is UBound 2 and 3 with $back[1][2] = 6 and $back[0][1] = 2; the next line joins each
  // VarType to its value, so 5000000000 and 2.25 come back as given; a missing key gives an empty
  // value.
  EXPECT_EQ(out, "2362\n25000000000 32.25\n1[]\n");
}

TEST(ObjectReferences, ObjectsGoWhenTheirLastVariableLetsGo) {
  // 100,000 objects made and let go: overwritten, kept in array elements,
  // returned from a function. Memory stays flat, and no object outlives
  // the script.
  const std::string out = scriptOutput(
      "Func Make($k)\n"
      "  Local $o = ObjCreate(\"Scripting.Dictionary\")\n"
      "  $o.Add(\"k\", $k)\n"
      "  Return $o\n"
      "EndFunc\n"
      "Dim $keep[10]\n"
      "$first = 0\n"
      "For $i = 1 To 100000\n"
      "  $o = Make($i)\n"
      "  $keep[Mod($i, 10)] = $o\n"
      "  If $i = 10000 Then $first = ProcessGetStats()\n"
      "Next\n"
      "$last = ProcessGetStats()\n"
      "ConsoleWrite($keep[3].Item(\"k\") & \" \" & $o.Item(\"k\") & @LF)\n"
      "ReDim $keep[1]\n"
      "ConsoleWrite(Round(($last[1] - $first[1]) / 1024) & @LF)\n");
  const size_t line = out.find('\n');
  ASSERT_NE(line, std::string::npos) << out;
  // $keep[3] was last filled when $i was 99993, and $o holds the object from the final pass.
  EXPECT_EQ(out.substr(0, line), "99993 100000");
  // The second line is the working-set growth from pass 10000 to the end, in KB.
  const long grownKb = std::stol(out.substr(line + 1));
  std::printf("working set growth from 10,000 to 100,000 objects: %ld KB\n", grownKb);
  EXPECT_LT(grownKb, 1024) << out;
  // No object link may remain once the script has ended.
  EXPECT_EQ(comLinkCount(), 0u);
}

// The test counter registered for the current user while a test runs.
class CounterScript : public ::testing::Test {
 protected:
  // The class id written under CLSID and named by the Wexlar.TestCounter entry; TearDown deletes
  // both trees SetUp writes.
  static constexpr const char* kClass = "{6E0C5D3A-9B1E-4C7A-8F3D-2A5B7C9E1F01}";
  void SetUp() override {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dll = path;
    // The counter DLL is looked for beside the test executable.
    dll = dll.substr(0, dll.find_last_of('\\') + 1) + "wexlar-test-counter.dll";
    ASSERT_NE(GetFileAttributesA(dll.c_str()), INVALID_FILE_ATTRIBUTES) << dll;
    const std::string server = std::string("CLSID\\") + kClass + "\\InprocServer32";
    ASSERT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, server.c_str(), REG_SZ, dll.c_str(), 0), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, "Wexlar.TestCounter\\CLSID", REG_SZ, kClass, 0), ERROR_SUCCESS);
  }
  void TearDown() override {
    RegDeleteTreeA(HKEY_CLASSES_ROOT, (std::string("CLSID\\") + kClass).c_str());
    RegDeleteTreeA(HKEY_CLASSES_ROOT, "Wexlar.TestCounter");
  }
};

TEST_F(CounterScript, EventsCallTheScriptsFunctionsBetweenLines) {
  // ObjEvent binds the counter's events to functions starting with Counter_ and gives 1; Fire(3)
  // raises three Ticked events of two parameters each and returns 3.
  const std::string out = scriptOutput(
      "$c = ObjCreate(\"Wexlar.TestCounter\")\n"
      "ConsoleWrite(ObjEvent($c, \"Counter_\") & @LF)\n"
      "$n = $c.Fire(3)\n"
      "ConsoleWrite(\"fired \" & $n & @LF)\n"
      "ConsoleWrite(\"after\" & @LF)\n"
      "Func Counter_Ticked($index, $text)\n"
      "  ConsoleWrite($index & \" \" & $text & \" \" & @NumParams & @LF)\n"
      "EndFunc\n");
  // The events ran as soon as the line that fired them was done.
  EXPECT_EQ(out, "1\n1 tick 1 2\n2 tick 2 2\n3 tick 3 2\nfired 3\nafter\n");
}

TEST_F(CounterScript, ByRefParametersWriteBackIntoVariables) {
  const std::string out = scriptOutput(
      "$c = ObjCreate(\"Wexlar.TestCounter\")\n"
      "$v = 21\n"
      "$r = $c.Twice($v)\n"
      "$w = $v\n"
      "$c.Twice($w)\n"
      "ConsoleWrite($r & \" \" & $v & \" \" & $w & @LF)\n");
  // Twice doubles its argument in place and returns 1: $v goes from 21 to 42, and $w, a copy taken
  // afterwards, doubles to 84 without touching $v.
  EXPECT_EQ(out, "1 42 84\n");
}

// name labels the instance; line, message, text and column build the report expected at the end of
// the output.
struct FailureCase {
  const char* name;
  const char* script;
  int line;
  const char* message;
  const char* text;
  int column;
};

class ObjectFailure : public CounterScript, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ObjectFailure, ReportsTheMemberTheCodeAndItsText) {
  const FailureCase& c = GetParam();
  const ScriptResult r = runScript(c.script);
  // The column counts from 0 to where the failing call, member or object begins in the line: in
  // "$x = 1 + $o.Frob" Frob starts at 12, and in "For $x In $c" the $c starts at 10.
  const std::string report = errorReport(c.line, c.message, c.text, c.column);
  ASSERT_GE(r.output.size(), report.size()) << r.output;
  // Only the end of the output is compared, the report being the last thing written.
  EXPECT_EQ(r.output.substr(r.output.size() - report.size()), report) << r.output;
  // A failure that stops the script ends it with exit code 1.
  EXPECT_EQ(r.exitCode, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Objects, ObjectFailure,
    ::testing::Values(
        FailureCase{"UnknownClass", "$o = ObjCreate(\"Wexlar.NoSuchClass\")", 1,
                    "Unable to make or find the object (Wexlar.NoSuchClass: 0x800401F3, Invalid class string)",
                    "$o = ObjCreate(\"Wexlar.NoSuchClass\")", 5},
        FailureCase{"UnknownMember", "$o = ObjCreate(\"Scripting.Dictionary\")\n$x = 1 + $o.Frob", 2,
                    "The object's member failed (Frob: 0x80020006, Unknown name)", "$x = 1 + $o.Frob", 12},
        FailureCase{"WrongArgumentType", "$c = ObjCreate(\"Wexlar.TestCounter\")\n$c.Fire(\"many\")", 2,
                    "The object's member failed (Fire: 0x80020005, Type mismatch)", "$c.Fire(\"many\")", 3},
        FailureCase{"ServerRaises", "$c = ObjCreate(\"Wexlar.TestCounter\")\n$c.Fail()", 2,
                    "The object's member failed (Fail: 0x80040201, Counter refused)", "$c.Fail()", 3},
        FailureCase{"NotAnObject", "$s = \"text\"\n$s.Length = 3", 2,
                    "Variable must be an object to reach a member.", "$s.Length = 3", 3},
        FailureCase{"NotACollection", "$c = ObjCreate(\"Wexlar.TestCounter\")\nFor $x In $c\nNext", 2,
                    "\"For...In\" cannot walk this object. (0x80020003, Member not found)", "For $x In $c", 10}),
    caseName);

TEST_F(CounterScript, WithErrorsNotFatalAFailedMemberSetsErrorAndGivesNothing) {
  const std::string out = scriptOutput(
      "Opt(\"COMErrorsFatal\", 0)\n"
      "$c = ObjCreate(\"Wexlar.TestCounter\")\n"
      "$x = $c.Fail()\n"
      "ConsoleWrite(Hex(@error, 8) & \"[\" & $x & \"]\" & @LF)\n"
      "$y = $c.Fire(0)\n"
      "ConsoleWrite(@error & \" \" & $y & @LF)\n"
      "$none = ObjCreate(\"Wexlar.NoSuchClass\")\n"
      "ConsoleWrite(Hex(@error, 8) & \" \" & $none & @LF)\n");
  // With object errors not fatal, a failed member leaves @error at its failure code and gives an
  // empty result, a call that works sets @error back to 0, and a failed ObjCreate gives 0 with the
  // class's failure code.
  EXPECT_EQ(out, "80040201[]\n0 0\n800401F3 0\n");
}

}  // namespace
}  // namespace wexlar

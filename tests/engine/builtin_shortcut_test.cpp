// Built-ins that only read their arguments (Mod, Number, StringLen, StringMid
// and their kin) are called without an argument list, reading plain
// variables where they lie. What a script sees must not change: arguments
// are taken in order, a later argument's call cannot change an earlier
// argument, errors point where they did, and @error and @extended are 0.
#include <gtest/gtest.h>

#include "res/script_errors.h"
#include "support/script_harness.h"

namespace wexlar {
namespace {

class BuiltinShortcut : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(BuiltinShortcut, GivesWhatTheScriptExpects) {
  EXPECT_EQ(scriptOutput(GetParam().script), GetParam().output);
}

const ScriptCase kCases[] = {
    // The first argument is taken before the second one's call changes it.
    {"EarlierArgumentKeepsItsValue",
     "Global $s = \"abcdef\"\n"
     "Func Change()\n  $s = \"xyz\"\n  Return 2\nEndFunc\n"
     "ConsoleWrite(StringMid($s, Change()) & \"|\" & $s)",
     "bcdef|xyz"},
    // A later plain argument is read after the earlier call changed it.
    {"LaterArgumentSeesTheChange",
     "Global $n = 1\n"
     "Func Bump()\n  $n = 3\n  Return \"abcdef\"\nEndFunc\n"
     "ConsoleWrite(StringMid(Bump(), $n, $n))",
     "cde"},
    {"ArgumentsRunInOrder",
     "Global $log = \"\"\n"
     "Func Note($v)\n  $log &= $v\n  Return $v\nEndFunc\n"
     "$r = StringMid(Note(\"abcdef\"), Note(2), Note(3))\n"
     "ConsoleWrite($r & \"|\" & $log)",
     "bcd|abcdef23"},
    {"ElementsAndNumbers",
     "Local $a[3] = [7, 3, -7]\n"
     "ConsoleWrite(Mod($a[0], $a[1]) & \" \" & Mod($a[2], 3) & \" \" & Mod(7.5, 2) & \" \" & VarType(Mod(4, 2)))",
     "1 -1 1.5 3"},
    {"NumberOfTexts",
     "$t = \"42.5 apples\"\n"
     "ConsoleWrite(Number($t) + Number(\"7\") & \" \" & VarType(Number(\"7\")) & \" \" & Number(\"x\"))",
     "49.5 1 0"},
    {"TextsShareNothingVisible",
     "$s = \"abc\"\n$t = StringLeft($s, 3)\n$t &= \"d\"\n"
     "ConsoleWrite($s & \" \" & $t & \" \" & StringRight($t, 2) & \" \" & StringTrimLeft($t, 1) & \" \" & "
     "StringTrimRight($t, 1))",
     "abc abcd cd bcd abc"},
    {"ErrorIsClearedByTheCall",
     "StringInStr(\"a\", \"b\", 0, 0)\n"
     "$before = @error\n"
     "$len = StringLen(\"four\")\n"
     "ConsoleWrite($before & \" \" & @error & \" \" & @extended & \" \" & $len)",
     "1 0 0 4"},
    {"InsideAFunctionReadsLocals",
     "Func Len($text)\n  Local $extra = \"!!\"\n  Return StringLen($text) + StringLen($extra)\nEndFunc\n"
     "ConsoleWrite(Len(\"abc\"))",
     "5"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BuiltinShortcut, ::testing::ValuesIn(kCases), caseName);

TEST(BuiltinShortcutErrors, MissingVariableIsReportedAtItsColumn) {
  const ScriptResult r = runScript("$x = 1\n$y = Mod($x, $missing)\n");
  EXPECT_EQ(r.lastError, static_cast<int>(ScriptError::UndeclaredVariable)) << r.output;
  EXPECT_NE(r.output.find("$y = Mod($x, $missing)"), std::string::npos) << r.output;
  EXPECT_EQ(r.output, errorReport(2, "Variable used without being declared.", "$y = Mod($x, $missing)", 13));
}

}  // namespace
}  // namespace wexlar

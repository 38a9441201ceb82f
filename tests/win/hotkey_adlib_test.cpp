// HotKeySet's key texts and slot table, and the Adlib function's period
// during Sleep, a window wait and RunWait, run in-process (hotkeys registered for the
// thread, no window needed). Every key registered is unbound by the script or
// when its engine goes.
#include <gtest/gtest.h>

#include <string>

#include "support/desktop_target.h"
#include "support/script_harness.h"

namespace wexlar {
namespace {

TEST(HotKeySet, AcceptsAndRefusesKeyTexts) {
  EXPECT_EQ(scriptOutput(R"(Func f()
EndFunc
Func g()
EndFunc
$keys = StringSplit("a|+a|#a|^a|1|{F5}|{ENTER}|{NUMPADENTER}|{ALT}|^!{nope}|^!{F5|", "|")
For $i = 1 To $keys[0]
  $r = HotKeySet($keys[$i], "f")
  ConsoleWrite($r)
  If $r Then ConsoleWrite(HotKeySet($keys[$i]))
  ConsoleWrite(" ")
Next
; Rebinding changes the function only; unbinding twice fails the second time.
ConsoleWrite(HotKeySet("^!{F7}", "f") & HotKeySet("^!{F7}", "g") & HotKeySet("^!{F7}") & HotKeySet("^!{F7}")))"),
            "0 0 11 11 11 11 11 0 0 0 0 0 1110");
}

TEST(HotKeySet, SixtyFourSlots) {
  EXPECT_EQ(scriptOutput(R"(Func f()
EndFunc
$mods = StringSplit("^!|^+|!+|^!+", "|")
$keys = StringSplit("F1|F2|F3|F4|F5|F6|F7|F8|F9|F10|F11|F12|NUMPAD0|NUMPAD1|NUMPAD2|NUMPAD3", "|")
$bound = 0
For $m = 1 To $mods[0]
  For $k = 1 To $keys[0]
    $bound = $bound + HotKeySet($mods[$m] & "{" & $keys[$k] & "}", "f")
  Next
Next
ConsoleWrite($bound & "|" & HotKeySet("#{F1}", "f") & "|")
$unbound = 0
For $m = 1 To $mods[0]
  For $k = 1 To $keys[0]
    $unbound = $unbound + HotKeySet($mods[$m] & "{" & $keys[$k] & "}")
  Next
Next
ConsoleWrite($unbound & "|" & HotKeySet("#{F1}", "f") & HotKeySet("#{F1}")))"),
            "64|0|64|11");
}

TEST(HotKeySet, UnknownFunctionStopsTheScript) {
  for (const char* line : {R"(HotKeySet("^!{F7}", "nowhere"))", R"(AdlibEnable("nowhere", 100))"}) {
    const ScriptResult r = runScript(line);
    EXPECT_EQ(r.lastError, 133) << line;
  }
}

TEST(Adlib, KeepsItsPeriodDuringSleepAndWindowWaits) {
  const std::string result = scriptOutput(R"(Global $n = 0
Func tick()
  $n = $n + 1
EndFunc
AdlibEnable("tick", 100)
Sleep(1000)
$sleeping = $n
WinWait("No such window 5c1e", "", 1)
$waiting = $n - $sleeping
AdlibDisable()
$disabled = $n
Sleep(300)
ConsoleWrite($sleeping & " " & $waiting & " " & ($n - $disabled)))");
  int sleeping = -1, waiting = -1, afterDisable = -1;
  ASSERT_EQ(sscanf(result.c_str(), "%d %d %d", &sleeping, &waiting, &afterDisable), 3) << result;
  // Ten periods in a second; a loaded machine may lose some, never gain.
  EXPECT_GE(sleeping, 6) << result;
  EXPECT_LE(sleeping, 10) << result;
  EXPECT_GE(waiting, 6) << result;
  EXPECT_LE(waiting, 11) << result;
  EXPECT_EQ(afterDisable, 0) << result;
}

TEST(Adlib, KeepsItsPeriodDuringRunWait) {
  // The target closes itself a second after it starts; the script counts the
  // Adlib calls over the whole RunWait, however long the start takes.
  const std::string target = testing::testProgramFolder() + "\\wexlar-target.exe";
  const std::string result = scriptOutput(R"(Global $n = 0
Func tick()
  $n = $n + 1
EndFunc
AdlibEnable("tick", 100)
$start = TimerInit()
$code = RunWait('")" + target + R"(" /closeafter:1000')
$elapsed = TimerDiff($start)
AdlibDisable()
ConsoleWrite($n & " " & Round($elapsed) & " " & $code))");
  int calls = -1, elapsed = -1, code = -1;
  ASSERT_EQ(sscanf(result.c_str(), "%d %d %d", &calls, &elapsed, &code), 3) << result;
  EXPECT_EQ(code, 0) << result;
  EXPECT_GE(elapsed, 1000) << result;
  // One call a period; a loaded machine may lose some, never gain.
  EXPECT_GE(calls, elapsed * 6 / 1000) << result;
  EXPECT_LE(calls, elapsed / 100 + 1) << result;
}

TEST(Adlib, LoopControlStopsAtTheFunctionsOwnLoops) {
  // An Adlib function that leaves more loops than it has is a script error;
  // it never ends the loop of the code it interrupted.
  const ScriptResult r = runScript(R"(Global $turns = 0
Func tick()
  While 1
    ExitLoop 2
  WEnd
EndFunc
AdlibEnable("tick", 50)
While $turns < 50
  $turns = $turns + 1
  Sleep(10)
WEnd
ConsoleWrite("end " & $turns))");
  EXPECT_EQ(r.errorCount, 1) << r.output;
  EXPECT_EQ(r.lastError, 150) << r.output;  // ExitLoop/ContinueLoop outside a loop
  EXPECT_EQ(r.output.find("end"), std::string::npos) << r.output;
}

TEST(Adlib, DefaultPeriodAndNoReentry) {
  const std::string result = scriptOutput(R"(Global $calls = 0, $inside = 0, $nested = 0
Func slow()
  If $inside Then $nested = $nested + 1
  $inside = 1
  $calls = $calls + 1
  Sleep(300)
  $inside = 0
EndFunc
Func tick()
  $calls = $calls + 1
EndFunc
AdlibEnable("tick", -5)
Sleep(1100)
ConsoleWrite($calls & " ")
$calls = 0
AdlibEnable("slow", 50)
Sleep(1000)
AdlibDisable()
ConsoleWrite($calls & " " & $nested & " " & @error))");
  int quarterSecond = -1, slowCalls = -1, nested = -1, error = -1;
  ASSERT_EQ(sscanf(result.c_str(), "%d %d %d %d", &quarterSecond, &slowCalls, &nested, &error), 4) << result;
  EXPECT_GE(quarterSecond, 3) << result;  // 250 ms: four in 1.1 s
  EXPECT_LE(quarterSecond, 4) << result;
  EXPECT_GE(slowCalls, 2) << result;  // each call outlasts the period
  EXPECT_LE(slowCalls, 5) << result;  // the last one may come as the Sleep ends
  EXPECT_EQ(nested, 0) << result;
  EXPECT_EQ(error, 0) << result;
}

TEST(Adlib, LeavesTheInterruptedScriptsErrorAndExtended) {
  // The loop calls no built-in, so only the Adlib function's own call could
  // change what the line before it left in @error and @extended.
  EXPECT_EQ(scriptOutput(R"(Global $calls = 0
Func tick()
  StringRegExp("abc", "(")
  $calls = $calls + 1
EndFunc
AdlibEnable("tick", 10)
StringRegExp("abcdef", "c")
While $calls = 0
WEnd
ConsoleWrite(@error & " " & @extended))"),
            "0 4");
}

TEST(Adlib, WaitsOutAMessageBoxThenKeepsItsPeriod) {
  // One line reads the counter, shows a box that times out after a second,
  // and reads the counter again: no script code may run while the box is up.
  const std::string result = scriptOutput(R"(Global $n = 0
Func tick()
  $n = $n + 1
EndFunc
AdlibEnable("tick", 100)
Sleep(400)
$box = $n & " " & MsgBox(0, "Box Adlib", "While the box is up", 1) & " " & $n
$start = $n
Sleep(1000)
AdlibDisable()
ConsoleWrite($box & " " & ($n - $start)))");
  int before = -1, box = 0, after = -1, resumed = -1;
  ASSERT_EQ(sscanf(result.c_str(), "%d %d %d %d", &before, &box, &after, &resumed), 4) << result;
  EXPECT_GE(before, 1) << result;
  EXPECT_EQ(box, -1) << result;  // the box timed out
  EXPECT_EQ(after, before) << result;
  // Ten periods in the second after the box; a loaded machine may lose some.
  EXPECT_GE(resumed, 6) << result;
  EXPECT_LE(resumed, 11) << result;
}

}  // namespace
}  // namespace wexlar

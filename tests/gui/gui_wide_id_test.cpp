// Controls of a window at slot 16 or later have IDs beyond 16 bits, more than
// a command message's identifier holds: their clicks and menu choices still
// reach the script with the whole ID, in both event modes.
#include <gtest/gtest.h>

#include <string>

#include "gui/script_window_fixture.h"
#include "support/script_harness.h"

namespace wexlar {
namespace {

using GuiWideIdTest = ScriptWindowTest;

// The script waits for each event in the mode chosen by $onEvent.
constexpr const char* kSeventeenthWindow = R"(
Opt("WinTitleMatchMode", 3)
Opt("GUIOnEventMode", $onEvent)
Global $seen = 0
For $i = 1 To 16
  GUICreate("Filler " & $i, 120, 60)
Next
GUICreate("Window Seventeen", 240, 120)
Global $file = GUICtrlCreateMenu("&File")
Global $open = GUICtrlCreateMenuItem("&Open", $file)
Global $go = GUICtrlCreateButton("Go", 10, 10, 80, 25)
GUICtrlSetOnEvent($open, "Seen")
GUICtrlSetOnEvent($go, "Seen")
GUISetState()
ConsoleWrite($open & " " & $go & @LF)
ControlClick("Window Seventeen", "", $go)
ConsoleWrite("click " & (NextEvent() = $go) & @LF)
WinMenuSelectItem("Window Seventeen", "", "&File", "&Open")
ConsoleWrite("menu " & (NextEvent() = $open) & @LF)

Func Seen()
  $seen = @GUI_CTRLID
EndFunc

; The next control event, waited for up to about ten seconds.
Func NextEvent()
  Local $m, $started = TimerInit()
  While TimerDiff($started) < 10000
    If $onEvent Then
      Sleep(10)
      $m = $seen
      $seen = 0
    Else
      $m = GUIGetMsg()
    EndIf
    If $m > 0 Then Return $m
  WEnd
  Return "none"
EndFunc
)";

TEST_F(GuiWideIdTest, ButtonAndMenuItemOfTheSeventeenthWindowReportTheirIds) {
  for (const char* onEvent : {"0", "1"}) {
    const ScriptResult r = runScript(std::string("Global $onEvent = ") + onEvent + kSeventeenthWindow);
    EXPECT_EQ(r.errorCount, 0) << r.output;
    EXPECT_EQ(r.output, "65588 65589\nclick 1\nmenu 1\n") << "OnEvent mode " << onEvent;
    gui::guiManager().destroyAll();
  }
}

}  // namespace
}  // namespace wexlar

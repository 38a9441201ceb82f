// Wine's own notepad and regedit as independent targets: waiting for them,
// their classes and texts, the save dialog on close, and ending them.
#include <gtest/gtest.h>

#include "support/script_harness.h"
#include "support/desktop_target.h"

namespace wexlar {
namespace {

using testing::DesktopProcess;

using testing::NotepadSettingsRemover;

// The script waits for the title, then polls up to 500 turns of 10 ms (about 5 s) until the status
// bar child exists, so the class list is read only once it is complete. The expected text begins
// "11": WinWait's 1 followed by WinExists' 1, then the class list and the moved window's position.
TEST(WinePrograms, NotepadWaitTextAndSaveDialog) {
  const NotepadSettingsRemover removeSettings;
  DesktopProcess notepad("notepad.exe");
  ASSERT_TRUE(notepad.running());
  EXPECT_EQ(scriptOutput(R"(Opt("WinWaitDelay", 0)
ConsoleWrite(WinWait("Untitled - Notepad", "", 10))
Opt("WinTitleMatchMode", 4)
; The title comes with the window; its children a moment later.
$n = 0
While StringInStr(WinGetClassList("classname=Notepad"), "msctls_statusbar32") = 0 And $n < 500
  Sleep(10)
  $n = $n + 1
WEnd
ConsoleWrite(WinExists("classname=Notepad") & "|" & WinGetClassList("last"))
WinMove("classname=Notepad", "", 40, 50, 500, 400)
$p = WinGetPos("classname=Notepad")
ConsoleWrite("|" & $p[0] & "," & $p[1] & "," & $p[2] & "," & $p[3]))"),
            "11|Edit\nmsctls_statusbar32\n|40,50,500,400");

  // The test finds the same window itself and fills its edit control through messages, so the
  // script sees text it never typed.
  HWND window = notepad.waitForWindow("Notepad");
  ASSERT_NE(window, nullptr);
  HWND edit = FindWindowExA(window, nullptr, "Edit", nullptr);
  ASSERT_NE(edit, nullptr);
  SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("typed by the test"));
  SendMessageA(edit, EM_SETMODIFY, TRUE, 0);  // unsaved: closing asks first
  // "1|1|1|1|11|1" means: a match by window text, the text found, the save dialog found under
  // exact title matching with "Cancel" among its texts, a #32770 window existing, both "&Yes" and
  // "&No" in its text, and the close wait ending after WinKill with the dialog still unanswered.
  EXPECT_EQ(scriptOutput(R"(ConsoleWrite(WinExists("Untitled - Notepad", "typed by") & "|")
ConsoleWrite(StringInStr(WinGetText("Untitled - Notepad"), "typed by the test") > 0)
WinClose("Untitled - Notepad")
Opt("WinTitleMatchMode", 3)
ConsoleWrite("|" & WinWait("Notepad", "Cancel", 10))
Opt("WinTitleMatchMode", 4)
ConsoleWrite("|" & WinExists("classname=#32770"))
ConsoleWrite("|" & (StringInStr(WinGetText("last"), "&Yes") > 0) & (StringInStr(WinGetText("last"), "&No") > 0))
WinKill("Untitled - Notepad")
ConsoleWrite("|" & WinWaitClose("Untitled - Notepad", "", 5)))"),
            "1|1|1|1|11|1");
  // The process has to be gone, not just its window.
  EXPECT_TRUE(notepad.waitForExit(std::chrono::seconds(5)));
}

TEST(WinePrograms, RegeditFoundByTitleAndClass) {
  DesktopProcess regedit("regedit.exe");
  ASSERT_TRUE(regedit.running());
  // The same poll as for Notepad waits for the tree view child. "last" reuses the window the
  // previous match found, so the expected "11Registry Editor|11" is WinWait's 1, WinExists' 1 and
  // the title, then the tree view test and WinWaitClose's 1.
  EXPECT_EQ(scriptOutput(R"(Opt("WinWaitDelay", 0)
ConsoleWrite(WinWait("Registry Editor", "", 10))
Opt("WinTitleMatchMode", 4)
$n = 0
While StringInStr(WinGetClassList("classname=RegEdit_RegEdit"), "SysTreeView32") = 0 And $n < 500
  Sleep(10)
  $n = $n + 1
WEnd
ConsoleWrite(WinExists("classname=RegEdit_RegEdit") & WinGetTitle("last"))
ConsoleWrite("|" & (StringInStr(WinGetClassList("last"), "SysTreeView32") > 0))
WinKill("Registry Editor")
ConsoleWrite(WinWaitClose("Registry Editor", "", 5)))"),
            "11Registry Editor|11");
  // Ending the process as well as its window is checked.
  EXPECT_TRUE(regedit.waitForExit(std::chrono::seconds(5)));
}

}  // namespace
}  // namespace wexlar

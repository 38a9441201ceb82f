// Control settings and queries of script windows, read back from the
// controls with Win32 calls: tips, limits, the window icon, GUIRecvMsg and
// GUIGetCursorInfo, and the focus a window gives back to its last control.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <string>

#include "gui/script_window_fixture.h"
#include "support/script_harness.h"

namespace wexlar {
namespace {

using GuiSettingsTest = ScriptWindowTest;

// The tooltip window a control's tip lives in. It is made with the control as
// its owner, which the system takes as the control's top-level window.
HWND tipWindowOf(HWND control) {
  // The tip's GW_OWNER is compared with the control's root window. Tips of controls in different
  // top-level windows are told apart, but all controls of one window share that owner.
  const HWND owner = GetAncestor(control, GA_ROOT);
  struct Search {
    HWND owner;
    HWND found;
  } search{owner, nullptr};
  // Only windows of the calling thread are enumerated, so a tooltip made on another thread is
  // never found. The search state reaches the capture-free lambda through the LPARAM.
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND h, LPARAM p) -> BOOL {
        auto* s = reinterpret_cast<Search*>(p);
        char name[64] = {};
        GetClassNameA(h, name, sizeof name);
        if (std::string(name) == TOOLTIPS_CLASSA && GetWindow(h, GW_OWNER) == s->owner) {
          s->found = h;
          // Returning FALSE ends the enumeration at the first match. With several tooltips owned
          // by one root window, the first one enumerated is the one returned.
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  // Stays nullptr when no tooltip of that owner exists.
  return search.found;
}

std::string tipText(HWND tip) {
  char text[256] = {};
  TTTOOLINFOA tool{};
  tool.cbSize = sizeof tool;
  // TTM_ENUMTOOLSA with index 0 fills in the first tool's identity. A zero answer means the
  // tooltip holds no tool, and that is reported as a text no tip here uses.
  if (!SendMessageA(tip, TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&tool))) return "<no tool>";
  tool.lpszText = text;
  // The buffer is attached after the enumeration and its size goes in wParam, so the copy stops
  // within the 256 bytes.
  SendMessageA(tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
  return text;
}

// The button is the first control of the first window and so gets ID 3. The script output is
// GUICtrlSetTip's return value, which is expected to equal that ID.
TEST_F(GuiSettingsTest, TipHoldsTheTextAndTakesANewOne) {
  const ScriptResult r = runScript(
      "GUICreate(\"Tips\", 200, 100)\n$b = GUICtrlCreateButton(\"Hover\", 10, 10, 80, 25)\n"
      "ConsoleWrite(GUICtrlSetTip($b, \"First tip\"))\n");
  ASSERT_EQ(r.errorCount, 0) << r.output;
  EXPECT_EQ(r.output, "3");
  HWND button = control(3);
  HWND tip = tipWindowOf(button);
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
  EXPECT_EQ(tipText(tip), "First tip");
  // Windows and controls persist between runScript calls, so ID 3 addresses the same button. A
  // second tip must reuse the same tooltip window and replace its tool, so the count stays at 1
  // rather than 2.
  ASSERT_EQ(runScript("GUICtrlSetTip(3, \"Second tip\")").errorCount, 0);
  EXPECT_EQ(tipWindowOf(button), tip);
  EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
  EXPECT_EQ(tipText(tip), "Second tip");
}

struct LimitCase {
  const char* name;
  const char* control;  // creates the control as $c
  const char* limit;    // the arguments after the ID
  UINT query;
  LPARAM expected;
};

class GuiLimitTest : public GuiSettingsTest, public ::testing::WithParamInterface<LimitCase> {};

// The input made first takes ID 3, so the control under test is always ID 4, and the updown case
// uses that input as its buddy. The output "1" means GUICtrlSetLimit answered with the control's
// own ID.
TEST_P(GuiLimitTest, ReachesTheControl) {
  const LimitCase& c = GetParam();
  const ScriptResult r = runScript(std::string("GUICreate(\"Limits\", 300, 200)\n$in = GUICtrlCreateInput(\"7\", 10, 10, 60, 20)\n$c = ") +
                                   c.control + "\nConsoleWrite(GUICtrlSetLimit($c, " + c.limit + ") = $c)\n");
  ASSERT_EQ(r.errorCount, 0) << r.output;
  EXPECT_EQ(r.output, "1");
  HWND h = control(4);
  ASSERT_NE(h, nullptr);
  // Every query is sent with wParam and lParam at 0, and the whole answer is compared.
  EXPECT_EQ(SendMessageA(h, c.query, 0, 0), c.expected);
}

// For the slider, "50, 10" gives maximum 50 and minimum 10. UDM_GETRANGE answers with the maximum
// in the low word and the minimum in the high word, so the updown's "9, 2" expects MAKELONG(9, 2).
const LimitCase kLimits[] = {
    {"input_text", "GUICtrlCreateInput(\"abc\", 10, 40, 100, 20)", "5", EM_GETLIMITTEXT, 5},
    {"edit_text", "GUICtrlCreateEdit(\"abc\", 10, 40, 100, 60)", "12", EM_GETLIMITTEXT, 12},
    {"list_extent", "GUICtrlCreateList(\"\", 10, 40, 100, 60)", "300", LB_GETHORIZONTALEXTENT, 300},
    {"slider_max", "GUICtrlCreateSlider(10, 40, 200, 30)", "50, 10", TBM_GETRANGEMAX, 50},
    {"slider_min", "GUICtrlCreateSlider(10, 40, 200, 30)", "50, 10", TBM_GETRANGEMIN, 10},
    {"updown_range", "GUICtrlCreateUpdown($in)", "9, 2", UDM_GETRANGE, MAKELONG(9, 2)},
};
INSTANTIATE_TEST_SUITE_P(Types, GuiLimitTest, ::testing::ValuesIn(kLimits), caseName);

TEST_F(GuiSettingsTest, WindowIconComesFromTheFile) {
  const char* media = std::getenv("WEXLAR_TEST_MEDIA");
  // A missing variable fails the test rather than skipping it.
  ASSERT_NE(media, nullptr) << "WEXLAR_TEST_MEDIA names no folder";
  ASSERT_EQ(runScript("GUICreate(\"Icon\", 200, 100)").errorCount, 0);
  HWND h = window(0);
  // The small icon is read before and after, so the check fails both when no icon is set and when
  // the old one stays.
  const LRESULT before = SendMessageA(h, WM_GETICON, ICON_SMALL, 0);
  const ScriptResult r = runScript(std::string("GUISetIcon(\"") + media + "\\icon.ico\")\n");
  ASSERT_EQ(r.errorCount, 0) << r.output;
  const LRESULT after = SendMessageA(h, WM_GETICON, ICON_SMALL, 0);
  EXPECT_NE(after, 0);
  EXPECT_NE(after, before);
}

TEST_F(GuiSettingsTest, RecvMsgReadsNumbersTextAndRectangles) {
  const ScriptResult r = runScript(
      "GUICreate(\"Receive\", 200, 100)\n$in = GUICtrlCreateInput(\"hello world\", 10, 10, 150, 20)\n"
      "GUISendMsg($in, 0xB1, 2, 7)\n"                     // EM_SETSEL
      "$sel = GUIRecvMsg($in, 0xB0, 0, 0)\n"              // EM_GETSEL
      "ConsoleWrite($sel[0] & \" \" & $sel[1] & \"|\")\n"
      "ConsoleWrite(GUIRecvMsg($in, 0xC4, 0, 1) & \"|\")\n"  // EM_GETLINE
      "$list = GUICtrlCreateList(\"\", 10, 40, 150, 60)\nGUICtrlSetData($list, \"a|b\")\n"
      "$r = GUIRecvMsg($list, 0x198, 1, 2)\n"           // LB_GETITEMRECT of the second item
      "ConsoleWrite(UBound($r) & \" \" & ($r[1] > 0) & \" \" & ($r[3] > $r[1]) & \" \" & ($r[2] > 100) & \"|\")\n"
      // A bad type, and a message that answers 0 (EM_GETRECT), both fail.
      "GUIRecvMsg($in, 0xB0, 0, 3)\nConsoleWrite(@error)\n"
      "GUIRecvMsg($in, 0xB2, 0, 2)\nConsoleWrite(@error)\n");
  ASSERT_EQ(r.errorCount, 0) << r.output;
  EXPECT_EQ(r.output, "2 7|hello world|4 1 1 1|11");
}

TEST_F(GuiSettingsTest, CursorInfoNamesTheControlUnderThePointer) {
  ASSERT_EQ(runScript("GUICreate(\"Pointer\", 300, 200, 100, 100)\n"
                      "GUICtrlCreateButton(\"Under\", 40, 50, 100, 40)\nGUISetState()\n")
                .errorCount,
            0);
  HWND h = window(0);
  HWND button = control(3);
  RECT place{};
  GetWindowRect(button, &place);
  ASSERT_TRUE(SetCursorPos(place.left + 10, place.top + 5));
  POINT client{place.left + 10, place.top + 5};
  // GUIGetCursorInfo reports client coordinates, so the expected position is the cursor's screen
  // point converted into the window's client area.
  ScreenToClient(h, &client);
  const ScriptResult r = runScript(
      "$i = GUIGetCursorInfo()\nConsoleWrite($i[0] & \" \" & $i[1] & \" \" & $i[4])\n");
  ASSERT_EQ(r.errorCount, 0) << r.output;
  EXPECT_EQ(r.output, std::to_string(client.x) + " " + std::to_string(client.y) + " 3");
  // The button was placed at (40, 50) in the client, so 10 and 5 pixels in give (50, 55). This
  // also checks that control positions are client-relative.
  EXPECT_EQ(client.x, 50);
  EXPECT_EQ(client.y, 55);
}

TEST_F(GuiSettingsTest, WindowGivesTheFocusBackToTheLastFocusedControl) {
  ASSERT_EQ(runScript("GUICreate(\"Focus\", 300, 120)\n"
                      "GUICtrlCreateInput(\"one\", 10, 10, 100, 20)\n"
                      "GUICtrlCreateInput(\"two\", 10, 40, 100, 20)\nGUISetState()\n")
                .errorCount,
            0);
  HWND h = window(0);
  // The order 4, 3, 4 moves the remembered control both ways. A window that always returned focus
  // to the first or to the last-created input would fail.
  for (int32_t id : {4, 3, 4}) {
    // The user's choice of field, then the window itself takes the focus.
    SetFocus(control(id));
    // This step is an ASSERT because the later check means nothing if the control never took the
    // focus.
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() == control(id); })) << id;
    SetFocus(h);
    EXPECT_TRUE(pumpUntil([&] { return GetFocus() == control(id); }))
        << id << " focus on " << GetFocus();
  }
}

}  // namespace
}  // namespace wexlar

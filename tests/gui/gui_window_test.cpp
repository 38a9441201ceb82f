// Script windows seen from outside: classes, styles, sizes and positions
// read with Win32 calls, colours read back as pixels, and the cost of
// building and polling a window.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "gui/gui_manager.h"
#include "gui/script_window_fixture.h"
#include "support/script_harness.h"

namespace wexlar {
namespace {

using gui::guiManager;

class GuiWindowTest : public ScriptWindowTest {
 protected:
  // Names longer than 63 characters are cut short, which is longer than any class compared here.
  static std::string className(HWND h) {
    char name[64] = {};
    GetClassNameA(h, name, sizeof name);
    return name;
  }
  // A client rectangle always starts at (0, 0), so its right and bottom are the width and height.
  static SIZE clientSize(HWND h) {
    RECT r{};
    GetClientRect(h, &r);
    return {r.right, r.bottom};
  }
  // MapWindowPoints from the screen (nullptr) into the parent's client area treats the RECT as two
  // POINTs. The result is in the same coordinates the script uses for x and y.
  static RECT placeInParent(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    MapWindowPoints(nullptr, GetParent(h), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
};

// A title alone gives a hidden window with a 400 × 400 client area.
TEST_F(GuiWindowTest, WindowDefaults) {
  const ScriptResult r = runScript("GUICreate(\"Defaults\")");
  ASSERT_EQ(r.errorCount, 0) << r.output;
  HWND h = window(0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(className(h), "Wexlar v3 GUI");
  // Bits are checked through a mask, so further style bits do not fail the test.
  const auto style = static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE));
  const DWORD bits[] = {WS_POPUP, WS_CAPTION, WS_SYSMENU, WS_MINIMIZEBOX, WS_CLIPSIBLINGS};
  for (DWORD bit : bits)
    EXPECT_EQ(style & bit, bit) << std::hex << bit;
  EXPECT_FALSE(IsWindowVisible(h));
  EXPECT_EQ(clientSize(h).cx, 400);
  EXPECT_EQ(clientSize(h).cy, 400);
  RECT desktop{}, outer{};
  GetWindowRect(GetDesktopWindow(), &desktop);
  GetWindowRect(h, &outer);
  // The expected left is half of the desktop width less 400, the client width, so only horizontal
  // centring is checked.
  EXPECT_EQ(outer.left, (desktop.right - 400) / 2);
}

// 0x00C40000 is WS_CAPTION | WS_THICKFRAME without WS_SYSMENU, which the window must still
// receive.
TEST_F(GuiWindowTest, SizeBoxBringsSystemMenuAndIdsCountPerWindow) {
  const ScriptResult r = runScript(
      "GUICreate(\"A\", 100, 80, 10, 10, 0x00C40000)\n"
      "ConsoleWrite(GUICtrlCreateLabel(\"x\", 1, 1) & \" \")\n"
      "GUICreate(\"B\", 100, 80)\n"
      "ConsoleWrite(GUICtrlCreateLabel(\"y\", 1, 1) & \" \" & GUICtrlSetData(-1, \"z\"))\n");
  // Each window numbers its controls from 3 within its own range, so the label of window 1 is 1 ×
  // 4099 + 3 = 4102. GUICtrlSetData(-1, ...) targets the control created last and answers 1.
  EXPECT_EQ(r.output, "3 4102 1");
  EXPECT_TRUE(GetWindowLongA(window(0), GWL_STYLE) & WS_SYSMENU);
  char text[8] = {};
  GetWindowTextA(control(4102), text, sizeof text);
  EXPECT_STREQ(text, "z");
}

struct ControlCase {
  const char* line;  // creates one control at 10, 20 in a fresh window
  const char* className;
  LONG style;        // bits that must be set
  LONG exStyle;
  int width, height; // window size
};

// Each case builds a fresh window and is torn down with destroyAll, so its single control always
// has ID 3.
TEST_F(GuiWindowTest, ControlClassesStylesAndSizes) {
  const ControlCase cases[] = {
      {"GUICtrlCreateInput(\"i\", 10, 20)", "Edit", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 200, 20},
      {"GUICtrlCreateEdit(\"e\", 10, 20)", "Edit", 3215556, WS_EX_CLIENTEDGE, 200, 150},
      {"GUICtrlCreateList(\"l\", 10, 20)", "ListBox", WS_TABSTOP | LBS_NOTIFY | LBS_SORT, WS_EX_CLIENTEDGE, 200, -1},
      {"GUICtrlCreateCombo(\"c\", 10, 20)", "ComboBox", WS_TABSTOP | CBS_DROPDOWN, 0, 200, -1},
      {"GUICtrlCreateGroup(\"g\", 10, 20)", "Button", BS_GROUPBOX | WS_GROUP, 0, 200, 150},
      {"GUICtrlCreateCheckbox(\"c\", 10, 20, 90, 30)", "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 0, 90, 30},
      {"GUICtrlCreateRadio(\"r\", 10, 20, 90, 30)", "Button", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 0, 90, 30},
      {"GUICtrlCreateButton(\"b\", 10, 20, 90, 30, 1)", "Button", BS_NOTIFY | WS_TABSTOP, 0, 90, 30},
      {"GUICtrlCreateDate(\"2004/11/09\", 10, 20)", "SysDateTimePick32", WS_TABSTOP | DTS_LONGDATEFORMAT, WS_EX_CLIENTEDGE, 200, 20},
      {"GUICtrlCreateProgress(10, 20, 120, 16)", "msctls_progress32", 0, 0, 120, 16},
      {"GUICtrlCreateSlider(10, 20, 120, 30)", "msctls_trackbar32", TBS_AUTOTICKS, 0, 120, 30},
      {"GUICtrlCreateTab(10, 20)", "SysTabControl32", WS_TABSTOP | WS_CLIPSIBLINGS, 0, 150, 150},
      {"GUICtrlCreateTreeView(10, 20)", "SysTreeView32", 65591, 0, 150, 150},
      {"GUICtrlCreateListView(\"a|b\", 10, 20)", "SysListView32",
       WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL, WS_EX_CLIENTEDGE, 150, 150},
      {"GUICtrlCreateLabel(\"l\", 10, 20, 50, 15)", "Static", SS_NOTIFY, 0, 50, 15},
  };
  for (const ControlCase& c : cases) {
    const ScriptResult r = runScript(std::string("GUICreate(\"C\", 300, 300)\n$id = ") + c.line +
                                     "\nConsoleWrite($id)");
    // An ASSERT inside the loop stops the whole test at the first failing case.
    ASSERT_EQ(r.output, "3") << c.line;
    HWND h = control(3);
    ASSERT_NE(h, nullptr) << c.line;
    EXPECT_STREQ(className(h).c_str(), c.className) << c.line;
    EXPECT_EQ(GetWindowLongA(h, GWL_STYLE) & c.style, c.style) << c.line;
    EXPECT_EQ(GetWindowLongA(h, GWL_EXSTYLE) & c.exStyle, c.exStyle) << c.line;
    const RECT at = placeInParent(h);
    EXPECT_EQ(at.left, 10) << c.line;
    EXPECT_EQ(at.top, 20) << c.line;
    EXPECT_EQ(at.right - at.left, c.width) << c.line;
    // A height of −1 skips the height check for the list and the combo box.
    if (c.height >= 0) EXPECT_EQ(at.bottom - at.top, c.height) << c.line;
    guiManager().destroyAll();
  }
}

// A label with no size takes its text extent plus 8 in each direction. The next control with no
// size takes the cursor's last width, so the first input matches the label. A label given width
// 300 makes the following input, ID 6, 300 wide.
TEST_F(GuiWindowTest, LabelsSizeToTheirTextAndTheCursorKeepsIt) {
  const ScriptResult r = runScript(
      "GUICreate(\"S\", 400, 300)\n"
      "GUICtrlCreateLabel(\"Some words\", 10, 10)\n"
      "GUICtrlCreateInput(\"\", 10, 40)\n"
      "GUICtrlCreateLabel(\"w\", 10, 70, 300)\n"
      "GUICtrlCreateInput(\"\", 10, 100)\n");
  ASSERT_EQ(r.errorCount, 0) << r.output;
  HWND label = control(3);
  SIZE extent{};
  {
    // The label's own font is selected before measuring, and the old object is restored before the
    // DC is released, so the extent matches the font the label was sized for.
    HDC dc = GetDC(label);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0)));
    GetTextExtentPoint32A(dc, "Some words", 10, &extent);
    SelectObject(dc, old);
    ReleaseDC(label, dc);
  }
  const RECT labelAt = placeInParent(label), inputAt = placeInParent(control(4));
  EXPECT_EQ(labelAt.right - labelAt.left, extent.cx + 8);
  EXPECT_EQ(labelAt.bottom - labelAt.top, extent.cy + 8);
  EXPECT_EQ(inputAt.right - inputAt.left, extent.cx + 8);
  const RECT wideInput = placeInParent(control(6));
  EXPECT_EQ(wideInput.right - wideInput.left, 300);
}

// GUICoordMode 2 is cell mode. An x of 0 starts just past the previous cell, 10 + 100 = 110 and
// then 210, and a y of −1 keeps the row at 10.
TEST_F(GuiWindowTest, CellModePlacesAlongTheRow) {
  const ScriptResult r = runScript(
      "Opt(\"GUICoordMode\", 2)\nGUICreate(\"Cells\", 500, 100)\n"
      "GUISetCoord(10, 10, 100, 20)\n"
      "GUICtrlCreateInput(\"\", 0, -1)\nGUICtrlCreateInput(\"\", 0, -1)\n");
  ASSERT_EQ(r.errorCount, 0) << r.output;
  EXPECT_EQ(placeInParent(control(3)).left, 110);
  EXPECT_EQ(placeInParent(control(4)).left, 210);
  EXPECT_EQ(placeInParent(control(4)).top, 10);
}

TEST_F(GuiWindowTest, RadioGroupsAndCheckStates) {
  const ScriptResult r = runScript(
      "GUICreate(\"R\", 300, 200)\n"
      "$a = GUICtrlCreateRadio(\"a\", 10, 10, 80, 20)\n"
      "$b = GUICtrlCreateRadio(\"b\", 10, 30, 80, 20)\n"
      "$c = GUICtrlCreateRadio(\"c\", 10, 50, 80, 20)\n"
      "GUICtrlSetState($a, 1)\nGUICtrlSetState($c, 1)\n"
      "ConsoleWrite(GUIRead($a) & GUIRead($b) & GUIRead($c) & \" \")\n"
      "GUICtrlSetState($b, 4)\n"
      "ConsoleWrite(GUIRead($a) & GUIRead($b) & GUIRead($c))\n");
  // Checking $c after $a leaves only $c reading 1, so the three radios form one group. After
  // GUICtrlSetState($b, 4) all three read 4.
  EXPECT_EQ(r.output, "441 444");
  // Only the first radio of the run is a tab stop and starts the group.
  EXPECT_TRUE(GetWindowLongA(control(3), GWL_STYLE) & WS_TABSTOP);
  EXPECT_FALSE(GetWindowLongA(control(4), GWL_STYLE) & (WS_TABSTOP | WS_GROUP));
}

TEST_F(GuiWindowTest, TabPagesShowTheirOwnControls) {
  const ScriptResult r = runScript(
      "GUICreate(\"Tabs\", 300, 200)\n"
      "$tab = GUICtrlCreateTab(5, 5, 290, 190)\n"
      "GUICtrlCreateTabItem(\"One\")\n$one = GUICtrlCreateButton(\"1\", 20, 40, 50, 20)\n"
      "GUICtrlCreateTabItem(\"Two\")\n$two = GUICtrlCreateButton(\"2\", 20, 40, 50, 20)\n"
      "GUICtrlCreateTabItem(\"\")\n"
      "ConsoleWrite($one & $two & GUIRead($tab))\n");
  // The IDs are tab 3, page One 4, its button 5, page Two 6 and its button 7. GUIRead($tab) gives
  // 0, with the first page selected.
  EXPECT_EQ(r.output, "570");
  // The window was never shown, so IsWindowVisible can be false even for a shown control. The
  // WS_VISIBLE bit is therefore checked directly.
  EXPECT_TRUE(IsWindowVisible(control(5)) || !IsWindowVisible(window(0)));
  EXPECT_TRUE(GetWindowLongA(control(5), GWL_STYLE) & WS_VISIBLE);
  EXPECT_FALSE(GetWindowLongA(control(7), GWL_STYLE) & WS_VISIBLE);
  EXPECT_EQ(SendMessageA(control(3), TCM_GETITEMCOUNT, 0, 0), 2);
  // Deleting page one deletes its button and makes page two the first.
  const ScriptResult deleted = runScript("ConsoleWrite(GUICtrlDelete(4) & GUICtrlGetState(5))");
  // GUICtrlDelete answers 1, and GUICtrlGetState of the button on the deleted page answers −1.
  EXPECT_EQ(deleted.output, "1-1");
  EXPECT_EQ(SendMessageA(control(3), TCM_GETITEMCOUNT, 0, 0), 1);
  // Page two is now the first page, so its button must become visible.
  EXPECT_TRUE(GetWindowLongA(control(7), GWL_STYLE) & WS_VISIBLE);
}

TEST_F(GuiWindowTest, ControlsOnNoPageStayShownAroundATab) {
  const ScriptResult r = runScript(
      "GUICreate(\"Tab among others\", 300, 200)\n"
      "$before = GUICtrlCreateButton(\"Before\", 5, 5, 60, 20)\n"
      "$tab = GUICtrlCreateTab(80, 5, 200, 150)\n"
      "GUICtrlCreateTabItem(\"One\")\n$label = GUICtrlCreateLabel(\"On page\", 90, 40)\n"
      "GUICtrlCreateTabItem(\"\")\n"
      "$after = GUICtrlCreateButton(\"After\", 5, 170, 60, 20)\n"
      "ConsoleWrite($before & \" \" & $tab & \" \" & $label & \" \" & $after)\n");
  ASSERT_EQ(r.errorCount, 0) << r.output;
  int ids[4] = {};
  // The IDs are read from the output rather than fixed, so the check holds however the tab numbers
  // its pages and controls.
  ASSERT_EQ(std::sscanf(r.output.c_str(), "%d %d %d %d", &ids[0], &ids[1], &ids[2], &ids[3]), 4)
      << r.output;
  for (int id : ids)
    EXPECT_TRUE(GetWindowLongA(control(id), GWL_STYLE) & WS_VISIBLE) << id;
}

TEST_F(GuiWindowTest, ColoursReachThePixels) {
  const ScriptResult r = runScript(
      "GUICreate(\"Colours\", 200, 100, 50, 50)\n"
      "GUISetBkColor(0xFF0000)\n"
      "GUICtrlCreateLabel(\"\", 100, 10, 80, 80)\nGUICtrlSetBkColor(-1, 0x00FF00)\n"
      "GUISetState()\n");
  ASSERT_EQ(r.errorCount, 0) << r.output;
  HWND h = window(0);
  HWND label = control(3);
  // UpdateWindow paints any pending region before the pixel is read. pumpUntil retries the read
  // while painting is still outstanding.
  const auto pixelOf = [](HWND w, int x, int y) {
    UpdateWindow(w);
    HDC dc = GetDC(w);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(w, dc);
    return c;
  };
  // Point (20, 50) lies left of the label, which starts at x 100, so it shows the window's
  // background. Point (40, 40) is read in the label's own client area. GUISetBkColor takes
  // 0xRRGGBB, so 0xFF0000 must appear as RGB(255, 0, 0).
  EXPECT_TRUE(pumpUntil([&] { return pixelOf(h, 20, 50) == RGB(255, 0, 0); }))
      << std::hex << pixelOf(h, 20, 50);
  EXPECT_TRUE(pumpUntil([&] { return pixelOf(label, 40, 40) == RGB(0, 255, 0); }))
      << std::hex << pixelOf(label, 40, 40);
}

// 0x00CF0000 is WS_OVERLAPPEDWINDOW, which gives the window a sizing frame. The flags fix the
// left, right and top edges and the height, so only the width follows the window.
TEST_F(GuiWindowTest, ResizingMovesDockedControls) {
  const ScriptResult r = runScript(
      "GUICreate(\"Dock\", 200, 100, 10, 10, 0x00CF0000)\n"
      "GUICtrlCreateInput(\"\", 10, 10, 100, 20)\nGUICtrlSetResizing(-1, 2 + 4 + 32 + 512)\n"
      "GUISetState()\n");
  ASSERT_EQ(r.errorCount, 0) << r.output;
  HWND h = window(0);
  RECT outer{};
  GetWindowRect(h, &outer);
  // Each resize starts from the original outer size; it is not added to the previous one.
  const auto resizeBy = [&](int d) {
    SetWindowPos(h, nullptr, 0, 0, outer.right - outer.left + d, outer.bottom - outer.top + d,
                 SWP_NOMOVE | SWP_NOZORDER);
  };
  resizeBy(4);
  EXPECT_EQ(placeInParent(control(3)).right - placeInParent(control(3)).left, 100);
  // Growing by 100 makes the client 300 wide. The right gap of 200 − 110 = 90 is kept, so the
  // width becomes 300 − 10 − 90 = 200.
  resizeBy(100);
  EXPECT_EQ(placeInParent(control(3)).right - placeInParent(control(3)).left, 200);
  EXPECT_EQ(placeInParent(control(3)).top, 10);
}

// The platform's own cost of 1000 bare child buttons: the floor that script
// control creation is measured against (under Wine, on a loaded machine, the
// floor alone can take more than a second).
long long rawCreationMs() {
  // The parent is never shown, and only the loop is timed, not making or destroying the parent.
  // Destroying the parent also destroys the 1000 buttons.
  HWND parent = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr,
                                nullptr, nullptr);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 1000; ++i) {
    // The buttons sit on a 40-column grid of 20-pixel cells and take IDs 3 to 1002, as the
    // script's buttons do. Each one gets the stock GUI font.
    HWND button = CreateWindowExA(0, "button", "b", WS_CHILD | WS_VISIBLE, (i % 40) * 20,
                                  (i / 40) * 20, 20, 20, parent,
                                  reinterpret_cast<HMENU>(static_cast<intptr_t>(i + 3)), nullptr,
                                  nullptr);
    SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  }
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start).count();
  DestroyWindow(parent);
  return ms;
}

TEST_F(GuiWindowTest, ThousandControlsCostLittleMoreThanThePlatform) {
  // The floor is measured in the same run, and so under the same machine load.
  const long long floorMs = rawCreationMs();
  const auto start = std::chrono::steady_clock::now();
  const ScriptResult r = runScript(
      "GUICreate(\"Many\", 800, 600)\n"
      "For $i = 0 To 999\n"
      "  GUICtrlCreateButton(\"b\" & $i, Mod($i, 40) * 20, Int($i / 40) * 20, 20, 20)\n"
      "Next\nConsoleWrite(GUICtrlCreateLabel(\"last\", 0, 580, 50, 15))");
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start).count();
  // The 1000 buttons take IDs 3 to 1002, so the closing label gets 1003.
  EXPECT_EQ(r.output, "1003");
  std::printf("1000 script controls in %lld ms; 1000 bare buttons in %lld ms\n",
              static_cast<long long>(ms), floorMs);
  // The script time also covers running the script and making its window. The bound allows three
  // times the floor plus 300 ms.
  EXPECT_LT(ms, 3 * floorMs + 300);
}

TEST_F(GuiWindowTest, IdlePollingCostsLittleProcessorTime) {
  // GetProcessTimes counts in 100 ns units, so dividing the summed kernel and user time by 10000
  // gives milliseconds for the whole process.
  const auto cpuMs = [] {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto ticks = [](FILETIME t) {
      return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return (ticks(kernel) + ticks(user)) / 10000;
  };
  const uint64_t cpuBefore = cpuMs();
  const auto start = std::chrono::steady_clock::now();
  // 100 polls of 10 ms, then 100 ms each: about 5 s.
  const ScriptResult r = runScript(
      "GUICreate(\"Idle\", 200, 100)\nGUISetState()\n"
      "$n = 0\nFor $i = 1 To 140\n  If GUIGetMsg() = 0 Then $n = $n + 1\nNext\n"
      "ConsoleWrite($n > 100)");
  const auto wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - start).count();
  const uint64_t cpu = cpuMs() - cpuBefore;
  // The script prints 1 only if more than 100 of its 140 polls found no event.
  EXPECT_EQ(r.output, "1");
  std::printf("GUIGetMsg loop: %llu ms CPU in %lld ms\n", static_cast<unsigned long long>(cpu),
              static_cast<long long>(wallMs));
  // At least 2 s must pass, so GUIGetMsg has to wait rather than return at once.
  EXPECT_GE(wallMs, 2000);
  // This checks that CPU time over wall time stays below 5 / 100, using integers and no division.
  EXPECT_LT(cpu * 100, static_cast<uint64_t>(wallMs) * 5);  // below 5 %
}

}  // namespace
}  // namespace wexlar

// Menus, focus and the caret on a window of the test's own thread: Wine does
// not let one program read another's menus, and the focus and caret of the
// interpreter's thread are the test's to set.
#include <gtest/gtest.h>

#include "support/script_harness.h"
#include "win/window_search.h"

namespace wexlar {
namespace {

// The last menu command the window received.
UINT lastCommand = 0;

LRESULT CALLBACK recordCommands(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    lastCommand = LOWORD(wParam);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// A window of this thread with a two-level menu and two edits.
class OwnWindow {
 public:
  OwnWindow() {
    WNDCLASSA cls{};
    cls.lpfnWndProc = recordCommands;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.lpszClassName = "WexlarTestOwnWindow";
    RegisterClassA(&cls);
    HMENU recent = CreatePopupMenu();
    AppendMenuA(recent, MF_STRING, 302, "&First");
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 301, "&Open");
    AppendMenuA(file, MF_STRING, 304, "Op&tions");
    AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "&Recent");
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenuA(bar, MF_STRING, 303, "&Help");
    window = CreateWindowExA(0, cls.lpszClassName, "Own Menu Window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                             200, nullptr, bar, cls.hInstance, nullptr);
    for (int i = 0; i < 2; ++i)
      edits[i] = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 10, 10 + 30 * i, 200, 24, window, nullptr,
                                 cls.hInstance, nullptr);
  }
  ~OwnWindow() { DestroyWindow(window); }
  OwnWindow(const OwnWindow&) = delete;
  OwnWindow& operator=(const OwnWindow&) = delete;

  HWND window = nullptr;
  HWND edits[2] = {};
};

TEST(OwnWindow, MenuItemsSelectedByPrefixWithMarkers) {
  OwnWindow own;
  ASSERT_NE(own.window, nullptr);
  const struct {
    const char* items;
    const char* result;
    UINT command;  // 0: none posted
  } cases[] = {
      {R"("&File", "&Open")", "1", 301},
      {R"("&File", "&Recent", "&First")", "1", 302},
      {R"("&Help")", "1", 303},
      // A prefix names the first item it begins ("Op" is not the start of
      // "&Open"), and the "&" markers are part of the text.
      {R"("&File", "Op")", "1", 304},
      {R"("&File", "&Op")", "1", 301},
      {R"("File", "&Open")", "0", 0},
      // The last item must be a command, not a submenu, and levels must exist.
      {R"("&File", "&Recent")", "0", 0},
      {R"("&Help", "&More")", "0", 0},
  };
  for (const auto& c : cases) {
    lastCommand = 0;
    const ScriptResult r =
        runScript(std::string("ConsoleWrite(WinMenuSelectItem(\"Own Menu Window\", \"\", ") + c.items + "))\nSleep(30)");
    EXPECT_EQ(r.output, c.result) << c.items;
    EXPECT_EQ(lastCommand, c.command) << c.items;
  }
  EXPECT_EQ(runScript("ConsoleWrite(WinMenuSelectItem(\"No Such Window Anywhere\", \"\", \"&File\"))").output, "0");
}

TEST(OwnWindow, FocusedControlNameCountsItsClass) {
  OwnWindow own;
  SetFocus(own.edits[1]);
  std::string name;
  ASSERT_TRUE(focusedControlName(own.window, name));
  EXPECT_EQ(name, "Edit2");
  SetFocus(own.window);
  EXPECT_FALSE(focusedControlName(own.window, name));
}

TEST(OwnWindow, CaretPositionInEachCoordMode) {
  OwnWindow own;
  SetForegroundWindow(own.window);
  ASSERT_EQ(GetForegroundWindow(), own.window);
  ASSERT_TRUE(CreateCaret(own.window, nullptr, 2, 10));
  SetCaretPos(15, 25);
  POINT screen{15, 25};
  ClientToScreen(own.window, &screen);
  RECT frame{};
  GetWindowRect(own.window, &frame);
  POINT client{0, 0};
  ClientToScreen(own.window, &client);
  const struct {
    int mode;
    POINT expected;
  } cases[] = {
      {1, screen},
      {0, {screen.x - frame.left, screen.y - frame.top}},
      {2, {15, 25}},
  };
  for (const auto& c : cases) {
    const ScriptResult r = runScript("Opt(\"CaretCoordMode\", " + std::to_string(c.mode) +
                                     ")\n$p = WinGetCaretPos()\nConsoleWrite($p[0] & \",\" & $p[1])");
    EXPECT_EQ(r.output, std::to_string(c.expected.x) + "," + std::to_string(c.expected.y)) << c.mode;
  }
  DestroyCaret();
  EXPECT_EQ(runScript("WinGetCaretPos()\nConsoleWrite(@error)").output, "1");
}

}  // namespace
}  // namespace wexlar

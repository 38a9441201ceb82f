// Files dropped on a script window that accepts them: an input field whose
// state accepts drops takes the first file's path as its text, selected; a
// drop anywhere else changes nothing. No event is queued for a drop.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>
#include <string>

#include "gui/script_window_fixture.h"
#include "support/script_harness.h"

namespace wexlar {
namespace {

using GuiDropTest = ScriptWindowTest;

// Drops `files` (two, as the shell does for a multiple drop) at `point` of
// the window's client area, the way the shell hands them over: one memory
// block the receiver frees with DragFinish.
void dropFiles(HWND window, POINT point, const std::string& first, const std::string& second) {
  const size_t size = sizeof(DROPFILES) + first.size() + 1 + second.size() + 1 + 1;
  HGLOBAL block = GlobalAlloc(GHND, size);
  ASSERT_NE(block, nullptr);
  auto* drop = static_cast<DROPFILES*>(GlobalLock(block));
  drop->pFiles = sizeof(DROPFILES);
  drop->pt = point;
  char* names = reinterpret_cast<char*>(drop) + sizeof(DROPFILES);
  std::memcpy(names, first.c_str(), first.size() + 1);
  std::memcpy(names + first.size() + 1, second.c_str(), second.size() + 1);
  GlobalUnlock(block);
  SendMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0);
}

std::string textOf(HWND control) {
  char text[300] = {};
  GetWindowTextA(control, text, sizeof text);
  return text;
}

TEST_F(GuiDropTest, AnAcceptingInputTakesTheFirstFile) {
  const ScriptResult r = runScript(
      "GUICreate(\"Drop\", 300, 200, -1, -1, -1, 0x10)\n"  // WS_EX_ACCEPTFILES
      "$accepting = GUICtrlCreateInput(\"before\", 10, 10, 200, 20)\n"
      "GUICtrlSetState($accepting, 8)\n"
      "$plain = GUICtrlCreateInput(\"untouched\", 10, 60, 200, 20)\n"
      "GUISetState()\n"
      "ConsoleWrite($accepting & \" \" & $plain)\n");
  ASSERT_EQ(r.errorCount, 0) << r.output;
  int accepting = 0, plain = 0;
  ASSERT_EQ(sscanf(r.output.c_str(), "%d %d", &accepting, &plain), 2) << r.output;
  const HWND w = window(0);
  ASSERT_NE(w, nullptr);

  dropFiles(w, POINT{20, 15}, "C:\\dropped\\first.txt", "C:\\dropped\\second.txt");
  EXPECT_EQ(textOf(control(accepting)), "C:\\dropped\\first.txt");
  const LRESULT selection = SendMessageA(control(accepting), EM_GETSEL, 0, 0);
  EXPECT_EQ(LOWORD(selection), 0);
  EXPECT_EQ(HIWORD(selection), std::strlen("C:\\dropped\\first.txt"));

  dropFiles(w, POINT{20, 65}, "C:\\dropped\\other.txt", "C:\\dropped\\more.txt");
  EXPECT_EQ(textOf(control(plain)), "untouched");
  dropFiles(w, POINT{250, 150}, "C:\\dropped\\empty.txt", "C:\\dropped\\area.txt");
  EXPECT_EQ(textOf(control(accepting)), "C:\\dropped\\first.txt");

  // No event waits for the drops.
  const ScriptResult events = runScript(
      "$m = 0\nFor $i = 1 To 20\n  $m = GUIGetMsg()\n  If $m > 0 Then ExitLoop\nNext\nConsoleWrite($m)");
  EXPECT_EQ(events.output, "0");
}

}  // namespace
}  // namespace wexlar

#pragma once
// What the tests of script windows share: the window class registered, every
// window destroyed after each test, the windows and controls found by index
// and ID, and a message pump that waits on a condition.
#include <gtest/gtest.h>

#include <windows.h>

#include "gui/gui_manager.h"

namespace wexlar {

class ScriptWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gui::guiManager().registerClass(GetModuleHandleA(nullptr), nullptr, nullptr);
  }
  void TearDown() override { gui::guiManager().destroyAll(); }

  static HWND window(int index) {
    const gui::GuiWindow* w = gui::guiManager().window(index);
    return w ? w->handle : nullptr;
  }
  static HWND control(int32_t id) {
    const gui::ResolvedControl found = gui::guiManager().resolveControlId(id);
    return found ? found.control->handle : nullptr;
  }
  // Pumps messages until `holds` or about ten seconds have passed.
  template <class Condition>
  static bool pumpUntil(Condition holds) {
    for (int i = 0; i < 1000; ++i) {
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      if (holds()) return true;
      Sleep(10);
    }
    return false;
  }
  // The colour shown at (x, y) of `w`, once its pending painting is done.
  static COLORREF shownPixel(HWND w, int x, int y) {
    UpdateWindow(w);
    HDC dc = GetDC(w);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(w, dc);
    return c;
  }
};

}  // namespace wexlar

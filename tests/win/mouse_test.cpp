// The mouse built-ins on the real desktop: the pointer is where it was sent
// when the script reads it back, and clicks, drags and wheel turns arrive
// where they were aimed (a window of the test's thread records them).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/script_harness.h"

namespace wexlar {
namespace {

struct MouseRecord {
  UINT message;
  POINT screen;
  int wheel;
};
std::vector<MouseRecord> records;

LRESULT CALLBACK recordMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN: {
      POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      ClientToScreen(window, &at);
      records.push_back({message, at, 0});
      return 0;
    }
    case WM_MOUSEWHEEL:
      records.push_back({message, {}, GET_WHEEL_DELTA_WPARAM(wParam)});
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// A topmost borderless window of this thread covering (200, 200)–(600, 600).
class ClickTarget {
 public:
  ClickTarget() {
    WNDCLASSA cls{};
    cls.lpfnWndProc = recordMouse;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    cls.lpszClassName = "WexlarTestClickTarget";
    RegisterClassA(&cls);
    window = CreateWindowExA(WS_EX_TOPMOST, cls.lpszClassName, "Click Target", WS_POPUP | WS_VISIBLE, 200, 200, 400,
                             400, nullptr, nullptr, cls.hInstance, nullptr);
    SetForegroundWindow(window);
    records.clear();
  }
  ~ClickTarget() {
    DestroyWindow(window);
    records.clear();
  }
  ClickTarget(const ClickTarget&) = delete;
  ClickTarget& operator=(const ClickTarget&) = delete;
  HWND window = nullptr;
};

std::string pointText(POINT p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

TEST(Mouse, ThePositionReadBackIsTheOneJustSetAtEverySpeed) {
  const struct {
    const char* move;
    const char* expected;
  } cases[] = {
      {"MouseMove(310, 320, 0)", "310,320"}, {"MouseMove(900, 100, 0)", "900,100"},
      {"MouseMove(5, 1000, 1)", "5,1000"},   {"MouseMove(640, 512)", "640,512"},
      {"MouseMove(20, 30, 101)", "20,30"},   {"MouseMove(1279, 1023, -5)", "1279,1023"},
      {"MouseMove(321, 322, 0)", "321,322"},
  };
  for (const auto& c : cases) {
    const ScriptResult result =
        runScript(std::string(c.move) + "\n$p = MouseGetPos()\nConsoleWrite($p[0] & ',' & $p[1])");
    EXPECT_EQ(result.output, c.expected) << c.move;
  }
}

TEST(Mouse, ClicksArriveWhereTheyWereAimedEvenAtSpeedZero) {
  ClickTarget target;
  ASSERT_NE(target.window, nullptr);
  runScript("MouseMove(250, 250, 0)\nMouseClick('left', 350, 360, 1, 0)\nMouseClick('right', 420, 430, 2, 0)\n"
            "MouseClick('primary', 300, 500, 1, 0)\nSleep(300)");
  std::vector<std::string> seen;
  for (const MouseRecord& r : records) {
    if (r.message == WM_LBUTTONDOWN) seen.push_back("L " + pointText(r.screen));
    if (r.message == WM_RBUTTONDOWN) seen.push_back("R " + pointText(r.screen));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"L 350,360", "R 420,430", "R 420,430", "L 300,500"}));
}

TEST(Mouse, NoClickForZeroClicksOrAnUnknownButton) {
  ClickTarget target;
  const ScriptResult result = runScript(
      "MouseMove(260, 260, 0)\nConsoleWrite(MouseClick('left', 400, 400, 0, 0))\n$p = MouseGetPos()\n"
      "ConsoleWrite(' ' & $p[0] & ',' & $p[1])\nConsoleWrite(' ' & MouseClick('thumb'))\n"
      "ConsoleWrite(' ' & MouseDown('nope') & MouseUp('nope'))\nSleep(200)");
  EXPECT_EQ(result.output, "1 260,260 0 00");
  EXPECT_TRUE(records.empty());
}

TEST(Mouse, ButtonAndXWithoutYIsAScriptError) {
  EXPECT_EQ(runScript("MouseClick('left', 10)").lastError, 112);
}

TEST(Mouse, DragPressesAtTheStartAndReleasesAtTheEnd) {
  ClickTarget target;
  runScript("Opt('MouseClickDragDelay', 50)\nMouseClickDrag('left', 320, 330, 480, 410, 0)\nSleep(200)");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(pointText(records[0].screen), "320,330");
  EXPECT_EQ(records[1].message, static_cast<UINT>(WM_LBUTTONUP));
  EXPECT_EQ(pointText(records[1].screen), "480,410");
}

TEST(Mouse, WheelTurnsNotchByNotch) {
  ClickTarget target;
  const ScriptResult result = runScript(
      "MouseMove(400, 400, 0)\nConsoleWrite(MouseWheel('down', 3) & MouseWheel('sideways') & MouseWheel('UP', 0))\n"
      "Sleep(300)");
  EXPECT_EQ(result.output, "101");
  std::vector<int> deltas;
  for (const MouseRecord& r : records)
    if (r.message == WM_MOUSEWHEEL) deltas.push_back(r.wheel);
  EXPECT_EQ(deltas, (std::vector<int>{-120, -120, -120}));
}

TEST(Mouse, CursorOverOurWindowIsTheArrow) {
  ClickTarget target;
  const ScriptResult result = runScript("MouseMove(400, 400, 0)\nSleep(100)\nConsoleWrite(MouseGetCursor())");
  EXPECT_EQ(result.output, "2");
}

}  // namespace
}  // namespace wexlar

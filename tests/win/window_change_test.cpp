// The window changers and readers on the target program, each effect checked
// from the target's side with the window system's own answers.
#include <gtest/gtest.h>

#include <functional>

#include "support/script_harness.h"
#include "support/desktop_target.h"

namespace wexlar {
namespace {

using testing::TargetProgram;

// Prepends the WinWaitDelay option set to 50 so every script in this file runs with that setting;
// a script error fails the expectation and prints the output, but the output is still returned to
// the caller.
std::string output(const std::string& script) {
  const ScriptResult r = runScript("Opt(\"WinWaitDelay\", 50)\n" + script);
  EXPECT_EQ(r.errorCount, 0) << r.output;
  return r.output;
}

// Each test gets its own target program titled "Target Change", so changes such as renaming or
// closing never reach another test. SetUp stops the test when no window appeared.
class WindowChange : public ::testing::Test {
 protected:
  void SetUp() override {
    window = target.waitForWindow();
    ASSERT_NE(window, nullptr) << "the target program did not start";
  }
  // Declared before window and built with the fixture, so the program is already starting when
  // SetUp waits for its window.
  TargetProgram target{"Target Change"};
  HWND window = nullptr;
};

// The rectangle is value-initialized, so if GetWindowRect fails the caller sees all zeros rather
// than garbage.
RECT rectOf(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

// WinGetState's flags as the window system tells them.
int stateFlags(HWND window) {
  // Builds the expected WinGetState value from the window system: 1 for existing, then 2 visible,
  // 4 enabled, 8 foreground, 16 minimized and 32 maximized. For example, a shown, enabled,
  // foreground window that is neither minimized nor maximized gives 1|2|4|8 = 15.
  return 1 | (IsWindowVisible(window) ? 2 : 0) | (IsWindowEnabled(window) ? 4 : 0) |
         (GetForegroundWindow() == window ? 8 : 0) | (IsIconic(window) ? 16 : 0) | (IsZoomed(window) ? 32 : 0);
}

TEST_F(WindowChange, MoveKeepsOmittedSize) {
  const RECT before = rectOf(window);
  const int width = before.right - before.left, height = before.bottom - before.top;
  // Omitted width or height keeps the current one. The cases run in order on the same window, and
  // the second case can reuse the height measured before the loop because the first case kept it.
  // The third sets 350 by 250 at 20,30, giving right 370 and bottom 280.
  const struct {
    const char* call;
    RECT expected;
  } cases[] = {
      {"WinMove(\"Target Change\", \"\", 50, 60)", {50, 60, 50 + width, 60 + height}},
      {"WinMove(\"Target Change\", \"\", 70, 80, 300)", {70, 80, 370, 80 + height}},
      {"WinMove(\"Target Change\", \"\", 20, 30, 350, 250)", {20, 30, 370, 280}},
  };
  for (const auto& c : cases) {
    output(c.call);
    const RECT r = rectOf(window);
    EXPECT_EQ(r.left, c.expected.left) << c.call;
    EXPECT_EQ(r.top, c.expected.top) << c.call;
    EXPECT_EQ(r.right, c.expected.right) << c.call;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.call;
  }
  // GetClientRect has left and top at 0, so its right and bottom are the client width and height
  // that WinGetClientSize must print. WinGetPos prints left, top, width and height.
  RECT client{};
  GetClientRect(window, &client);
  const RECT r = rectOf(window);
  EXPECT_EQ(output("$p = WinGetPos(\"Target Change\")\n$c = WinGetClientSize(\"Target Change\")\n"
                   "ConsoleWrite($p[0] & \",\" & $p[1] & \",\" & $p[2] & \",\" & $p[3] & \"|\" & $c[0] & \",\" & $c[1])"),
            std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right - r.left) + "," +
                std::to_string(r.bottom - r.top) + "|" + std::to_string(client.right) + "," +
                std::to_string(client.bottom));
}

TEST_F(WindowChange, SetStateAndGetState) {
  // The cases run in order, and each one starts from the state the previous one left. 0, 3, 5, 6
  // and 9 are the SW_ show commands (hide, maximize, show, minimize, restore). 65 disables and 64
  // enables, as the checks show.
  const struct {
    int flag;
    std::function<bool(HWND)> holds;
  } cases[] = {
      {6, [](HWND w) { return IsIconic(w) != 0; }},
      {9, [](HWND w) { return !IsIconic(w) && IsWindowVisible(w); }},
      {3, [](HWND w) { return IsZoomed(w) != 0; }},
      {9, [](HWND w) { return !IsZoomed(w); }},
      {0, [](HWND w) { return !IsWindowVisible(w); }},
      {5, [](HWND w) { return IsWindowVisible(w) != 0; }},
      // Disabling leaves the window shown.
      {65, [](HWND w) { return !IsWindowEnabled(w) && IsWindowVisible(w); }},
      {64, [](HWND w) { return IsWindowEnabled(w) != 0; }},
  };
  for (const auto& c : cases) {
    const std::string state =
        output("WinSetState(\"Target Change\", \"\", " + std::to_string(c.flag) + ")\nConsoleWrite(WinGetState(\"Target Change\"))");
    // The window system's state must match the flag, and WinGetState must agree with stateFlags
    // read after the script has returned.
    EXPECT_TRUE(c.holds(window)) << "flag " << c.flag;
    EXPECT_EQ(state, std::to_string(stateFlags(window))) << "flag " << c.flag;
  }
  // Hiding through WinShow must clear the visible bit 2.
  EXPECT_EQ(output("WinShow(\"Target Change\", \"\", 0)\nConsoleWrite(BitAND(WinGetState(\"Target Change\"), 2))"), "0");
  // A missing window makes WinGetState print 0 and set @error to 1, which concatenate to "01".
  EXPECT_EQ(output("ConsoleWrite(WinGetState(\"No Such Window Anywhere\") & @error)"), "01");
}

TEST_F(WindowChange, OnTopAndTransparency) {
  auto topmost = [&] { return (GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
  auto layered = [&] { return (GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_LAYERED) != 0; };
  // Returns -1 when the layered attributes can't be read or carry no alpha flag, so a missing
  // alpha never equals a real value of 0 to 255.
  auto alpha = [&] {
    BYTE value = 0;
    DWORD flags = 0;
    return GetLayeredWindowAttributes(window, nullptr, &value, &flags) && (flags & LWA_ALPHA) ? int(value) : -1;
  };
  const struct {
    const char* call;
    bool topmost;
  } onTop[] = {{"1", true}, {"0", false}, {"1", true}, {"2", false}};
  for (const auto& c : onTop) {
    output(std::string("WinSetOnTop(\"Target Change\", \"\", ") + c.call + ")");
    EXPECT_EQ(topmost(), c.topmost) << c.call;
  }
  output("WinSetTrans(\"Target Change\", \"\", 128)");
  EXPECT_TRUE(layered());
  EXPECT_EQ(alpha(), 128);
  output("WinSetTrans(\"Target Change\", \"\", -5)");
  // A negative transparency is stored as alpha 0.
  EXPECT_EQ(alpha(), 0);
  output("WinSetTrans(\"Target Change\", \"\", 255)");
  // 255 on a window that is already layered removes the layered style, which sets up the next
  // call's case.
  EXPECT_FALSE(layered());
  // 255 on a window not yet layered makes it layered and opaque.
  output("WinSetTrans(\"Target Change\", \"\", 255)");
  EXPECT_TRUE(layered());
  EXPECT_EQ(alpha(), 255);
}

TEST_F(WindowChange, TitleTextsAndClasses) {
  // "Target Ren" finds the renamed window by its title's beginning. The GetWindowTextA check then
  // confirms the rename on the target's side.
  EXPECT_EQ(output("WinSetTitle(\"Target Change\", \"\", \"Target Renamed\")\nConsoleWrite(WinGetTitle(\"Target Ren\"))"),
            "Target Renamed");
  char title[64];
  GetWindowTextA(window, title, sizeof title);
  EXPECT_STREQ(title, "Target Renamed");
  // Child texts come one per line, each ending in a newline. The hidden text appears only once
  // WinDetectHiddenText is on.
  EXPECT_EQ(output("ConsoleWrite(WinGetText(\"Target Renamed\"))"), "Fixture edit text\n&Press\nFixture label\n");
  EXPECT_EQ(output("Opt(\"WinDetectHiddenText\", 1)\nConsoleWrite(WinGetText(\"Target Renamed\"))"),
            "Fixture edit text\nFixture hidden text\n&Press\nFixture label\n");
  // One class per child, in order; repeats such as the two Static controls are kept.
  EXPECT_EQ(output("ConsoleWrite(WinGetClassList(\"Target Renamed\"))"), "Edit\nStatic\nButton\nStatic\n");
  // Missing windows: each built-in's own way of saying so.
  EXPECT_EQ(output(R"($t = WinGetTitle("No Such Window Anywhere")
ConsoleWrite(VarType($t) & $t & @error)
ConsoleWrite("|" & WinGetText("No Such Window Anywhere") & @error)
ConsoleWrite("|" & WinGetClassList("No Such Window Anywhere") & @error)
ConsoleWrite("|" & WinGetPos("No Such Window Anywhere") & @error)
ConsoleWrite("|" & WinGetClientSize("No Such Window Anywhere") & @error)
ConsoleWrite("|[" & WinGetHandle("No Such Window Anywhere") & "]" & @error))"),
            "1" "1" "0" "|10|11|11|11|[]1");
}

TEST_F(WindowChange, ActivateRestoresMinimizedWindow) {
  // Minimizing first makes WinActivate restore the window as well as bring it to the foreground.
  ShowWindow(window, SW_MINIMIZE);
  EXPECT_EQ(output("WinActivate(\"Target Change\")\nConsoleWrite(WinActive(\"Target Change\"))"), "1");
  EXPECT_FALSE(IsIconic(window));
  EXPECT_EQ(GetForegroundWindow(), window);
}

TEST_F(WindowChange, CloseAndKillEndTheProgram) {
  // The target logs a "close" event and exits within five seconds.
  output("WinClose(\"Target Change\")");
  EXPECT_TRUE(target.process().waitForExit(std::chrono::seconds(5)));
  EXPECT_TRUE(target.waitForEvent("close"));

  // "/hang:0" starts a target that reports "hung" once it stops answering, so WinKill meets an
  // unresponsive window.
  TargetProgram hung("Target Kill Hung", "/hang:0");
  ASSERT_NE(hung.waitForWindow(), nullptr);
  ASSERT_TRUE(hung.waitForEvent("hung"));
  output("WinKill(\"Target Kill Hung\")");
  // A window that does not answer within 500 ms has its program terminated:
  // it never saw the close.
  EXPECT_TRUE(hung.process().waitForExit(std::chrono::seconds(5)));
  // No "close" event may appear among the events the hung target logged.
  for (const std::string& event : hung.events()) EXPECT_NE(event, "close");
}

}  // namespace
}  // namespace wexlar

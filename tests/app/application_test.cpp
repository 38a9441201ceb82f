/*
 * Tests Application. The first tests cover command-line handling: the CmdLine array, cmdlineraw,
 * /ErrorStdOut and /C. The rest drive the hidden main window with messages and check the hotkey
 * ring, the close and exit requests, pausing from the tray, icon blinking, destruction, and other
 * windows of the same class. Each window test builds a fresh Shell and creates the main window in
 * SetUp.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "app/application.h"
#include "core/array_value.h"
#include "engine/application_state.h"
#include "engine/engine.h"
#include "res/resource_ids.h"
#include "script/script_lines.h"

using namespace wexlar;

namespace {

// Members are constructed in declaration order, so each object exists before anything that takes a
// reference to it.
struct Shell {
  ApplicationState state;
  ScriptLines lines;
  Engine engine{lines, state};
  Application app{state, lines, engine};
};

std::string element(Engine& engine, std::string_view name, size_t index) {
  Variant* v = engine.variables.lookup(name, ScopeMode::Global);
  if (!v || !v->asArray() || index >= v->asArray()->elementCount()) return "<none>";
  return std::string(v->asArray()->at(index).toText());
}

TEST(ApplicationCommandLine, DefinesCmdLineAndCmdLineRaw) {
  Shell shell;
  // "b c" stays one argument, and the doubled quote in d""e leaves one literal quote, so there are
  // three arguments.
  shell.app.processCommandLine("a \"b c\" d\"\"e");
  EXPECT_EQ(element(shell.engine, "CmdLine", 0), "3");
  EXPECT_EQ(element(shell.engine, "CmdLine", 1), "a");
  EXPECT_EQ(element(shell.engine, "CmdLine", 2), "b c");
  EXPECT_EQ(element(shell.engine, "CmdLine", 3), "d\"e");
  Variant* raw = shell.engine.variables.lookup("cmdlineraw", ScopeMode::Global);
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(raw->toText(), "a \"b c\" d\"\"e");
  EXPECT_FALSE(shell.state.errorStdOut);
}

TEST(ApplicationCommandLine, ErrorStdOutOnlyAsFirstArgument) {
  Shell first;
  // As the first argument it is accepted in any letter case, consumed, and left out of the count.
  first.app.processCommandLine("/errorstdout x");
  EXPECT_TRUE(first.state.errorStdOut);
  EXPECT_EQ(element(first.engine, "CmdLine", 0), "1");
  EXPECT_EQ(element(first.engine, "CmdLine", 1), "x");

  Shell later;
  // In a later position it is kept as an ordinary argument.
  later.app.processCommandLine("x /ErrorStdOut");
  EXPECT_FALSE(later.state.errorStdOut);
  EXPECT_EQ(element(later.engine, "CmdLine", 0), "2");
  EXPECT_EQ(element(later.engine, "CmdLine", 2), "/ErrorStdOut");
}

TEST(ApplicationCommandLine, OneLineModeTakesOneArgument) {
  Shell shell;
  // /C takes the next argument as the line and ignores everything after it, so CmdLine counts 0.
  shell.app.processCommandLine("/C \"ConsoleWrite('x')\" more /ErrorStdOut");
  EXPECT_TRUE(shell.app.oneLineMode());
  EXPECT_EQ(shell.app.oneLine(), "ConsoleWrite('x')");
  EXPECT_FALSE(shell.state.errorStdOut);
  EXPECT_EQ(element(shell.engine, "CmdLine", 0), "0");
}

class ApplicationWindow : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(shell.app.createMainWindow(GetModuleHandleA(nullptr))); }
  LRESULT send(UINT message, WPARAM w, LPARAM l) { return SendMessageA(shell.app.mainWindow(), message, w, l); }
  Shell shell;
};

TEST_F(ApplicationWindow, IsHiddenAndFoundByTitle) {
  HWND window = shell.app.mainWindow();
  EXPECT_FALSE(IsWindowVisible(window));
  char title[64] = {};
  GetWindowTextA(window, title, sizeof title);
  EXPECT_STREQ(title, "Wexlar v3");
  char cls[64] = {};
  GetClassNameA(window, cls, sizeof cls);
  EXPECT_STREQ(cls, "Wexlar v3");
  EXPECT_NE(FindWindowExA(window, nullptr, "Edit", nullptr), nullptr);
}

TEST_F(ApplicationWindow, HotkeysFillTheRingUnlessPaused) {
  // IDs 1 to 3 land in ring slots 0 to 2, leaving the write position at 3.
  for (int id = 1; id <= 3; ++id) send(WM_HOTKEY, static_cast<WPARAM>(id), 0);
  EXPECT_EQ(shell.state.hotkeyWritePos, 3);
  EXPECT_EQ(shell.state.hotkeyRing[0], 1);
  EXPECT_EQ(shell.state.hotkeyRing[2], 3);
  shell.state.paused = true;
  // While paused, the hotkey is dropped and the position stays at 3.
  send(WM_HOTKEY, 9, 0);
  EXPECT_EQ(shell.state.hotkeyWritePos, 3);
  // The write position wraps from 63 back to 0.
  shell.state.paused = false;
  // 3 + 61 = 64 writes bring the position back to 0.
  for (int i = 0; i < 61; ++i) send(WM_HOTKEY, 5, 0);
  EXPECT_EQ(shell.state.hotkeyWritePos, 0);
}

TEST_F(ApplicationWindow, CloseAndExitItemRequestExit) {
  send(WM_CLOSE, 0, 0);
  EXPECT_TRUE(shell.state.exitRequested);
  EXPECT_TRUE(shell.state.exiting);
  EXPECT_TRUE(IsWindow(shell.app.mainWindow()));  // not destroyed by WM_CLOSE

  // The flag is reset so that the menu command is shown to set it by itself.
  shell.state.exitRequested = false;
  send(WM_COMMAND, IDM_TRAY_EXIT, 0);
  EXPECT_TRUE(shell.state.exitRequested);
}

// Closes the tray menu as soon as its modal loop runs a timer.
void CALLBACK dismissMenu(HWND, UINT, UINT_PTR id, DWORD) {
  // A thread timer is killed by its id, and EndMenu closes the menu that is open.
  KillTimer(nullptr, id);
  EndMenu();
}

TEST_F(ApplicationWindow, TrayClickPausesUntilPausedItemChosen) {
  // The tray click opens a menu whose modal loop runs inside this send. Without the timer,
  // SendMessageA would not return until someone closed the menu.
  SetTimer(nullptr, 0, 50, dismissMenu);
  send(TrayIcon::kCallbackMessage, 1, WM_LBUTTONDOWN);
  EXPECT_TRUE(shell.state.paused);  // dismissing the menu leaves it paused

  send(WM_COMMAND, IDM_TRAY_PAUSE, 0);
  EXPECT_FALSE(shell.state.paused);

  // Break(0): a click does nothing.
  shell.state.pauseAllowed = false;
  // With pauseAllowed false, a click leaves paused unset.
  send(TrayIcon::kCallbackMessage, 1, WM_RBUTTONDOWN);
  EXPECT_FALSE(shell.state.paused);
  // Other mouse events over the icon do not pause either.
  shell.state.pauseAllowed = true;
  send(TrayIcon::kCallbackMessage, 1, WM_MOUSEMOVE);
  EXPECT_FALSE(shell.state.paused);
}

TEST_F(ApplicationWindow, BlinkAlternatesIconWhilePaused) {
  shell.app.showTrayIcon();
  // The test is skipped when the icon could not be shown.
  if (!shell.app.trayIcon().shown()) GTEST_SKIP() << "no notification area on this desktop";
  shell.state.paused = true;
  // Each tick while paused swaps the image: paused, small, paused. A tick after unpausing restores
  // the small icon and clears iconBlink.
  send(WM_TIMER, Application::kBlinkTimer, 0);
  EXPECT_EQ(shell.app.trayIcon().image(), shell.app.pausedIcon());
  send(WM_TIMER, Application::kBlinkTimer, 0);
  EXPECT_EQ(shell.app.trayIcon().image(), shell.app.smallIcon());
  send(WM_TIMER, Application::kBlinkTimer, 0);
  EXPECT_EQ(shell.app.trayIcon().image(), shell.app.pausedIcon());
  shell.state.paused = false;
  send(WM_TIMER, Application::kBlinkTimer, 0);
  EXPECT_EQ(shell.app.trayIcon().image(), shell.app.smallIcon());
  EXPECT_FALSE(shell.state.iconBlink);
}

// Empties the thread's queue; true when it held the quit message.
bool takeQuit() {
  MSG msg;
  bool quit = false;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) quit |= msg.message == WM_QUIT;
  return quit;
}

TEST_F(ApplicationWindow, DestroyRemovesTrayIconAndPostsQuit) {
  shell.app.showTrayIcon();
  // Destruction removes the tray icon and posts WM_QUIT to this thread's queue.
  shell.app.destroyMainWindow();
  EXPECT_FALSE(shell.app.trayIcon().shown());
  EXPECT_FALSE(shell.state.trayIconShown);
  EXPECT_TRUE(takeQuit());
}

// Splash and progress windows share the class: closing one closes only it.
TEST_F(ApplicationWindow, AnotherWindowOfTheClassEndsNothing) {
  HWND main = shell.app.mainWindow();
  shell.app.showTrayIcon();
  const bool trayShown = shell.app.trayIcon().shown();
  // A popup of the main class, owned by the main window.
  HWND other = CreateWindowExA(0, Application::kMainClassName, "Other", WS_POPUP, 0, 0, 50, 50, main, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(other, nullptr);
  // WM_CLOSE destroys only the other window; the exit flags, the quit message and the tray state
  // stay as they were.
  SendMessageA(other, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(other));
  EXPECT_FALSE(shell.state.exitRequested);
  EXPECT_FALSE(shell.state.exiting);
  EXPECT_FALSE(takeQuit());
  EXPECT_EQ(shell.app.trayIcon().shown(), trayShown);
  EXPECT_EQ(shell.app.mainWindow(), main);
  EXPECT_TRUE(IsWindow(main));
}

}  // namespace

// Splash, progress and tooltip windows as a script leaves them.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gui/popup_windows.h"
#include "support/script_harness.h"

namespace wexlar {
namespace {

// The popups use the main window's class, which the runner's shell registers.
class PopupTest : public ::testing::Test {
 protected:
  // Registers the class once for the whole suite, and only when this module does not already have
  // it, since RegisterClassA fails on a name that is already taken.
  static void SetUpTestSuite() {
    WNDCLASSA cls{};
    if (GetClassInfoA(GetModuleHandleA(nullptr), kPopupClassName, &cls)) return;
    cls.lpfnWndProc = DefWindowProcA;
    cls.hInstance = GetModuleHandleA(nullptr);
    // Adding one to a system colour index is the Win32 way of giving that colour as a class brush.
    cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    cls.lpszClassName = kPopupClassName;
    RegisterClassA(&cls);
  }
  // Both popups are closed after each test so the next test cannot find the windows left by this
  // one.
  void TearDown() override {
    closeSplash();
    closeProgress();
  }
};

// Only direct children are listed, in the order the GW_CHILD/GW_HWNDNEXT walk yields them; the
// tests index into that order.
std::vector<HWND> children(HWND parent) {
  std::vector<HWND> found;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) found.push_back(child);
  return found;
}

// Text longer than 255 characters is cut off.
std::string text(HWND window) {
  char buffer[256] = {};
  GetWindowTextA(window, buffer, sizeof buffer);
  return buffer;
}

TEST_F(PopupTest, TextSplashDefaultsCentredDisabledOnTop) {
  ASSERT_EQ(runScript("SplashTextOn('Splash Title', 'Hello there')").errorCount, 0);
  HWND splash = splashWindow();
  ASSERT_NE(splash, nullptr);
  RECT client{}, outer{}, desktop{};
  GetClientRect(splash, &client);
  GetWindowRect(splash, &outer);
  GetWindowRect(GetDesktopWindow(), &desktop);
  EXPECT_EQ(client.right, 500);
  EXPECT_EQ(client.bottom, 400);
  // With only a title and a text, the 500 × 400 window is centred: on a 1920-wide desktop, left =
  // (1920 - 500) / 2 = 710.
  EXPECT_EQ(outer.left, (desktop.right - 500) / 2);
  EXPECT_EQ(outer.top, (desktop.bottom - 400) / 2);
  EXPECT_FALSE(IsWindowEnabled(splash));
  EXPECT_TRUE(IsWindowVisible(splash));
  EXPECT_TRUE(GetWindowLongA(splash, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_TRUE(GetWindowLongA(splash, GWL_STYLE) & WS_CAPTION);
  EXPECT_EQ(text(splash), "Splash Title");
  const auto items = children(splash);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(text(items[0]), "Hello there");
  EXPECT_EQ(GetWindowLongA(items[0], GWL_STYLE) & SS_TYPEMASK, SS_CENTER);
  LOGFONTA font{};
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(items[0], WM_GETFONT, 0, 0)), sizeof font, &font);
  // A negative lfHeight means the font was asked for by character height; weight 400 is normal
  // weight.
  EXPECT_LT(font.lfHeight, 0);
  EXPECT_EQ(font.lfWeight, 400);
}

TEST_F(PopupTest, SplashOptionsAlignTextAndChangeTheFrame) {
  // The options are bit flags: 4 aligns left, 8 right, and both (12) give centre; 2 drops topmost,
  // 1 drops the caption and 16 leaves the window enabled.
  const struct {
    int options;
    DWORD alignment;
    bool topmost, caption, enabled;
  } cases[] = {
      {4, SS_LEFT, true, true, false},   {8, SS_RIGHT, true, true, false}, {12, SS_CENTER, true, true, false},
      {2, SS_CENTER, false, true, false}, {1, SS_CENTER, true, false, false}, {16, SS_CENTER, true, true, true},
  };
  HWND previous = nullptr;
  for (const auto& c : cases) {
    // Width 200 and height 100 at left 10, top 20; the position is checked on the outer rectangle.
    const std::string script = "SplashTextOn('S', 'x', 200, 100, 10, 20, " + std::to_string(c.options) + ")";
    ASSERT_EQ(runScript(script).errorCount, 0);
    HWND splash = splashWindow();
    ASSERT_NE(splash, nullptr);
    // Each call must destroy the previous splash rather than add a second one.
    if (previous) {
      EXPECT_FALSE(IsWindow(previous)) << "a new splash replaces the old one";
    }
    previous = splash;
    const auto items = children(splash);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(GetWindowLongA(items[0], GWL_STYLE) & SS_TYPEMASK, c.alignment) << c.options;
    EXPECT_EQ((GetWindowLongA(splash, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, c.topmost) << c.options;
    // WS_CAPTION spans two style bits, so both must be set, not just either one.
    EXPECT_EQ((GetWindowLongA(splash, GWL_STYLE) & WS_CAPTION) == WS_CAPTION, c.caption) << c.options;
    EXPECT_EQ(IsWindowEnabled(splash) != FALSE, c.enabled) << c.options;
    RECT outer{};
    GetWindowRect(splash, &outer);
    EXPECT_EQ(outer.left, 10);
    EXPECT_EQ(outer.top, 20);
  }
  // Calling SplashOff twice shows that closing with no splash open is not an error.
  ASSERT_EQ(runScript("SplashOff()\nSplashOff()").errorCount, 0);
  EXPECT_EQ(splashWindow(), nullptr);
  EXPECT_FALSE(IsWindow(previous));
}

TEST_F(PopupTest, ImageSplashShowsAPictureOrStopsTheScript) {
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  // The process ID in the name keeps test runs in parallel from sharing one file.
  const std::string bmp = std::string(temp) + "wexlar-splash-" + std::to_string(GetCurrentProcessId()) + ".bmp";
  {
    // A 2 × 2 24-bit bitmap file.
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    // Each row of 2 pixels at 3 bytes is 6 bytes, padded to 8 because bitmap rows are multiples of
    // four bytes; two rows make 16.
    const uint8_t rows[16] = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
    file.bfType = 0x4D42;
    // The pixels begin right after both headers, and the file size counts the headers plus the
    // pixels.
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + sizeof rows;
    info.biSize = sizeof info;
    info.biWidth = 2;
    info.biHeight = 2;
    info.biPlanes = 1;
    info.biBitCount = 24;
    // The stream closes at the end of this block, so the file is complete before the script opens
    // it.
    std::ofstream out(bmp, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    out.write(reinterpret_cast<const char*>(rows), sizeof rows);
  }
  const ScriptResult shown = runScript("SplashImageOn('Picture', '" + bmp + "', 120, 80)");
  // The file is gone before the checks below, so the expected bitmap must already be held by the
  // control.
  std::filesystem::remove(bmp);
  EXPECT_EQ(shown.errorCount, 0);
  HWND splash = splashWindow();
  ASSERT_NE(splash, nullptr);
  const auto items = children(splash);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_NE(SendMessageA(items[0], STM_GETIMAGE, IMAGE_BITMAP, 0), 0);

  // A missing picture file must end with lastError 148, not with an empty splash.
  const ScriptResult missing = runScript("SplashImageOn('Picture', 'C:\\\\no\\\\such\\\\picture.bmp')");
  EXPECT_EQ(missing.lastError, 148);
}

TEST_F(PopupTest, ProgressSetMovesTheBarAndReplacesTexts) {
  ASSERT_EQ(runScript("ProgressOn('Working', 'Main line', 'Sub line')").errorCount, 0);
  HWND window = progressWindow();
  ASSERT_NE(window, nullptr);
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 300);
  EXPECT_EQ(client.bottom, 100);
  const auto items = children(window);
  // Index order gives the main line, then the bar, then the sub line.
  ASSERT_EQ(items.size(), 3u);
  HWND mainLine = items[0], bar = items[1], subLine = items[2];
  auto state = [&] {
    return std::to_string(SendMessageA(bar, PBM_GETPOS, 0, 0)) + "|" + text(mainLine) + "|" + text(subLine);
  };
  EXPECT_EQ(state(), "0|Main line|Sub line");
  // The second argument sets the sub line and is skipped when empty; the third sets the main line,
  // even to empty; 150 is out of range and -1 leaves the bar where it is.
  const struct {
    const char* call;
    const char* expected;
  } steps[] = {
      {"ProgressSet(50)", "50|Main line|Sub line"},
      {"ProgressSet(150, '')", "50|Main line|Sub line"},
      {"ProgressSet(-1, 'New sub')", "50|Main line|New sub"},
      {"ProgressSet(10, '', '')", "10||New sub"},
      {"ProgressSet(100, 'done', 'Finished')", "100|Finished|done"},
  };
  for (const auto& s : steps) {
    ASSERT_EQ(runScript(s.call).errorCount, 0);
    EXPECT_EQ(state(), s.expected) << s.call;
  }
  // ProgressSet after ProgressOff must do nothing, not raise a script error.
  ASSERT_EQ(runScript("ProgressOff()\nProgressSet(20, 'gone')").errorCount, 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(progressWindow(), nullptr);
}

TEST_F(PopupTest, ToolTipAtAPointOrBelowRightOfTheCursor) {
  ASSERT_EQ(runScript("ToolTip('Tip here', 100, 200)").errorCount, 0);
  HWND tip = toolTipWindow();
  ASSERT_NE(tip, nullptr);
  RECT rect{};
  GetWindowRect(tip, &rect);
  EXPECT_TRUE(IsWindowVisible(tip));
  // The tip's frame may sit a pixel or two off the point it is tracked to.
  EXPECT_NEAR(rect.left, 100, 2);
  EXPECT_NEAR(rect.top, 200, 2);
  ASSERT_EQ(runScript("MouseMove(300, 310, 0)\nToolTip('Second tip')").errorCount, 0);
  // The second call must reuse the same tooltip window rather than create a new one.
  EXPECT_EQ(toolTipWindow(), tip);
  GetWindowRect(tip, &rect);
  // Without a position the tip goes 16 pixels right of and below the cursor, which was moved to
  // (300, 310).
  EXPECT_NEAR(rect.left, 316, 2);
  EXPECT_NEAR(rect.top, 326, 2);
  // The tip is cleared here because TearDown closes only the splash and progress windows.
  ASSERT_EQ(runScript("ToolTip('')").errorCount, 0);
}

}  // namespace
}  // namespace wexlar

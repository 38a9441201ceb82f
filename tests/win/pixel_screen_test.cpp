// The pixel built-ins on the real screen: a window of a known colour is read,
// found and checksummed the same way single-pixel reads would see it, and a
// full-screen checksum is fast.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <string>

#include "support/script_harness.h"
#include "win/pixel_scan.h"
#include "win/screen_pixels.h"

namespace wexlar {
namespace {

constexpr COLORREF kPatchColour = RGB(10, 200, 30);  // script order 0x0AC81E

// A topmost window of this thread at (100, 120), 60 × 40, filled with the
// patch colour, with a 10 × 10 white square at its client (20, 10).
class ColourPatch {
 public:
  ColourPatch() : brush_(CreateSolidBrush(kPatchColour)) {
    WNDCLASSA cls{};
    cls.lpfnWndProc = paint;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.hbrBackground = brush_;
    cls.lpszClassName = "WexlarTestColourPatch";
    RegisterClassA(&cls);
    window = CreateWindowExA(WS_EX_TOPMOST, cls.lpszClassName, "", WS_POPUP | WS_VISIBLE, 100, 120, 60, 40, nullptr,
                             nullptr, cls.hInstance, nullptr);
    UpdateWindow(window);
  }
  ~ColourPatch() {
    DestroyWindow(window);
    UnregisterClassA("WexlarTestColourPatch", GetModuleHandleA(nullptr));
    DeleteObject(brush_);
  }
  ColourPatch(const ColourPatch&) = delete;
  ColourPatch& operator=(const ColourPatch&) = delete;
  HWND window = nullptr;

 private:
  static LRESULT CALLBACK paint(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      RECT square{20, 10, 30, 20};
      FillRect(dc, &square, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      EndPaint(window, &ps);
      return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }
  HBRUSH brush_;
};

TEST(PixelsOnScreen, ColourInBothOrdersAndOffTheScreen) {
  ColourPatch patch;
  const ScriptResult result = runScript(
      "Sleep(200)\nConsoleWrite(Hex(PixelGetColor(105, 125), 6) & ' ')\nOpt('ColorMode', 1)\n"
      "ConsoleWrite(Hex(PixelGetColor(105, 125), 6) & ' ' & PixelGetColor(-5, -5) & ' ')\n"
      "Opt('ColorMode', 0)\nConsoleWrite(PixelGetColor(-5, 2000))");
  EXPECT_EQ(result.output, "0AC81E 1EC80A -1 16777215");
}

TEST(PixelsOnScreen, SearchFindsTheLeftmostColumnsTopmostMatch) {
  ColourPatch patch;
  const ScriptResult result = runScript(
      "Sleep(200)\n$p = PixelSearch(50, 50, 300, 300, 0x0AC81E)\nConsoleWrite($p[0] & ',' & $p[1] & ' ')\n"
      "$p = PixelSearch(110, 125, 159, 159, 0xFFFFFF)\nConsoleWrite($p[0] & ',' & $p[1] & ' ')\n"
      "$p = PixelSearch(0, 0, 40, 40, 0x0AC81E, 5, 3)\nConsoleWrite(@error & ' ')\n"
      "$p = PixelSearch(50, 50, 300, 300, 0x0FC323, 5)\nConsoleWrite($p[0] & ',' & $p[1])");
  EXPECT_EQ(result.output, "100,120 120,130 1 100,120");
}

TEST(PixelsOnScreen, ChecksumEqualsOneReadPerPixel) {
  ColourPatch patch;
  const ScriptResult result = runScript(
      "Sleep(200)\nConsoleWrite(PixelChecksum(90, 110, 170, 170) & ' ' & PixelChecksum(90, 110, 170, 170, 4) & ' ' & "
      "PixelChecksum(-3, -2, 2, 3))");
  // The same rectangles read pixel by pixel.
  std::vector<uint32_t> pixels;
  HDC screen = GetDC(nullptr);
  auto reference = [&](int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t step) {
    pixels.assign(static_cast<size_t>((right - left + 1) * (bottom - top + 1)), 0);
    for (int32_t y = top; y <= bottom; ++y)
      for (int32_t x = left; x <= right; ++x)
        pixels[static_cast<size_t>((y - top) * (right - left + 1) + (x - left))] = GetPixel(screen, x, y);
    const PixelArea area{left, top, right - left + 1, bottom - top + 1, pixels};
    return std::to_string(checksumPixels(area, {left, top, right, bottom}, step));
  };
  const std::string expected =
      reference(90, 110, 170, 170, 1) + " " + reference(90, 110, 170, 170, 4) + " " + reference(-3, -2, 2, 3, 1);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(result.output, expected);
}

TEST(PixelsOnScreen, ChecksumOfARectangleAtTheCoordinateLimitsReadsTheScreenOnce) {
  ColourPatch patch;
  const struct {
    const char* arguments;
    PixelRect rect;
    int32_t step;
  } cases[] = {
      {"-2147483648, -2147483648, 2147483647, 2147483647", {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 1},
      {"-2147483648, 100, 2147483647, 200, 3", {INT32_MIN, 100, INT32_MAX, 200}, 3},
      {"95, -2147483648, 105, 2147483647", {95, INT32_MIN, 105, INT32_MAX}, 1},
      // Int64 arguments keep their low 32 bits, as every Int32 argument does.
      {"-9223372036854775808, 0, 9223372036854775807, 2147483647", {0, 0, -1, INT32_MAX}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const auto start = std::chrono::steady_clock::now();
    const ScriptResult result =
        runScript(std::string("Sleep(100)\nConsoleWrite(PixelChecksum(") + c.arguments + "))");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const ScreenPixels pixels(c.rect);
    ASSERT_TRUE(pixels.ok());
    EXPECT_EQ(result.output, std::to_string(checksumPixels(pixels.area(), c.rect, c.step)));
    EXPECT_LT(seconds, 10.0);
  }
}

TEST(PixelsOnScreen, FullScreenChecksumIsFast) {
  // The built-in's own work, read once and checksummed; the best of five
  // runs, so a stall of a loaded machine does not count. Most of the time is
  // the display server handing over the screen.
  double best = 1e9, bestRead = 1e9;
  uint32_t first = 0;
  for (int i = 0; i < 5; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const PixelRect screen{0, 0, 1279, 1023};
    const ScreenPixels pixels(screen);
    ASSERT_TRUE(pixels.ok());
    bestRead = std::min(bestRead,
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    const uint32_t sum = checksumPixels(pixels.area(), screen, 1);
    best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (i == 0) first = sum;
    EXPECT_NE(sum, 1u);
  }
  std::printf("[ measured ] full-screen 1280x1024 PixelChecksum: %.1f ms, of which reading the screen %.1f ms (sum %u)\n",
              best, bestRead, first);
  // One read per pixel would take over a minute; a single read of the area
  // stays far below this bound even on a loaded machine.
  EXPECT_LT(best, 2000.0);
  // And the same through a script.
  const ScriptResult result = runScript("If PixelChecksum(0, 0, 1279, 1023) > 1 Then\nConsoleWrite('read')\nEndIf");
  EXPECT_EQ(result.output, "read");
}

}  // namespace
}  // namespace wexlar

// Pictures, icons and clips in script windows, checked from outside: the
// image each static control holds and the colours it shows. The media files
// are drawn by the project's own tests/screens/make_media.py at build time.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "gui/script_window_fixture.h"
#include "support/script_harness.h"

namespace wexlar {
namespace {

// The folder of the media files, as the Windows side names it.
std::string mediaFolder() {
  const char* folder = std::getenv("WEXLAR_TEST_MEDIA");
  return folder ? folder : "";
}

// Colours from a lossy format may stray a little from what was drawn.
bool closeTo(COLORREF got, COLORREF want) {
  const auto close = [](int a, int b) { return std::abs(a - b) <= 6; };
  return close(GetRValue(got), GetRValue(want)) && close(GetGValue(got), GetGValue(want)) &&
         close(GetBValue(got), GetBValue(want));
}

std::string windowWith(const std::string& control) {
  return "GUICreate(\"Media\", 200, 120, 40, 40)\n$id = " + control +
         "\nGUISetState()\nConsoleWrite($id)\n";
}

class GuiMediaTest : public ScriptWindowTest {
 protected:
  void SetUp() override {
    ScriptWindowTest::SetUp();
    ASSERT_FALSE(mediaFolder().empty()) << "WEXLAR_TEST_MEDIA names no folder";
  }
  // Runs `script` (its last line writes a control id) and returns that control.
  static HWND controlMadeBy(const std::string& script) {
    const ScriptResult r = runScript(script);
    EXPECT_EQ(r.errorCount, 0) << r.output;
    int id = 0;
    if (std::sscanf(r.output.c_str(), "%d", &id) != 1 || id <= 0) {
      ADD_FAILURE() << "no control: " << r.output;
      return nullptr;
    }
    return control(id);
  }
};

struct PictureCase {
  const char* name;
  const char* file;
  POINT at;
  COLORREF colour;
};

class GuiPictureTest : public GuiMediaTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(GuiPictureTest, ShowsTheFilesColours) {
  const PictureCase& c = GetParam();
  HWND pic = controlMadeBy(
      windowWith("GUICtrlCreatePic(\"" + mediaFolder() + "\\" + c.file + "\", 10, 10, 64, 64)"));
  ASSERT_NE(pic, nullptr);
  EXPECT_NE(SendMessageA(pic, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
  EXPECT_TRUE(pumpUntil([&] { return closeTo(shownPixel(pic, c.at.x, c.at.y), c.colour); }))
      << std::hex << shownPixel(pic, c.at.x, c.at.y);
}

// The BMP is blue with a yellow diagonal band and a red border; the GIF and
// JPEG are four flat quadrants.
const PictureCase kPictures[] = {
    {"bmp_body", "picture.bmp", {40, 10}, RGB(40, 90, 200)},
    {"bmp_band", "picture.bmp", {30, 30}, RGB(250, 210, 40)},
    {"bmp_border", "picture.bmp", {0, 30}, RGB(220, 30, 30)},
    {"gif_top_left", "picture.gif", {8, 8}, RGB(200, 40, 40)},
    {"gif_bottom_right", "picture.gif", {56, 56}, RGB(230, 200, 40)},
    {"jpeg_top_right", "picture.jpg", {56, 8}, RGB(40, 160, 60)},
    {"jpeg_bottom_left", "picture.jpg", {8, 56}, RGB(40, 60, 200)},
};
INSTANTIATE_TEST_SUITE_P(Files, GuiPictureTest, ::testing::ValuesIn(kPictures), caseName);

TEST_F(GuiMediaTest, MissingPictureMakesNoControl) {
  const ScriptResult r = runScript(windowWith(
      "GUICtrlCreatePic(\"" + mediaFolder() + "\\absent.gif\", 10, 10, 64, 64)"));
  EXPECT_EQ(r.output, "-1");
}

TEST_F(GuiMediaTest, SetImageSwapsThePicture) {
  HWND pic = controlMadeBy(windowWith(
      "GUICtrlCreatePic(\"" + mediaFolder() + "\\picture.bmp\", 10, 10, 64, 64)\n"
      "GUICtrlSetImage($id, \"" + mediaFolder() + "\\picture.gif\")"));
  ASSERT_NE(pic, nullptr);
  // (8, 8) lies on the BMP's yellow band but in the GIF's red quadrant.
  EXPECT_TRUE(pumpUntil([&] { return closeTo(shownPixel(pic, 8, 8), RGB(200, 40, 40)); }))
      << std::hex << shownPixel(pic, 8, 8);
}

TEST_F(GuiMediaTest, RefusedImageKeepsThePicture) {
  // A picture control shows bitmaps: given an icon file, it keeps its picture,
  // which must stay alive.
  HWND pic = controlMadeBy(windowWith(
      "GUICtrlCreatePic(\"" + mediaFolder() + "\\picture.bmp\", 10, 10, 64, 64)\n"
      "GUICtrlSetImage($id, \"" + mediaFolder() + "\\icon.ico\")"));
  ASSERT_NE(pic, nullptr);
  const auto shown = reinterpret_cast<HGDIOBJ>(SendMessageA(pic, STM_GETIMAGE, IMAGE_BITMAP, 0));
  EXPECT_EQ(GetObjectType(shown), static_cast<DWORD>(OBJ_BITMAP));
  EXPECT_TRUE(pumpUntil([&] { return closeTo(shownPixel(pic, 40, 10), RGB(40, 90, 200)); }))
      << std::hex << shownPixel(pic, 40, 10);
}

TEST_F(GuiMediaTest, IconShowsTheIconFile) {
  HWND icon = controlMadeBy(
      windowWith("GUICtrlCreateIcon(\"" + mediaFolder() + "\\icon.ico\", 0, 10, 10)"));
  ASSERT_NE(icon, nullptr);
  EXPECT_NE(SendMessageA(icon, STM_GETICON, 0, 0), 0);
  // The icon is the BMP's pattern at 32 x 32: blue off the band.
  EXPECT_TRUE(pumpUntil([&] { return closeTo(shownPixel(icon, 8, 24), RGB(40, 90, 200)); }))
      << std::hex << shownPixel(icon, 8, 24);
}

TEST_F(GuiMediaTest, ClipOpensAndPlays) {
  HWND clip = controlMadeBy(windowWith(
      "GUICtrlCreateAvi(\"" + mediaFolder() + "\\clip.avi\", 0, 10, 10, 32, 32)"));
  ASSERT_NE(clip, nullptr);
  char name[32] = {};
  GetClassNameA(clip, name, sizeof name);
  EXPECT_STREQ(name, "SysAnimate32");
  // Frame n is flat grey 60 * n + 40; playing goes round them all.
  const ScriptResult played = runScript("ConsoleWrite(GUICtrlSetState(" +
                                        std::to_string(GetDlgCtrlID(clip)) + ", 1))");
  EXPECT_EQ(played.output, "1");
  for (int grey : {100, 220})
    EXPECT_TRUE(pumpUntil([&] { return closeTo(shownPixel(clip, 16, 16), RGB(grey, grey, grey)); }))
        << grey << ": " << std::hex << shownPixel(clip, 16, 16);
}

}  // namespace
}  // namespace wexlar

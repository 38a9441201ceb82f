// The images of script windows and their controls are owned: a thousand image
// changes, a window's icons, and controls made with images and deleted alone
// or with their window leave the process's GDI and USER object counts where
// they were; so do list views and their rows, and windows' menus.
#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "gui/gui_object_counts.h"
#include "gui/script_window_fixture.h"
#include "platform/gdi_handles.h"
#include "support/script_harness.h"

namespace wexlar {
namespace {

// A few objects may come and go with a run itself (a cached brush, a font).
constexpr long kSlack = 5;

std::string mediaFolder() {
  const char* folder = std::getenv("WEXLAR_TEST_MEDIA");
  return folder ? folder : "";
}

// `text` with {media} replaced by the media folder and {0}, {1}, … by the
// words of `ids`; a field with no value stays as it is.
std::string filledIn(std::string_view text, const std::string& ids) {
  std::vector<std::string> words;
  std::istringstream split(ids);
  for (std::string word; split >> word;) words.push_back(word);
  std::string filled;
  for (size_t at = 0; at < text.size();) {
    const size_t open = text.find('{', at), close = text.find('}', open);
    filled.append(text.substr(at, open - at));
    if (open == std::string_view::npos || close == std::string_view::npos) break;
    const std::string name(text.substr(open + 1, close - open - 1));
    const size_t number = std::strtoul(name.c_str(), nullptr, 10);
    if (name == "media")
      filled += mediaFolder();
    else if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0])) && number < words.size())
      filled += words[number];
    else
      filled.append(text.substr(open, close - open + 1));
    at = close + 1;
  }
  return filled;
}

TEST(GuiObjectCountsTest, SeesObjectsComeAndGo) {
  const GuiObjectCounts before = guiObjectCounts();
  {
    std::array<UniqueBitmap, 10> bitmaps;
    for (UniqueBitmap& bitmap : bitmaps) bitmap.reset(CreateBitmap(4, 4, 1, 32, nullptr));
    const std::array<BYTE, 4> bits{};
    std::array<UniqueIcon, 10> icons;
    for (UniqueIcon& icon : icons) icon.reset(CreateIcon(nullptr, 1, 1, 1, 1, bits.data(), bits.data()));
    const GuiObjectCounts held = guiObjectCounts();
    EXPECT_GE(held.gdi - before.gdi, 10);
    EXPECT_GE(held.user - before.user, 10);
  }
  const GuiObjectCounts after = guiObjectCounts();
  EXPECT_EQ(after.gdi, before.gdi);
  EXPECT_EQ(after.user, before.user);
}

struct ImageCase {
  const char* name;
  const char* controls;  // makes the controls and writes their IDs, blank-separated
  const char* round;     // one round: {0}, {1}, … stand for the IDs
  int rounds;
};

void PrintTo(const ImageCase& c, std::ostream* out) { *out << c.name; }

class GuiImageOwnershipTest : public ScriptWindowTest,
                              public ::testing::WithParamInterface<ImageCase> {
 protected:
  void SetUp() override {
    ScriptWindowTest::SetUp();
    ASSERT_FALSE(mediaFolder().empty()) << "WEXLAR_TEST_MEDIA names no folder";
  }
  static void runRounds(const std::string& round, int count) {
    const ScriptResult r = runScript("For $i = 1 To " + std::to_string(count) + "\n" + round + "\nNext\n");
    ASSERT_EQ(r.errorCount, 0) << r.output;
  }
};

TEST_P(GuiImageOwnershipTest, RoundsLeaveTheCountsFlat) {
  const ImageCase& c = GetParam();
  const ScriptResult made =
      runScript(filledIn("GUICreate(\"Images\", 300, 200, 40, 40)\n" + std::string(c.controls) +
                             "\nGUISetState()\n",
                         ""));
  ASSERT_EQ(made.errorCount, 0) << made.output;
  const std::string round = filledIn(c.round, made.output);
  ASSERT_EQ(round.find('{'), std::string::npos) << "no ID for " << round << " in " << made.output;
  // The first rounds load what stays loaded (the picture loader, caches).
  runRounds(round, 10);
  const GuiObjectCounts before = guiObjectCounts();
  runRounds(round, c.rounds);
  const GuiObjectCounts after = guiObjectCounts();
  EXPECT_LE(after.gdi - before.gdi, kSlack) << "GDI objects " << before.gdi << " -> " << after.gdi;
  EXPECT_LE(after.user - before.user, kSlack) << "USER objects " << before.user << " -> " << after.user;
}

// Pic, Icon and the buttons' styles: 0x40 shows an icon, 0x80 a bitmap.
const ImageCase kImageCases[] = {
    // A thousand changes: a picture control, an icon control and buttons.
    {"thousand_changes",
     "ConsoleWrite(GUICtrlCreatePic(\"{media}\\picture.bmp\", 10, 10, 64, 64) & \" \")\n"
     "ConsoleWrite(GUICtrlCreateIcon(\"{media}\\icon.ico\", 0, 80, 10) & \" \")\n"
     "ConsoleWrite(GUICtrlCreateButton(\"\", 10, 100, 48, 48, 0x40) & \" \")\n"
     "ConsoleWrite(GUICtrlCreateButton(\"\", 60, 100, 80, 80, 0x80))",
     "GUICtrlSetImage({0}, \"{media}\\picture.gif\")\n"
     "GUICtrlSetImage({1}, \"{media}\\icon.ico\", -1)\n"
     "GUICtrlSetImage({2}, \"{media}\\icon.ico\", 0)\n"
     "GUICtrlSetImage({3}, \"{media}\\picture.bmp\")",
     250},
    // The other ways to an icon: by number, a button's small one, the whole
    // file on a button, a tree item's.
    {"other_icons",
     "ConsoleWrite(GUICtrlCreateIcon(\"{media}\\icon.ico\", 0, 80, 10) & \" \")\n"
     "ConsoleWrite(GUICtrlCreateButton(\"\", 10, 100, 48, 48, 0x40) & \" \")\n"
     "ConsoleWrite(GUICtrlCreateTreeViewItem(\"Item\", GUICtrlCreateTreeView(140, 10, 150, 80)))",
     "GUICtrlSetImage({0}, \"{media}\\icon.ico\", 0)\n"
     "GUICtrlSetImage({1}, \"{media}\\icon.ico\", 0, 0)\n"
     "GUICtrlSetImage({1}, \"{media}\\icon.ico\", -1)\n"
     "GUICtrlSetImage({2}, \"{media}\\icon.ico\", 0)",
     100},
    {"window_icon", "", "GUISetIcon(\"{media}\\icon.ico\")\nGUISetIcon(\"{media}\\icon.ico\", 0)", 100},
    {"deleted_controls", "",
     "GUICtrlDelete(GUICtrlCreateIcon(\"{media}\\icon.ico\", 0, 80, 10))\n"
     "GUICtrlDelete(GUICtrlCreatePic(\"{media}\\picture.bmp\", 10, 10, 64, 64))\n"
     "$b = GUICtrlCreateButton(\"\", 10, 100, 80, 80, 0x80)\n"
     "GUICtrlSetImage($b, \"{media}\\picture.bmp\")\nGUICtrlDelete($b)",
     100},
    // List views with their rows, deleted item by item, whole, and with their window.
    {"list_views", "",
     "GUICreate(\"Lists\", 300, 200, 60, 60)\n"
     "$v = GUICtrlCreateListView(\"a|b|c\", 10, 10, 200, 100)\n"
     "For $j = 1 To 20\n  $item = GUICtrlCreateListViewItem(\"x|y|z\", $v)\nNext\n"
     "GUICtrlDelete($item)\nGUICtrlDelete($v)\n"
     "GUICtrlCreateListViewItem(\"row\", GUICtrlCreateListView(\"one|two\", 10, 120))\nGUIDelete()",
     100},
    // A window's context menu, with a submenu, goes with the window; so does its menu bar.
    {"menus", "",
     "GUICreate(\"Menus\", 200, 100, 60, 60)\n$m = GUICtrlCreateContextMenu()\n"
     "GUICtrlCreateMenuItem(\"Again\", $m)\nGUICtrlCreateMenuItem(\"Deeper\", GUICtrlCreateMenu(\"More\", $m))\n"
     "GUIDelete()\n"
     "GUICreate(\"Bar\", 200, 100, 60, 60)\nGUICtrlCreateMenuItem(\"Open\", GUICtrlCreateMenu(\"&File\"))\n"
     "GUIDelete()",
     100},
    {"deleted_window", "",
     "GUICreate(\"Gone\", 200, 100, 60, 60)\nGUICtrlCreateIcon(\"{media}\\icon.ico\", 0, 10, 10)\n"
     "GUICtrlCreatePic(\"{media}\\picture.bmp\", 60, 10, 32, 32)\n"
     "GUICtrlSetImage(GUICtrlCreateButton(\"\", 100, 10, 48, 48, 0x40), \"{media}\\icon.ico\", 0)\n"
     "GUIDelete()",
     100},
};
INSTANTIATE_TEST_SUITE_P(Controls, GuiImageOwnershipTest, ::testing::ValuesIn(kImageCases), caseName);

}  // namespace
}  // namespace wexlar

// List views of script windows, read back with the list view's own messages:
// the header's columns, the rows and the item IDs they carry, the IDs kept
// when rows before them go, the selection as an item ID, what deletion takes
// with it, and a header click as the list view's event.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "gui/script_window_fixture.h"
#include "support/script_harness.h"

namespace wexlar {
namespace {

class GuiListViewTest : public ScriptWindowTest {
 protected:
  // Reads the header through LVM_GETHEADER, then each item's title into a 64-byte buffer, so
  // longer titles come back cut short.
  static std::vector<std::string> headerTitles(HWND view) {
    const auto header = reinterpret_cast<HWND>(SendMessageA(view, LVM_GETHEADER, 0, 0));
    std::vector<std::string> titles;
    const auto count = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char text[64] = {};
      HDITEMA item{};
      item.mask = HDI_TEXT;
      item.pszText = text;
      item.cchTextMax = sizeof text;
      SendMessageA(header, HDM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
      titles.emplace_back(text);
    }
    return titles;
  }
  static std::string cell(HWND view, int row, int column) {
    char text[64] = {};
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(view, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    // The list view may point pszText at its own text instead of filling the buffer, so the
    // pointer is read back rather than the buffer.
    return item.pszText ? item.pszText : "";
  }
  // The item IDs the rows carry, top to bottom.
  static std::vector<LPARAM> rowIds(HWND view) {
    std::vector<LPARAM> ids;
    const auto rows = static_cast<int>(SendMessageA(view, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) {
      LVITEMA item{};
      item.mask = LVIF_PARAM;
      item.iItem = row;
      SendMessageA(view, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
      ids.push_back(item.lParam);
    }
    return ids;
  }
  static void select(HWND view, int row) {
    LVITEMA item{};
    // Mask and state are both LVIS_SELECTED, so only the selected bit of that row is set.
    item.stateMask = item.state = LVIS_SELECTED;
    SendMessageA(view, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  }
};

// The rows test column padding. $b has two texts for three columns, $c has four, so "extra" is
// dropped, and $d has none.
constexpr const char* kFourRows =
    "GUICreate(\"Rows\", 300, 200)\n"
    "$lv = GUICtrlCreateListView(\"Name|Size|Kind\", 10, 10, 280, 150)\n"
    "$a = GUICtrlCreateListViewItem(\"alpha|1|file\", $lv)\n"
    "$b = GUICtrlCreateListViewItem(\"beta|22\", $lv)\n"
    "$c = GUICtrlCreateListViewItem(\"gamma|333|dir|extra\", $lv)\n"
    "$d = GUICtrlCreateListViewItem(\"\", $lv)\n";

// What `more` writes after the four rows are made (IDs 3 for the list view,
// 4 to 7 for the items); a script error fails the test.
std::string afterFourRows(const char* more) { return scriptOutput(std::string(kFourRows) + more); }

TEST_F(GuiListViewTest, HeaderTextGivesTheColumnsAndEachRowOneTextPerColumn) {
  // GUIRead of a row joins its column texts with "|" and pads missing ones, so "beta|22" reads as
  // "beta|22|" and the empty row as "||". With no row selected, GUIRead($lv) gives 0.
  EXPECT_EQ(afterFourRows("ConsoleWrite($lv & \" \" & $a & \" \" & $b & \" \" & $c & \" \" & $d & @LF)\n"
                          "ConsoleWrite(GUIRead($a) & @LF & GUIRead($b) & @LF & GUIRead($c) & @LF)\n"
                          "ConsoleWrite(\"[\" & GUIRead($d) & \"] \" & GUIRead($lv))"),
            "3 4 5 6 7\nalpha|1|file\nbeta|22|\ngamma|333|dir\n[||] 0");
  HWND view = control(3);
  EXPECT_EQ(headerTitles(view), (std::vector<std::string>{"Name", "Size", "Kind"}));
  EXPECT_EQ(rowIds(view), (std::vector<LPARAM>{4, 5, 6, 7}));
  EXPECT_EQ(cell(view, 2, 0), "gamma");
  EXPECT_EQ(cell(view, 2, 2), "dir");
  EXPECT_EQ(cell(view, 1, 2), "");
  EXPECT_TRUE(SendMessageA(view, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT);
  // Every column fits its widest text, title or cell.
  for (const auto& [column, text] : {std::pair{0, "gamma"}, {1, "Size"}, {1, "333"}, {2, "Kind"}}) {
    const auto needed = SendMessageA(view, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text));
    // The check is strict: each column must be wider than the measured text, not just as wide.
    EXPECT_GT(SendMessageA(view, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0), needed) << text;
  }
}

TEST_F(GuiListViewTest, EmptyHeaderStillShowsTheRowsFirstTexts) {
  EXPECT_EQ(scriptOutput("GUICreate(\"One\", 200, 100)\n$lv = GUICtrlCreateListView(\"\", 10, 10)\n"
                         "ConsoleWrite(GUIRead(GUICtrlCreateListViewItem(\"only|dropped\", $lv)))"),
            "only");
  // An empty header string still makes one column, titled "", so each row keeps only its first
  // text.
  EXPECT_EQ(headerTitles(control(3)), std::vector<std::string>{""});
}

TEST_F(GuiListViewTest, ItemsKeepTheirIdsWhenRowsBeforeThemGo) {
  // A deleted item's ID names nothing: GUIRead and GUICtrlSetData give 0.
  EXPECT_EQ(afterFourRows("ConsoleWrite(GUICtrlDelete($a) & GUICtrlDelete($c) & \" \")\n"
                          "ConsoleWrite(GUIRead($b) & \" \" & GUIRead($a) & \" \")\n"
                          "ConsoleWrite(GUICtrlSetData($d, \"delta|4\") & GUICtrlSetData($a, \"x\") & \" \")\n"
                          "ConsoleWrite(GUIRead($d) & \" \")\n"
                          "$e = GUICtrlCreateListViewItem(\"epsilon\", $lv)\n"
                          "ConsoleWrite($e & \" \" & GUIRead($e))"),
            "11 beta|22| 0 10 delta|4| 8 epsilon||");
  HWND view = control(3);
  // Rows 5 and 7 keep their IDs after the rows before them were deleted, and the new row 8 comes
  // last.
  EXPECT_EQ(rowIds(view), (std::vector<LPARAM>{5, 7, 8}));
  EXPECT_EQ(cell(view, 1, 0), "delta");
  EXPECT_EQ(cell(view, 1, 1), "4");
}

TEST_F(GuiListViewTest, ReadingTheListViewGivesTheSelectedItemsId) {
  afterFourRows("");
  HWND view = control(3);
  // ID 3 is the list view itself, so GUIRead gives the selected row's item ID, or 0 when nothing
  // is selected.
  const auto selected = [] { return scriptOutput("ConsoleWrite(GUIRead(3))"); };
  EXPECT_EQ(selected(), "0");
  select(view, 2);
  EXPECT_EQ(selected(), "6");
  // Rows before it go: the selection still names the same item.
  ASSERT_EQ(scriptOutput("ConsoleWrite(GUICtrlDelete(4))"), "1");
  // Deleting item 4 moves the selected row from index 2 to 1, but the reported ID stays 6.
  // Deleting 6 itself leaves nothing selected.
  EXPECT_EQ(selected(), "6");
  ASSERT_EQ(scriptOutput("ConsoleWrite(GUICtrlDelete(6))"), "1");
  EXPECT_EQ(selected(), "0");
}

TEST_F(GuiListViewTest, DeletingAListViewTakesItsItemsAndNoOthers) {
  // "1000": the delete returns 1, the two reads of deleted items give 0, and so does setting $b.
  // The other list view's row still reads "kept".
  EXPECT_EQ(afterFourRows("$other = GUICtrlCreateListView(\"One\", 10, 170, 100, 20)\n"
                          "$kept = GUICtrlCreateListViewItem(\"kept\", $other)\n"
                          "ConsoleWrite(GUICtrlDelete($lv) & GUIRead($a) & GUIRead($d) & "
                          "GUICtrlSetData($b, \"x\") & \" \" & GUIRead($kept))"),
            "1000 kept");
  // The list view (3) and its four items (4 to 7) no longer resolve to controls.
  for (int32_t id = 3; id <= 7; ++id) EXPECT_FALSE(gui::guiManager().resolveControlId(id)) << id;
}

TEST_F(GuiListViewTest, AnItemNeedsAListViewOfTheCurrentWindow) {
  // A parent that is not a list view of the current window writes "-10", while having no window at
  // all writes "01". A parent of -1 names the control made last.
  const ScriptCase cases[] = {
      {"button", "$b = GUICtrlCreateButton(\"b\", 1, 1)\nConsoleWrite(GUICtrlCreateListViewItem(\"x\", $b) & @error)",
       "-10"},
      {"no such ID", "ConsoleWrite(GUICtrlCreateListViewItem(\"x\", 999) & @error)", "-10"},
      {"other window",
       "$lv = GUICtrlCreateListView(\"a\", 1, 1)\nGUICreate(\"Second\", 100, 100)\n"
       "ConsoleWrite(GUICtrlCreateListViewItem(\"x\", $lv) & @error)",
       "-10"},
      {"no window", "$lv = GUICtrlCreateListView(\"a\", 1, 1)\nGUIDelete()\n"
                    "ConsoleWrite(GUICtrlCreateListViewItem(\"x\", $lv) & @error)",
       "01"},
      {"last control", "GUICtrlCreateListView(\"a|b\", 1, 1)\nConsoleWrite(GUIRead(GUICtrlCreateListViewItem(\"x|y\", -1)))",
       "x|y"},
  };
  for (const ScriptCase& c : cases) {
    const ScriptResult r = runScript(std::string("GUICreate(\"Items\", 200, 100)\n") + c.script);
    EXPECT_EQ(r.errorCount, 0) << c.name << ": " << r.output;
    EXPECT_EQ(r.output, c.output) << c.name;
    // All windows are removed after each case, so a window left from one case is never the current
    // window of the next.
    gui::guiManager().destroyAll();
  }
}

// The header tells its list view of a click, which tells the window which
// column it was: the event is the list view's, the column its state.
TEST_F(GuiListViewTest, HeaderClickIsTheListViewsEventAndNamesTheColumn) {
  // Before any header click, the list view's state reads -1.
  EXPECT_EQ(afterFourRows("GUISetState()\nConsoleWrite(GUICtrlGetState($lv) & \" \" & GUICtrlGetState($a))"),
            "-1 80");
  HWND view = control(3);
  const auto header = reinterpret_cast<HWND>(SendMessageA(view, LVM_GETHEADER, 0, 0));
  // Column 2 is clicked before column 0, so the second event's state must replace the first rather
  // than keep 2.
  for (int column : {2, 0}) {
    // This builds the HDN_ITEMCLICKA notification a header sends to its parent list view, carrying
    // the header's own control ID.
    NMHEADERA click{};
    click.hdr.hwndFrom = header;
    click.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(header));
    click.hdr.code = HDN_ITEMCLICKA;
    click.iItem = column;
    SendMessageA(view, WM_NOTIFY, click.hdr.idFrom, reinterpret_cast<LPARAM>(&click));
    // Polls up to 100 messages until a positive event (a control ID) arrives.
    const std::string seen = scriptOutput(
        "For $i = 1 To 100\n  $m = GUIGetMsg()\n  If $m > 0 Then ExitLoop\nNext\n"
        "ConsoleWrite($m & \" \" & GUICtrlGetState($m))");
    // The event names the list view (3), and its state now holds the clicked column's index.
    EXPECT_EQ(seen, "3 " + std::to_string(column));
  }
}

}  // namespace
}  // namespace wexlar

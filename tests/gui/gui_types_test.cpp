// The window-free facts of script GUIs: IDs, the layout cursor, docking,
// the event ring, date and list texts, control kinds.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "gui/gui_types.h"

namespace wexlar::gui {
namespace {

// The expected IDs fit window × 4099 + control, for example 1 × 4099 + 3 = 4102. A negative window
// or control gives 0, and splitControlId reverses the sum.
TEST(GuiControlId, CombinesWindowAndControlIndex) {
  EXPECT_EQ(makeControlId(0, 3), 3);
  EXPECT_EQ(makeControlId(1, 3), 4102);
  EXPECT_EQ(makeControlId(-1, 5), 0);
  EXPECT_EQ(makeControlId(2, -1), 0);
  const ControlAddress address = splitControlId(4102);
  EXPECT_EQ(address.window, 1);
  EXPECT_EQ(address.control, 3);
}

// A command identifier holds only the low 16 bits of a whole ID, so controlIdFromCommand must find
// the control of the given window whose ID truncates to it. In window 16, control 5 has ID 65589
// and identifier 53, while identifier 47 would need control −1 and so gives 0. In window 15,
// control 4051 reaches 65536, which truncates to 0. In window 0, 4098 is the last index that maps.
TEST(GuiControlId, MenuCommandIdentifierGivesTheWholeIdBackInItsWindow) {
  const struct {
    int window;
    int control;  // -1: no control of the window has the identifier
    uint16_t identifier;
  } cases[] = {
      {0, 3, 3},        {0, 4098, 4098},  {15, 3, 61488},   {15, 4050, 65535},
      {15, 4051, 0},    {16, 5, 53},      {16, -1, 47},     {1023, 4098, 3071},
      {0, -1, 4099},    {-1, -1, 3},
  };
  for (const auto& c : cases) {
    const int32_t want = c.control < 0 ? 0 : makeControlId(c.window, c.control);
    EXPECT_EQ(controlIdFromCommand(c.window, c.identifier), want) << c.window << "/" << c.identifier;
  }
}

struct PlaceCase {
  int mode;
  int x, y, w, h;  // arguments
  LayoutCursor want;
};

// Each case starts from a cursor at (10, 10) sized 100 × 20. Mode 1 takes the arguments as given,
// with −1, and 0 for the width, keeping the cursor's value. Mode 0 adds x and y to the cursor,
// with −1 counting as 0. Mode 2 starts past the cursor's cell: x 3 and y 1 give 10 + 100 + 3 = 113
// and 10 + 20 + 1 = 31, while y −1 stays on the row at 10.
TEST(GuiLayoutCursor, PlacesByMode) {
  const PlaceCase cases[] = {
      {1, 5, 6, 70, 80, {5, 6, 70, 80}},
      {1, -1, -1, -1, -1, {10, 10, 100, 20}},
      {1, 30, -1, 0, 50, {30, 10, 100, 50}},
      {0, 5, 6, -1, -1, {15, 16, 100, 20}},
      {0, -1, 4, -1, -1, {10, 14, 100, 20}},
      {2, 0, -1, -1, -1, {110, 10, 100, 20}},
      {2, 3, 1, 40, -1, {113, 31, 40, 20}},
  };
  for (const PlaceCase& c : cases) {
    LayoutCursor cursor;
    cursor.set(10, 10, 100, 20);
    cursor.placeNext(c.mode, c.x, c.y, c.w, c.h);
    EXPECT_EQ(cursor.x, c.want.x) << c.mode << " " << c.x;
    EXPECT_EQ(cursor.y, c.want.y) << c.mode << " " << c.y;
    EXPECT_EQ(cursor.width, c.want.width) << c.mode;
    EXPECT_EQ(cursor.height, c.want.height) << c.mode;
  }
}

// The cursor keeps the last placement, so each call with x 0 starts one width further on: 110,
// 210, 310.
TEST(GuiLayoutCursor, CellModeRowAdvancesByWidth) {
  LayoutCursor cursor;
  cursor.set(10, 10, 100, 20);
  std::vector<int> xs;
  for (int i = 0; i < 3; ++i) {
    cursor.placeNext(2, 0, -1, -1, -1);
    xs.push_back(cursor.x);
    EXPECT_EQ(cursor.y, 10);
  }
  EXPECT_EQ(xs, (std::vector<int>{110, 210, 310}));
}

struct DockCase {
  int flags;
  Geometry want;
};

// Growth is 2 × across and 3 × down. With no flags, and with 1, all four values scale: 150 × 2 =
// 300, 70 × 3 = 210, 40 × 2 = 80 and 20 × 3 = 60. With 2 | 4 both horizontal gaps are kept, so the
// width becomes 400 − 10 − 150 = 240. With 256 | 128 the width stays 40 and x moves by half the
// growth, 150 + 100 = 250. With 768 both sizes stay, and x 340 is the scaled right edge 380 less
// 40.
TEST(GuiDocking, MovesByFlags) {
  // Reference client 200 × 100, grown to 400 × 300; control at (150, 70) 40 × 20.
  const Geometry ref{150, 70, 40, 20};
  const DockCase cases[] = {
      {0, {300, 210, 80, 60}},
      {1, {300, 210, 80, 60}},
      {2 | 4, {150, 210, 240, 60}},
      {32 | 64, {300, 70, 80, 220}},
      {2 | 32, {150, 70, 80, 60}},
      {768, {340, 250, 40, 20}},
      {256 | 128, {250, 210, 40, 60}},
      {512 | 8, {300, 170, 80, 20}},
      {4 | 64, {310, 230, 80, 60}},
  };
  for (const DockCase& c : cases)
    EXPECT_EQ(dockedGeometry(ref, c.flags, 200, 100, 400, 300), c.want) << c.flags;
}

// When reference and current sizes are equal, every flag combination must give back the reference
// exactly, so no rounding creeps in.
TEST(GuiDocking, ResizingBackRestoresReference) {
  const Geometry ref{12, 34, 56, 78};
  for (int flags : {0, 1, 6, 96, 768, 2 | 4 | 32 | 64})
    EXPECT_EQ(dockedGeometry(ref, flags, 300, 200, 300, 200), ref) << flags;
}

// The answers are Win32 system cursor IDs: 32512 IDC_ARROW, 32513 IDC_IBEAM, 32514 IDC_WAIT and
// 32649 IDC_HAND. An unknown ID such as 99 falls back to the arrow.
TEST(GuiCursorIds, MapToSystemCursors) {
  EXPECT_EQ(systemCursorFor(0), 32649);
  EXPECT_EQ(systemCursorFor(2), 32512);
  EXPECT_EQ(systemCursorFor(5), 32513);
  EXPECT_EQ(systemCursorFor(6), 32512);
  EXPECT_EQ(systemCursorFor(8), 32512);
  EXPECT_EQ(systemCursorFor(15), 32514);
  EXPECT_EQ(systemCursorFor(99), 32512);
}

// The seventeenth push drops event 1, the oldest. take then hands back the rest in push order and
// returns false once the ring is empty.
TEST(GuiEventQueue, KeepsTheLastSixteenOldestFirst) {
  EventQueue queue;
  for (int i = 1; i <= 17; ++i) queue.push(GuiEvent{i, "f" + std::to_string(i)});
  GuiEvent event;
  for (int i = 2; i <= 17; ++i) {
    ASSERT_TRUE(queue.take(event));
    EXPECT_EQ(event.code, i);
    EXPECT_EQ(event.function, "f" + std::to_string(i));
  }
  EXPECT_FALSE(queue.take(event));
  EXPECT_TRUE(queue.empty());
}

struct DateCase {
  const char* text;
  bool withDate;
  DateFields want;
};

// Each case starts from base, and only fields present in the text are overwritten. A three-digit
// year such as "201" changes nothing. A non-number field such as "xx" becomes 0 while later fields
// are still read. With withDate false, the text is read as hours, minutes and seconds.
TEST(GuiDateText, ReadsFieldsAfterSingleSeparators) {
  const DateFields base{2000, 1, 2, 3, 4, 5};
  const DateCase cases[] = {
      {"2004/11/09 17:08:43", true, {2004, 11, 9, 17, 8, 43}},
      {"2004-11-09", true, {2004, 11, 9, 3, 4, 5}},
      {"1999.07", true, {1999, 7, 2, 3, 4, 5}},
      {"2010", true, {2010, 1, 2, 3, 4, 5}},
      {"201", true, {2000, 1, 2, 3, 4, 5}},
      {"2004/xx/09", true, {2004, 0, 9, 3, 4, 5}},
      {"17:08:43", false, {2000, 1, 2, 17, 8, 43}},
      {"09:30", false, {2000, 1, 2, 9, 30, 5}},
  };
  for (const DateCase& c : cases) {
    DateFields fields = base;
    applyDateText(c.text, c.withDate, fields);
    EXPECT_EQ(fields.year, c.want.year) << c.text;
    EXPECT_EQ(fields.month, c.want.month) << c.text;
    EXPECT_EQ(fields.day, c.want.day) << c.text;
    EXPECT_EQ(fields.hour, c.want.hour) << c.text;
    EXPECT_EQ(fields.minute, c.want.minute) << c.text;
    EXPECT_EQ(fields.second, c.want.second) << c.text;
  }
}

// A trailing bar adds no empty piece, and empty text gives none. A piece of 4095 characters ends
// the split, dropping it and everything after it, while 4094 characters still fit.
TEST(GuiListText, SplitsAtBars) {
  using V = std::vector<std::string_view>;
  EXPECT_EQ(splitListText("a|b|c"), (V{"a", "b", "c"}));
  EXPECT_EQ(splitListText("a||b"), (V{"a", "", "b"}));
  EXPECT_EQ(splitListText("a|"), (V{"a"}));
  EXPECT_EQ(splitListText(""), V{});
  const std::string longPiece(4095, 'x');
  const std::string text = "a|" + longPiece + "|b";
  EXPECT_EQ(splitListText(text), (V{"a"}));
  const std::string fits(4094, 'y');
  EXPECT_EQ(splitListText(fits + "|z").size(), 2u);
}

// A header always gives at least one title, even an empty one, and a trailing empty title is
// dropped. rowCells pads a short row with empty cells and cuts a long one to the column count.
TEST(GuiListViewText, HeaderGivesColumnsAndRowsFillThemExactly) {
  using V = std::vector<std::string_view>;
  EXPECT_EQ(columnTitles("Name|Size|Kind"), (V{"Name", "Size", "Kind"}));
  EXPECT_EQ(columnTitles("One"), (V{"One"}));
  EXPECT_EQ(columnTitles(""), (V{""}));
  EXPECT_EQ(columnTitles("a||c|"), (V{"a", "", "c"}));
  struct Row {
    const char* text;
    size_t columns;
    V cells;
  };
  const Row rows[] = {
      {"a|b|c", 3, {"a", "b", "c"}},
      {"a", 3, {"a", "", ""}},
      {"a|b|c|d|e", 2, {"a", "b"}},
      {"", 2, {"", ""}},
      {"|b", 3, {"", "b", ""}},
      {"a||c", 3, {"a", "", "c"}},
  };
  for (const Row& row : rows) EXPECT_EQ(rowCells(row.text, row.columns), row.cells) << row.text;
}

// Width and height −1 mean the kind has no default size. Styles are compared as defaultStyle |
// addedStyle, so a bit may sit in either part.
TEST(GuiControlKinds, DefaultStylesAndSizes) {
  struct Row {
    ControlType type;
    const char* className;
    uint32_t total;  // default style with the added bits
    int width, height;
  };
  const Row rows[] = {
      {ControlType::Edit, "edit", 3215556, 200, 150},
      {ControlType::Combo, "Combobox", 2162754, 200, 150},
      {ControlType::List, "Listbox", 10551299, 200, 150},
      {ControlType::TreeView, "SysTreeView32", 65591, 150, 150},
      {ControlType::ListView, "SysListView32",
       WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL, 150, 150},
      {ControlType::Checkbox, "button", 65539, -1, -1},
      {ControlType::Group, "button", 131079, 200, 150},
      {ControlType::Input, "edit", WS_TABSTOP | ES_AUTOHSCROLL, 200, 20},
      {ControlType::Date, "SysDateTimePick32", WS_TABSTOP | DTS_LONGDATEFORMAT, 200, 20},
  };
  for (const Row& row : rows) {
    const ControlKind& kind = controlKind(row.type);
    EXPECT_STREQ(kind.className, row.className);
    EXPECT_EQ(kind.defaultStyle | kind.addedStyle, row.total) << row.className;
    EXPECT_EQ(kind.defaultWidth, row.width) << row.className;
    EXPECT_EQ(kind.defaultHeight, row.height) << row.className;
  }
  // Menu items have no window class.
  EXPECT_EQ(controlKind(ControlType::MenuItem).className, nullptr);
  EXPECT_EQ(controlKind(ControlType::Button).defaultResize, 768);
  EXPECT_EQ(controlKind(ControlType::Input).defaultResize, 512);
  EXPECT_EQ(controlKind(ControlType::Label).defaultResize, 1);
}

// Script colours are 0xRRGGBB while a Win32 COLORREF is 0x00BBGGRR, so swapping red and blue
// converts between them. Applying the swap twice returns the input.
TEST(GuiColours, SwapRedAndBlue) {
  EXPECT_EQ(swapRedBlue(0x112233), 0x332211);
  EXPECT_EQ(swapRedBlue(swapRedBlue(0xABCDEF)), 0xABCDEF);
}

}  // namespace
}  // namespace wexlar::gui

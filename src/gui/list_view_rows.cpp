/*
 * Manages a list view's columns and rows through its window messages. Every row's lParam holds an
 * item's control ID, and each lookup by ID goes through LVM_FINDITEMA, so row positions need not
 * be tracked. Row text is split into cells for the current column count, which is taken as at
 * least 1. Column widths only ever grow to fit new text.
 */
#include "gui/list_view_rows.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "gui/gui_types.h"

namespace wexlar::gui {

namespace {

// Room around a text in its column: the header's and the cells' margins.
constexpr int kColumnPadding = 16;
// Reading a cell doubles its buffer up to this size.
constexpr size_t kLongestCell = size_t{1} << 24;

// Counts the header's items, and gives 0 when there is no header or the count fails.
int columnCount(HWND view) {
  const auto header = reinterpret_cast<HWND>(SendMessageA(view, LVM_GETHEADER, 0, 0));
  const auto count = header ? SendMessageA(header, HDM_GETITEMCOUNT, 0, 0) : 0;
  return count > 0 ? static_cast<int>(count) : 0;
}

// Width of the text in the view's font plus kColumnPadding.
int textWidth(HWND view, const std::string& text) {
  return static_cast<int>(SendMessageA(view, LVM_GETSTRINGWIDTHA, 0,
                                       reinterpret_cast<LPARAM>(text.c_str()))) +
         kColumnPadding;
}

// Widens a column that its new text would not fit; columns never shrink.
void fitColumn(HWND view, int column, const std::string& text) {
  const int width = textWidth(view, text);
  if (width > SendMessageA(view, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0))
    SendMessageA(view, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(width, 0));
}

int findRow(HWND view, int32_t id) {
  LVFINDINFOA find{};
  find.flags = LVFI_PARAM;
  find.lParam = id;
  // A start of -1 searches from the first row, and the result is -1 when no row has the ID.
  return static_cast<int>(
      SendMessageA(view, LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
}

// Sets the cells of row `row` from column `first` on.
void setCells(HWND view, int row, const std::vector<std::string_view>& cells, size_t first) {
  std::string text;
  for (size_t column = first; column < cells.size(); ++column) {
    text.assign(cells[column]);
    LVITEMA item{};
    item.iSubItem = static_cast<int>(column);
    item.pszText = text.data();
    SendMessageA(view, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    fitColumn(view, static_cast<int>(column), text);
  }
}

// LVM_GETITEMTEXTA returns the characters copied, so a result that fills the buffer may be cut.
// The buffer doubles until the text fits or reaches kLongestCell: a 300-character cell returns 255
// from 256 bytes, then fits in 512.
std::string cellText(HWND view, int row, int column) {
  std::string buffer(256, '\0');
  for (;;) {
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = buffer.data();
    item.cchTextMax = static_cast<int>(buffer.size());
    const auto length = static_cast<size_t>(std::max<LRESULT>(
        SendMessageA(view, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)),
        0));
    // The control may answer with a pointer to its own copy.
    if (length + 1 < buffer.size() || buffer.size() >= kLongestCell)
      return item.pszText ? std::string(item.pszText, length) : std::string();
    buffer.assign(buffer.size() * 2, '\0');
  }
}

}  // namespace

void addColumns(HWND view, std::string_view header) {
  // Sets only the full-row-select bit and leaves the other extended styles as they were.
  SendMessageA(view, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  std::string title;
  int column = 0;
  for (std::string_view piece : columnTitles(header)) {
    title.assign(piece);
    LVCOLUMNA entry{};
    entry.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    entry.pszText = title.data();
    entry.cx = textWidth(view, title);
    entry.iSubItem = column;
    SendMessageA(view, LVM_INSERTCOLUMNA, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&entry));
    ++column;
  }
}

bool appendRow(HWND view, int32_t id, std::string_view text) {
  const std::vector<std::string_view> cells =
      rowCells(text, static_cast<size_t>(std::max(columnCount(view), 1)));
  std::string first(cells.front());
  LVITEMA item{};
  item.mask = LVIF_TEXT | LVIF_PARAM;
  // Inserting at the current count appends the row. Column 0 is written by the insert and the
  // other cells from column 1 on.
  item.iItem = static_cast<int>(SendMessageA(view, LVM_GETITEMCOUNT, 0, 0));
  item.pszText = first.data();
  item.lParam = id;
  const auto row = static_cast<int>(
      SendMessageA(view, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
  if (row < 0) return false;
  fitColumn(view, 0, first);
  setCells(view, row, cells, 1);
  return true;
}

bool setRowText(HWND view, int32_t id, std::string_view text) {
  const int row = findRow(view, id);
  if (row < 0) return false;
  // Rewrites every cell, column 0 included.
  setCells(view, row, rowCells(text, static_cast<size_t>(std::max(columnCount(view), 1))), 0);
  return true;
}

// Joins one cell per column, for example "a", "" and "c" become "a||c".
std::string rowText(HWND view, int32_t id) {
  const int row = findRow(view, id);
  if (row < 0) return {};
  std::string joined;
  const int columns = std::max(columnCount(view), 1);
  for (int column = 0; column < columns; ++column) {
    if (column > 0) joined += '|';
    joined += cellText(view, row, column);
  }
  return joined;
}

// Searches from the first row for a selected one. Both no selection and a failed read give 0.
int32_t selectedItem(HWND view) {
  const auto row = static_cast<int>(
      SendMessageA(view, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), MAKELPARAM(LVNI_SELECTED, 0)));
  if (row < 0) return 0;
  LVITEMA item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  if (!SendMessageA(view, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item))) return 0;
  return static_cast<int32_t>(item.lParam);
}

void deleteRow(HWND view, int32_t id) {
  const int row = findRow(view, id);
  if (row >= 0) SendMessageA(view, LVM_DELETEITEM, static_cast<WPARAM>(row), 0);
}

}  // namespace wexlar::gui

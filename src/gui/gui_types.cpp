/*
 * Holds the window-free facts that the GUI built-ins consult: one constant ControlKind record per
 * control type, the layout cursor's stepping, the docking arithmetic applied when a client area
 * changes size, the cursor ID table, a fixed ring of pending events, date-text parsing and the
 * splitting of "|" list texts that column titles and row cells reuse. controlKind hands out
 * references to namespace-scope constants, so callers may keep them for the program's lifetime.
 * The event ring counts pushes and reads without bound and maps them onto slots modulo the
 * capacity.
 */
#include "gui/gui_types.h"

#include <windows.h>
#include <commctrl.h>

#include "core/leading_digits.h"

namespace wexlar::gui {

namespace {

// The record for every type with no window of its own: its class name is null, it gets no cursor
// placement, and it gets no group rule. The default case of controlKind returns it for TabItem,
// ContextMenu, Menu, MenuItem, TreeItem and ListViewItem.
constexpr ControlKind kNoWindow{nullptr, 0, 0, 0, -1, -1, false, false, 0, false, false};

// Used only when the script passes -1 as the style; ES_MULTILINE sits in kEdit's added style
// instead, so a script style can never drop it.
constexpr uint32_t kEditDefault =
    WS_VSCROLL | WS_HSCROLL | ES_WANTRETURN | ES_AUTOHSCROLL | ES_AUTOVSCROLL;
constexpr uint32_t kListDefault = WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY;
constexpr uint32_t kTreeDefault =
    TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_DISABLEDRAGDROP | TVS_SHOWSELALWAYS;

// clang-format off
constexpr ControlKind kCombo{"Combobox", WS_VSCROLL | CBS_AUTOHSCROLL | CBS_DROPDOWN, WS_TABSTOP,
                             WS_EX_CLIENTEDGE, 200, 150, true, true, 512, true, true};
constexpr ControlKind kList{"Listbox", kListDefault, WS_TABSTOP, WS_EX_CLIENTEDGE, 200, 150,
                            true, true, 1, true, true};
constexpr ControlKind kEdit{"edit", kEditDefault, WS_TABSTOP | ES_MULTILINE, WS_EX_CLIENTEDGE,
                            200, 150, true, true, 1, true, true};
// Same "edit" class as kEdit but without ES_MULTILINE and 20 high, which makes it the single-line
// field.
constexpr ControlKind kInput{"edit", ES_AUTOHSCROLL, WS_TABSTOP, WS_EX_CLIENTEDGE, 200, 20,
                             true, true, 512, true, true};
constexpr ControlKind kGroup{"button", 0, WS_GROUP | BS_GROUPBOX, 0, 200, 150, true, true, 1,
                             true, true};
constexpr ControlKind kDate{"SysDateTimePick32", DTS_LONGDATEFORMAT, WS_TABSTOP,
                            WS_EX_CLIENTEDGE, 200, 20, true, true, 512, true, true};
constexpr ControlKind kPic{"static", SS_NOTIFY, SS_BITMAP, 0, 150, 150, false, false, 768, true,
                           true};
constexpr ControlKind kIcon{"static", SS_NOTIFY, WS_TABSTOP | SS_ICON, 0, -1, -1, false, false,
                            768, true, true};
constexpr ControlKind kProgress{"msctls_progress32", 0, 0, 0, -1, -1, false, false, 1, true,
                                true};
// The only window type whose style skips the group rule.
constexpr ControlKind kAvi{"SysAnimate32", ACS_TRANSPARENT, 0, 0, 150, 150, false, false, 768,
                           true, false};
constexpr ControlKind kTab{"SysTabControl32", 0, WS_CLIPSIBLINGS | WS_TABSTOP, 0, 150, 150,
                           false, false, 768, true, true};
constexpr ControlKind kTree{"SysTreeView32", kTreeDefault, WS_TABSTOP, 0, 150, 150, false, false,
                            -1, true, true};
// Report view with its columns, the selection shown without the focus, one row at a time.
constexpr ControlKind kListView{"SysListView32", LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL,
                                WS_TABSTOP, WS_EX_CLIENTEDGE, 150, 150, true, true, 1, true, true};
constexpr ControlKind kSlider{"msctls_trackbar32", TBS_AUTOTICKS, 0, 0, -1, -1, false, false, 1,
                              true, true};
// Zero size and not placed by the cursor, so no layout position is taken from or consumed by it.
constexpr ControlKind kUpDown{"msctls_updown32", UDS_SETBUDDYINT | UDS_ALIGNRIGHT, 0, 0, 0, 0,
                              false, false, 0, false, true};
constexpr ControlKind kLabel{"static", 0, SS_NOTIFY, 0, -1, -1, true, true, 1, true, true};
constexpr ControlKind kButton{"button", 0, BS_NOTIFY | WS_TABSTOP, WS_EX_WINDOWEDGE, -1, -1,
                              true, true, 768, true, true};
constexpr ControlKind kCheckbox{"button", 0, WS_TABSTOP | BS_AUTOCHECKBOX, 0, -1, -1, true, true,
                                512, true, true};
constexpr ControlKind kRadio{"button", 0, BS_AUTORADIOBUTTON, 0, -1, -1, true, true, 512, true,
                             true};
// clang-format on

}  // namespace

const ControlKind& controlKind(ControlType type) noexcept {
  switch (type) {
    case ControlType::Combo: return kCombo;
    case ControlType::List: return kList;
    case ControlType::Edit: return kEdit;
    case ControlType::Input: return kInput;
    case ControlType::Group: return kGroup;
    case ControlType::Date: return kDate;
    case ControlType::Pic: return kPic;
    case ControlType::Icon: return kIcon;
    case ControlType::Progress: return kProgress;
    case ControlType::Avi: return kAvi;
    case ControlType::Tab: return kTab;
    case ControlType::TreeView: return kTree;
    case ControlType::Slider: return kSlider;
    case ControlType::ListView: return kListView;
    case ControlType::UpDown: return kUpDown;
    case ControlType::Label: return kLabel;
    case ControlType::Button: return kButton;
    case ControlType::Checkbox: return kCheckbox;
    case ControlType::Radio: return kRadio;
    default: return kNoWindow;
  }
}

// Offsets are applied before the size is updated, so cell mode (2) steps by the previous control's
// size. Example: x=10, width=100, then left=5 in mode 2 gives x=115, and a given w=40 then becomes
// the width for the next step.
void LayoutCursor::placeNext(int32_t mode, int32_t left, int32_t top, int32_t w,
                             int32_t h) noexcept {
  if (mode == 0) {
    if (left != -1) x += left;
    if (top != -1) y += top;
  } else if (mode == 2) {
    if (left != -1) x += left + width;
    if (top != -1) y += top + height;
  } else {
    if (left != -1) x = left;
    if (top != -1) y = top;
  }
  if (w > 0) width = w;
  if (h > 0) height = h;
}

// x and y are always overwritten, so -1 puts them back to "not set"; width and height change only
// when positive.
void LayoutCursor::set(int32_t left, int32_t top, int32_t w, int32_t h) noexcept {
  x = left;
  y = top;
  if (w > 0) width = w;
  if (h > 0) height = h;
}

// The bits read here are 2/4 (left/right edge kept), 32/64 (top/bottom edge kept), 256/512
// (width/height kept) and 128/8 (centring when the size is kept with no edge).
Geometry dockedGeometry(const Geometry& r, int32_t f, int32_t w0, int32_t h0, int32_t w,
                        int32_t h) noexcept {
  // A zero reference size would divide by zero, so the reference geometry is returned unchanged.
  if (w0 == 0 || h0 == 0) return r;
  // Plain proportional scaling is the base every flag corrects. Example: x=50 with w0=200 and
  // w=400 gives x=100.
  Geometry g{r.x * w / w0, r.y * h / h0, r.width * w / w0, r.height * h / h0};
  if (f == 0) return g;
  // With the width kept and no edge pinned, 128 moves x by half the size change; otherwise a
  // control in the right half keeps its scaled right gap. Example: w0=200, x=150, width 30, w=400
  // gives a gap of 20, scaled to 40, so x=330.
  if (f & 256) {
    g.width = r.width;
    if (!(f & (2 | 4))) {
      if (f & 128)
        g.x = (2 * r.x - w0 + w) / 2;
      else if (g.x > w / 2)
        g.x = w - (w0 - r.width - r.x) * w / w0 - r.width;
    }
  }
  if (f & 512) {
    g.height = r.height;
    if (!(f & (32 | 64))) {
      if (f & 8)
        g.y = (2 * r.y - h0 + h) / 2;
      else if (g.y > h / 2)
        g.y = h - (h0 - r.height - r.y) * h / h0 - r.height;
    }
  }
  // Applied after the centring above, so an edge bit wins over it.
  if (f & 2) g.x = r.x;
  // With 2 as well, the width grows by the client width change. Alone, the right gap stays as it
  // was: x=150, width 30, w0=200, w=400 and a scaled width of 60 give x=320, right edge 380, gap
  // 20.
  if (f & 4) {
    if (f & 2)
      g.width = r.width + w - w0;
    else
      g.x = r.x + r.width + w - w0 - g.width;
  }
  // Vertical counterpart of bits 2 and 4, with 32 and 64 ordered the same way.
  if (f & 32) g.y = r.y;
  if (f & 64) {
    if (f & 32)
      g.height = r.height + h - h0;
    else
      g.y = r.y + r.height + h - h0 - g.height;
  }
  return g;
}

// IDs 2, 6, 8 and any value not listed fall to the default arrow.
int systemCursorFor(int32_t cursorId) noexcept {
  // clang-format off
  switch (cursorId) {
    case 0: return 32649;   // IDC_HAND
    case 1: return 32650;   // IDC_APPSTARTING
    case 3: return 32515;   // IDC_CROSS
    case 4: return 32651;   // IDC_HELP
    case 5: return 32513;   // IDC_IBEAM
    case 7: return 32648;   // IDC_NO
    case 9: return 32646;   // IDC_SIZEALL
    case 10: return 32643;  // IDC_SIZENESW
    case 11: return 32645;  // IDC_SIZENS
    case 12: return 32642;  // IDC_SIZENWSE
    case 13: return 32644;  // IDC_SIZEWE
    case 14: return 32516;  // IDC_UPARROW
    case 15: return 32514;  // IDC_WAIT
    default: return 32512;  // IDC_ARROW
  }
  // clang-format on
}

// A push always succeeds. Once more than 16 are unread, read_ is pulled forward past the slot just
// overwritten. Example: 17 pushes with no take give written_=17 and read_=1, and slot 0 holds the
// 17th event.
void EventQueue::push(GuiEvent&& event) {
  ring_[written_ % kCapacity] = std::move(event);
  ++written_;
  if (read_ + kCapacity < written_) read_ = written_ - kCapacity;
}

// The slot is left moved-from; it is next written by a later push.
bool EventQueue::take(GuiEvent& out) {
  if (empty()) return false;
  out = std::move(ring_[read_ % kCapacity]);
  ++read_;
  return true;
}

// Fields sit at fixed offsets: year 0-3, month 5-6, day 8-9, one separator, then hour, minute and
// second two apart with a separator between. Each field is set only while enough characters
// remain, so a short text updates just the leading fields and keeps the rest.
void applyDateText(std::string_view text, bool withDate, DateFields& fields) noexcept {
  if (text.size() < 4) return;
  size_t pos = 0;
  const auto remaining = [&] { return text.size() - pos; };
  if (withDate) {
    fields.year = leadingDigitsValue(text.substr(0, 4));
    pos = 4;
    // Three characters are one separator plus two digits.
    if (remaining() >= 3) {
      fields.month = leadingDigitsValue(text.substr(pos + 1, 2));
      pos += 3;
      if (remaining() >= 3) {
        fields.day = leadingDigitsValue(text.substr(pos + 1, 2));
        pos += 3;
        // The separator between date and time is skipped only when more text follows.
        if (remaining() > 0) ++pos;
      }
    }
  }
  // The hour has no separator before it, so only two characters are needed.
  if (remaining() >= 2) {
    fields.hour = leadingDigitsValue(text.substr(pos, 2));
    pos += 2;
    if (remaining() >= 3) {
      fields.minute = leadingDigitsValue(text.substr(pos + 1, 2));
      pos += 3;
      if (remaining() >= 3) fields.second = leadingDigitsValue(text.substr(pos + 1, 2));
    }
  }
}

// The pieces are views into `text`, which must outlive the returned vector. An empty text gives no
// entries.
std::vector<std::string_view> splitListText(std::string_view text) {
  constexpr size_t kLongestEntry = 4094;
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (start < text.size()) {
    const size_t bar = text.find('|', start);
    const size_t end = bar == std::string_view::npos ? text.size() : bar;
    // An over-long piece is dropped together with everything after it.
    if (end - start > kLongestEntry) break;
    pieces.push_back(text.substr(start, end - start));
    if (bar == std::string_view::npos) break;
    // After a trailing "|", start equals the size, so the loop ends without an empty entry.
    start = bar + 1;
  }
  return pieces;
}

std::vector<std::string_view> columnTitles(std::string_view header) {
  std::vector<std::string_view> titles = splitListText(header);
  // One empty view stands for the untitled column.
  if (titles.empty()) titles.emplace_back();
  return titles;
}

std::vector<std::string_view> rowCells(std::string_view row, size_t columns) {
  std::vector<std::string_view> cells = splitListText(row);
  // resize truncates extra cells or pads with empty views.
  cells.resize(columns);
  return cells;
}

}  // namespace wexlar::gui

#pragma once
// The plain facts of script GUIs that need no window: control types and what
// each is made of, control IDs, the layout cursor, docking arithmetic, the
// event ring, date texts, list texts and list-view rows. The window side
// builds on these.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wexlar::gui {

constexpr int kMaxWindows = 1024;
constexpr int kControlSlots = 4099;   // indices 0..4098, 0..2 unused
constexpr int kFirstControl = 3;
constexpr int kLastControl = 4098;
constexpr int kNoTabPage = 255;

enum class ControlType : uint8_t {
  Combo = 0, List = 1, Edit = 2, Input = 3, Group = 4, Date = 5, Pic = 6, Icon = 7,
  Progress = 8, Avi = 9, Tab = 10, TabItem = 11, ContextMenu = 12, Menu = 14, MenuItem = 15,
  TreeView = 16, TreeItem = 17, Slider = 18, ListView = 19, ListViewItem = 20, UpDown = 21,
  Label = 22, Button = 23, Checkbox = 24, Radio = 25,
};

// How a window control of one type is made.
struct ControlKind {
  const char* className;       // nullptr: no window of its own
  uint32_t defaultStyle;       // used when the script gives -1
  uint32_t addedStyle;         // always added
  uint32_t defaultExStyle;     // used when the script gives -1
  int defaultWidth, defaultHeight;  // -1: none (self-sizing or passed as is)
  bool guiFont;                // gets DEFAULT_GUI_FONT at creation
  bool defaultFontApplies;     // gets the window's GUISetFont default
  int16_t defaultResize;       // docking used when GUIResizeMode is 0 (-1: keep 0)
  bool placedByCursor;         // goes through the layout cursor
  bool groupRule;              // its style goes through the group rule
};
const ControlKind& controlKind(ControlType type) noexcept;

// Control IDs: window index × 4099 + control index; 0 when either is -1.
constexpr int32_t makeControlId(int window, int control) noexcept {
  return (window < 0 || control < 0) ? 0 : window * kControlSlots + control;
}
struct ControlAddress {
  int window = -1;
  int control = -1;
};
// The two parts of a non-negative ID (no check of the table).
constexpr ControlAddress splitControlId(int32_t id) noexcept {
  return {id / kControlSlots, id % kControlSlots};
}
// The ID in window `window` whose low 16 bits are `identifier`, as a menu
// command carries it: one window's IDs span fewer than 65536 values, so the
// window gives back the rest. 0 when no control slot fits.
constexpr int32_t controlIdFromCommand(int window, uint16_t identifier) noexcept {
  const int32_t first = makeControlId(window, 0);
  const int32_t control = static_cast<int32_t>((identifier - static_cast<uint32_t>(first)) & 0xFFFF);
  return window >= 0 && control < kControlSlots ? first + control : 0;
}

// Where the next control goes; -1 in a field means not set yet.
struct LayoutCursor {
  int32_t x = -1, y = -1, width = -1, height = -1;
  // Moves the cursor for a control given x, y, width, height (-1: not given)
  // in coordinate mode 0 (relative), 1 (absolute) or 2 (cell).
  void placeNext(int32_t mode, int32_t left, int32_t top, int32_t w, int32_t h) noexcept;
  void set(int32_t left, int32_t top, int32_t w, int32_t h) noexcept;
};

struct Geometry {
  int32_t x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Geometry&) const = default;
};
// A control's place after its window's client area went from the reference
// size (w0, h0) to (w, h), given its reference geometry and docking flags.
Geometry dockedGeometry(const Geometry& reference, int32_t flags, int32_t w0, int32_t h0,
                        int32_t w, int32_t h) noexcept;

// The system cursor resource number shown for a GUI cursor ID.
int systemCursorFor(int32_t cursorId) noexcept;

// Special event codes.
enum EventCode : int32_t {
  kEventClose = -3, kEventMinimize = -4, kEventRestore = -5, kEventMaximize = -6,
  kEventPrimaryDown = -7, kEventPrimaryUp = -8, kEventSecondaryDown = -9,
  kEventSecondaryUp = -10, kEventMouseMove = -11,
};

struct GuiEvent {
  int32_t code = 0;
  std::string function;
  void* window = nullptr;
  void* control = nullptr;
  int32_t x = 0, y = 0;
};

// The event ring: at most 16 events wait; beyond that the oldest are lost.
class EventQueue {
 public:
  static constexpr uint32_t kCapacity = 16;
  void push(GuiEvent&& event);
  bool take(GuiEvent& out);
  bool empty() const noexcept { return read_ == written_; }

 private:
  std::array<GuiEvent, kCapacity> ring_{};
  uint64_t written_ = 0, read_ = 0;
};

// Date and time fields as the date text sets them.
struct DateFields {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
// Applies a date text ("YYYY/MM/DD HH:MM:SS", any single separators; without
// the date part "HH:MM:SS") to `fields`; fewer than 4 characters change nothing.
void applyDateText(std::string_view text, bool withDate, DateFields& fields) noexcept;

// The entries of a list text split at "|": an empty piece between separators
// is an entry, a trailing separator adds nothing, and a piece longer than 4094
// characters ends the list.
std::vector<std::string_view> splitListText(std::string_view text);

// The column titles of a list view's header text, split as a list text; an
// empty text still gives one (untitled) column, so that rows can show.
std::vector<std::string_view> columnTitles(std::string_view header);
// Exactly `columns` cell texts of a row text split as a list text: pieces
// beyond the last column are left out, missing ones are empty.
std::vector<std::string_view> rowCells(std::string_view row, size_t columns);

// 0xRRGGBB to the platform's 0xBBGGRR (and back: the swap is its own inverse).
constexpr int32_t swapRedBlue(int32_t colour) noexcept {
  return (colour & 0xFF00FF00) | ((colour & 0xFF) << 16) | ((colour >> 16) & 0xFF);
}

}  // namespace wexlar::gui

// The built-ins that change, read and delete the controls of script windows.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cstring>
#include <optional>
#include <string>

#include "core/array_ops.h"
#include "engine/options.h"
#include "gui/control_image.h"
#include "gui/gui_arguments.h"
#include "gui/gui_builtin_families.h"
#include "gui/gui_control_create.h"
#include "gui/gui_control_destroy.h"
#include "gui/gui_manager.h"
#include "gui/list_view_rows.h"

namespace wexlar {

using gui::ControlType;
using gui::GuiControl;
using gui::GuiManager;
using gui::GuiWindow;
using gui::guiManager;
using gui::ResolvedControl;

namespace {

// The control named by argument 0, resolved through the manager. A missing argument resolves id 0.
ResolvedControl resolve(BuiltinCall& call) {
  return guiManager().resolveControlId(call.args.intOr(0, 0));
}

// The length is asked for first, and the buffer is sized one past it so GetWindowTextA has room
// for its NUL. The string is then cut back to the count actually copied, or to 0 on failure.
std::string windowText(HWND window) {
  std::string text;
  if (!window) return text;
  const auto length = static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
  text.resize(static_cast<size_t>(length) + 1);
  const int got = GetWindowTextA(window, text.data(), length + 1);
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return text;
}

// The text of list entry `index` of a combo (CB_…) or list box (LB_…).
std::string entryText(HWND window, bool combo, LRESULT index) {
  const UINT lengthMessage = combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN;
  const UINT textMessage = combo ? CB_GETLBTEXT : LB_GETTEXT;
  // An index out of range gets a negative error answer here, so the entry text is empty.
  const LRESULT length = SendMessageA(window, lengthMessage, static_cast<WPARAM>(index), 0);
  if (length < 0) return {};
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const LRESULT got = SendMessageA(window, textMessage, static_cast<WPARAM>(index),
                                   reinterpret_cast<LPARAM>(text.data()));
  text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return text;
}

// --- data ---

LRESULT setListData(HWND window, bool combo, std::string_view data, std::string_view selected,
                    int32_t id) {
  // If data is the start of an existing entry (searched from the first entry), that entry is
  // selected and the select answer is returned, with nothing added. Otherwise empty data, or data
  // starting with "|", clears the list first. The rest is split into entries and added, and then
  // the first entry starting with selected is chosen. Example: entries "apple" and "pear" with
  // data "pe" only select "pear"; data "|a|b" with selected "b" leaves exactly a and b, with b
  // selected.
  const UINT find = combo ? CB_FINDSTRING : LB_FINDSTRING;
  const UINT select = combo ? CB_SETCURSEL : LB_SETCURSEL;
  const std::string wanted(data);
  const LRESULT existing =
      data.empty() ? -1 : SendMessageA(window, find, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(wanted.c_str()));
  if (existing >= 0) return SendMessageA(window, select, static_cast<WPARAM>(existing), 0);
  // Data without a leading "|" is added after the entries already there.
  if (data.empty() || data.front() == '|') {
    SendMessageA(window, combo ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
    if (!data.empty()) data.remove_prefix(1);
  }
  std::string entry;
  for (std::string_view piece : gui::splitListText(data)) {
    entry.assign(piece);
    SendMessageA(window, combo ? CB_ADDSTRING : LB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(entry.c_str()));
  }
  if (!selected.empty()) {
    const std::string start(selected);
    const LRESULT match = SendMessageA(window, find, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(start.c_str()));
    if (match >= 0) SendMessageA(window, select, static_cast<WPARAM>(match), 0);
  }
  return id;
}

int guiCtrlSetData(BuiltinCall& call) {
  const ResolvedControl found = resolve(call);
  if (!found) return call.returnInt(0);
  GuiControl& control = *found.control;
  const std::string data(call.args.textOr(1, ""));
  // The third argument means something different per type. In a list it names the entry to select.
  // In an edit control, when it is not empty, it replaces only the selection instead of the whole
  // text.
  const std::string_view fallback = call.args.textOr(2, "");
  HWND h = control.handle;
  int64_t result = 1;
  switch (control.type) {
    case ControlType::Combo:
    case ControlType::List:
      result = setListData(h, control.type == ControlType::Combo, data, fallback, found.id());
      break;
    case ControlType::Edit:
      if (!fallback.empty()) {
        SendMessageA(h, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(data.c_str()));
        // In replace mode the answer of EM_REPLACESEL is not used, and the call answers 0.
        result = 0;
      } else {
        result = SetWindowTextA(h, data.c_str()) ? 1 : 0;
      }
      break;
    case ControlType::Date:
      result = gui::setDateText(h, data, true);
      break;
    case ControlType::Progress:
      // atoi gives 0 for text that is not a number, so such data moves the bar to position 0.
      result = SendMessageA(h, PBM_SETPOS, static_cast<WPARAM>(std::atoi(data.c_str())), 0);
      break;
    case ControlType::Slider:
      // TRUE asks the slider to redraw at its new position.
      result = SendMessageA(h, TBM_SETPOS, TRUE, std::atoi(data.c_str()));
      break;
    case ControlType::ListViewItem:
      // A list view row is written through its partner window, addressed by the row's id.
      result = gui::setRowText(control.partner, found.id(), data) ? 1 : 0;
      break;
    case ControlType::Pic:
    case ControlType::Icon:
    case ControlType::UpDown:
      // These types take no data, and the answer -1 reports that.
      result = -1;
      break;
    default:
      // A control with no window handle answers 0.
      result = h && SetWindowTextA(h, data.c_str()) ? 1 : 0;
      break;
  }
  // The answer is stored as Int32 when it fits in 32 bits, and as Int64 otherwise.
  if (result == static_cast<int32_t>(result))
    call.result.setInt32(static_cast<int32_t>(result));
  else
    call.result.setInt64(result);
  return 0;
}

// --- state ---

void setRadioGroup(GuiWindow& window, int index, int32_t state) {
  // A radio group runs back to the nearest radio with WS_GROUP, or to the first radio with no
  // radio before it. It runs forward to the radio before the next WS_GROUP radio. Example: radios
  // at 5, 6, 7 and 8 with WS_GROUP on 5 and 8; index 6 gives first 5 and last 7.
  const auto isRadio = [&](int i) {
    const GuiControl* c = window.control(i);
    return c && c->type == ControlType::Radio;
  };
  const auto hasGroup = [&](int i) {
    // This is only reached for the control itself or for indexes already seen to hold a radio, so
    // the slot is never empty.
    return (GetWindowLongA(window.controls[i]->handle, GWL_STYLE) & WS_GROUP) != 0;
  };
  int first = index;
  while (!hasGroup(first) && isRadio(first - 1)) --first;
  int last = index;
  while (isRadio(last + 1) && !hasGroup(last + 1)) ++last;
  // Every radio in the group is cleared first, so at most one ends up checked.
  for (int i = first; i <= last; ++i)
    SendMessageA(window.controls[i]->handle, BM_SETCHECK, BST_UNCHECKED, 0);
  // State 1 checks this radio. Any other state, such as 4, leaves the whole group unchecked, and
  // the group's first radio gets WS_TABSTOP so the keyboard can still reach the group.
  if ((state & 3) == 1) {
    SendMessageA(window.controls[index]->handle, BM_SETCHECK, BST_CHECKED, 0);
  } else {
    HWND head = window.controls[first]->handle;
    SetWindowLongA(head, GWL_STYLE, GetWindowLongA(head, GWL_STYLE) | WS_TABSTOP);
  }
}

int guiCtrlSetState(BuiltinCall& call) {
  const ResolvedControl found = resolve(call);
  if (!found) return call.returnInt(0);
  GuiManager& manager = guiManager();
  GuiWindow& window = *found.window;
  GuiControl& control = *found.control;
  // A negative state counts as 0.
  int32_t state = std::max(0, call.args.intOr(1, 0));
  // Bit 256 moves the focus before any change specific to the type.
  if (state & 256) manager.focusControl(window, found.controlIndex);
  switch (control.type) {
    case ControlType::Avi:
      // For an animation, low bits 0 stop it and 1 play it from frame 0 to the end, repeating.
      // Both return the message's answer at once, so the common enable and show handling below is
      // skipped. Any other value sends ACM_OPEN with no name, which closes the clip.
      if ((state & 7) == 0) {
        call.result.setInt64(SendMessageA(control.handle, ACM_STOP, 0, 0));
        return 0;
      }
      if ((state & 7) == 1) {
        call.result.setInt64(SendMessageA(control.handle, ACM_PLAY, static_cast<WPARAM>(-1),
                                          MAKELPARAM(0, 0xFFFF)));
        return 0;
      }
      SendMessageA(control.handle, ACM_OPENA, 0, 0);
      break;
    case ControlType::TabItem:
      // A tab item given the show bit only records its page in pendingTabPage; the page is not
      // switched in this call.
      if (state & 16) window.pendingTabPage = control.tabPage;
      break;
    case ControlType::MenuItem:
    case ControlType::Menu: {
      MENUITEMINFOA item{};
      item.cbSize = sizeof item;
      item.fMask = MIIM_STATE;
      // The whole menu state is rebuilt from the bits, so any bit left out clears that state: 128
      // grayed, 1 checked, 256 highlighted, 512 default. State 1 therefore gives an enabled,
      // checked item.
      item.fState = ((state & 128) ? MFS_GRAYED : 0) | ((state & 1) ? MFS_CHECKED : 0) |
                    ((state & 256) ? MFS_HILITE : 0) | ((state & 512) ? MFS_DEFAULT : 0);
      SetMenuItemInfoA(control.menu, static_cast<UINT>(found.id()), FALSE, &item);
      // The menu bar is redrawn so that a change to a top-level item shows at once.
      DrawMenuBar(window.handle);
      break;
    }
    case ControlType::TreeItem:
      // Only a tree with check boxes, and a state containing bit 1 or 4, changes the check image.
      // A state of exactly 1 picks image 2 (checked); any other picks image 1 (unchecked), so 5
      // unchecks the item.
      if ((GetWindowLongA(control.partner, GWL_STYLE) & TVS_CHECKBOXES) && (state & 5)) {
        TVITEMA item{};
        item.mask = TVIF_STATE;
        item.hItem = control.treeItem;
        item.stateMask = TVIS_STATEIMAGEMASK;
        item.state = INDEXTOSTATEIMAGEMASK(state == 1 ? 2 : 1);
        SendMessageA(control.partner, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
      }
      // Bit 1024 expands the item. This works whether or not the tree has check boxes.
      if (state & 1024)
        SendMessageA(control.partner, TVM_EXPAND, TVE_EXPAND,
                     reinterpret_cast<LPARAM>(control.treeItem));
      break;
    case ControlType::Button:
      if (state & 512) {
        // Bit 512 makes the button the dialog's default. If the button already has the focus, it
        // is focused again through the manager.
        SendMessageA(window.handle, DM_SETDEFID, static_cast<WPARAM>(found.id()), 0);
        if (GetFocus() == control.handle) manager.focusControl(window, found.controlIndex);
      }
      break;
    case ControlType::Checkbox:
      // The low two bits go straight to BM_SETCHECK: 1 checks the box and 2 makes it
      // indeterminate. State 4 sends 0, which unchecks it.
      if (state & 7) SendMessageA(control.handle, BM_SETCHECK, static_cast<WPARAM>(state & 3), 0);
      break;
    case ControlType::Radio:
      if (state & 7) setRadioGroup(window, found.controlIndex, state & 3);
      break;
    default:
      break;
  }
  // Bits 8 to 128 (mask 248) change the window and the stored state. A control without a window
  // handle only has its stored bits changed.
  if (state & 248) {
    if (control.handle) {
      // Disable runs before enable and hide before show. So when both bits of a pair are given,
      // the second one wins on screen.
      if (state & 128) EnableWindow(control.handle, FALSE);
      if (state & 64) EnableWindow(control.handle, TRUE);
      if (state & 32) ShowWindow(control.handle, SW_HIDE);
      if (state & 16) ShowWindow(control.handle, SW_SHOWNOACTIVATE);
    }
    // Each pair replaces its own two stored bits, and keeps both when both were given. Bit 8 is
    // only ever set here, never cleared.
    if (state & (128 | 64)) control.state = static_cast<uint8_t>((control.state & ~(128 | 64)) | (state & (128 | 64)));
    if (state & (32 | 16)) control.state = static_cast<uint8_t>((control.state & ~(32 | 16)) | (state & (32 | 16)));
    if (state & 8) control.state |= 8;
    const gui::Geometry& r = control.reference;
    RECT area{r.x, r.y, r.x + r.width, r.y + r.height};
    // The part of the parent under the control's recorded place is redrawn.
    InvalidateRect(window.handle, &area, TRUE);
  }
  call.result.setInt32(found.id());
  return 0;
}

int guiCtrlGetState(BuiltinCall& call) {
  // With no argument, the empty ResolvedControl tests false and the answer is -1.
  const ResolvedControl found = call.args.has(0) ? resolve(call) : ResolvedControl{};
  if (!found) return call.returnInt(-1);
  // A list view tells which column's header was clicked, for sorting by it.
  const GuiControl& control = *found.control;
  call.result.setInt32(control.type == ControlType::ListView ? control.clickedColumn : control.state);
  return 0;
}

int32_t menuState(const ResolvedControl& found) {
  const GuiWindow& window = *found.window;
  // A window that has a context menu and no menu bar answers -1 for every menu item.
  if (!window.menuBar && window.contextMenu) return -1;
  MENUITEMINFOA item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_STATE;
  GetMenuItemInfoA(found.control->menu, static_cast<UINT>(found.id()), FALSE, &item);
  // A grayed or disabled item starts at 192, any other at 64. Then 256 is added for a highlight, 1
  // when checked, 4 always, and 512 for the default. Example: an enabled, checked default item
  // reads 64 + 1 + 4 + 512 = 581.
  int32_t value = (item.fState & 3) ? 192 : 64;
  if (item.fState & (MFS_HILITE | 32768)) value += 256;
  if (item.fState & MFS_CHECKED) value += 1;
  value += 4;
  if (item.fState & MFS_DEFAULT) value += 512;
  return value;
}

int guiRead(BuiltinCall& call) {
  // Unlike the other built-ins here, a missing argument resolves -1 here.
  const ResolvedControl found = guiManager().resolveControlId(call.args.intOr(0, -1));
  if (!found) return call.returnInt(0);
  const GuiControl& control = *found.control;
  HWND h = control.handle;
  switch (control.type) {
    case ControlType::Combo:
    case ControlType::List: {
      const bool combo = control.type == ControlType::Combo;
      const LRESULT selected = SendMessageA(h, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0);
      // With no selection, the control's window text is read instead.
      call.result.setString(selected >= 0 ? entryText(h, combo, selected) : windowText(h));
      return 0;
    }
    case ControlType::Progress:
      call.result.setInt32(static_cast<int32_t>(SendMessageA(h, PBM_GETPOS, 0, 0)));
      return 0;
    case ControlType::Tab:
      call.result.setInt32(static_cast<int32_t>(SendMessageA(h, TCM_GETCURSEL, 0, 0)));
      return 0;
    case ControlType::Slider:
      call.result.setInt32(static_cast<int32_t>(SendMessageA(h, TBM_GETPOS, 0, 0)));
      return 0;
    case ControlType::Checkbox:
    case ControlType::Radio: {
      const auto checked = static_cast<int32_t>(SendMessageA(h, BM_GETCHECK, 0, 0));
      // An unchecked box reads 4 rather than 0, the same value used to uncheck one in the
      // set-state call; 1 is checked and 2 indeterminate.
      call.result.setInt32(checked == 0 ? 4 : checked);
      return 0;
    }
    case ControlType::Menu:
    case ControlType::MenuItem:
      call.result.setInt32(menuState(found));
      return 0;
    case ControlType::TreeView: {
      int32_t id = 0;
      // The lParam stored on the caret item is the answer. With no such item, or a failed read,
      // the answer is 0.
      if (const auto item = reinterpret_cast<HTREEITEM>(
              SendMessageA(h, TVM_GETNEXTITEM, TVGN_CARET, 0))) {
        TVITEMA tv{};
        tv.mask = TVIF_PARAM;
        tv.hItem = item;
        if (SendMessageA(h, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv)))
          id = static_cast<int32_t>(tv.lParam);
      }
      call.result.setInt32(id);
      return 0;
    }
    case ControlType::ListView:
      call.result.setInt32(gui::selectedItem(h));
      return 0;
    case ControlType::ListViewItem:
      call.result.setString(gui::rowText(control.partner, found.id()));
      return 0;
    case ControlType::TreeItem: {
      TVITEMA tv{};
      tv.mask = TVIF_STATE;
      tv.hItem = control.treeItem;
      tv.stateMask = TVIS_STATEIMAGEMASK | TVIS_SELECTED;
      int32_t value = 0;
      if (SendMessageA(control.partner, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv))) {
        if (GetWindowLongA(control.partner, GWL_STYLE) & TVS_CHECKBOXES)
          value = ((tv.state & TVIS_STATEIMAGEMASK) >> 12) == 1 ? 4 : 1;
        if (tv.state & TVIS_SELECTED) value += 256;
      }
      call.result.setInt32(value);
      return 0;
    }
    default:
      call.result.setString(windowText(h));
      return 0;
  }
}

// --- images ---

void setTreeImages(GuiWindow& window, GuiControl& control, const std::string& file,
                   int32_t index, int32_t type) {
  // Only the small icon at index is extracted. With none, nothing changes. The icon is freed when
  // this function returns, since the list has its own copy.
  UniqueIcon small;
  if (ExtractIconExA(file.c_str(), index, nullptr, small.receive(), 1) == 0 || !small) return;
  GuiManager& manager = guiManager();
  // For a tree item, the tree is its partner. The image list belongs to the tree's own control
  // entry, which is found by its handle.
  HWND tree = control.type == ControlType::TreeView ? control.handle : control.partner;
  const int treeIndex = manager.findControlIndex(manager.findWindowIndex(window.handle), tree);
  GuiControl* owner = window.control(treeIndex);
  if (!owner) return;
  // The 16×16 list is made on first use and given to the tree. From then on the tree's control
  // entry owns it.
  if (!owner->imageList) {
    owner->imageList.reset(ImageList_Create(16, 16, ILC_COLOR | ILC_MASK, 1, 1));
    SendMessageA(tree, TVM_SETIMAGELIST, TVSIL_NORMAL,
                 reinterpret_cast<LPARAM>(owner->imageList.get()));
  }
  // The list keeps a copy of the icon.
  const int image = ImageList_ReplaceIcon(owner->imageList.get(), -1, small.get());
  // The item's current images are read first, so that the image type does not choose is kept. Bit
  // 2 sets the selected image and bit 4 the normal one.
  const auto setItem = [&](HTREEITEM item) {
    TVITEMA tv{};
    tv.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    tv.hItem = item;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
    if (type & 2) tv.iSelectedImage = image;
    if (type & 4) tv.iImage = image;
    SendMessageA(tree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
  };
  // For the whole tree, the indexes are stored on the window and applied to every item of this
  // tree made so far. The default type -1 has both bits set, so it sets both images.
  if (control.type == ControlType::TreeView) {
    if (type & 2) window.treeSelectedImage = image;
    if (type & 4) window.treeImage = image;
    for (int i = gui::kFirstControl; i <= window.highest; ++i) {
      const GuiControl* item = window.controls[i].get();
      if (item && item->type == ControlType::TreeItem && item->partner == tree)
        setItem(item->treeItem);
    }
  } else {
    setItem(control.treeItem);
  }
  InvalidateRect(tree, nullptr, TRUE);
}

// A button's icon: the whole icon file, or icon `index` of a file, large
// unless `type` is 0.
UniqueIcon buttonIcon(const std::string& file, int32_t index, int32_t type) {
  // A negative index loads the .ico file itself, and type is ignored.
  if (index < 0) return gui::loadIconFile(file);
  UniqueIcon large, small;
  // Both sizes are asked for. The one not returned is freed when this function returns.
  ExtractIconExA(file.c_str(), index, large.receive(), small.receive(), 1);
  return type == 0 ? std::move(small) : std::move(large);
}

int guiCtrlSetImage(BuiltinCall& call) {
  const ResolvedControl found = resolve(call);
  if (!found) return call.returnInt(0);
  GuiControl& control = *found.control;
  std::string file(call.args.textOr(1, ""));
  // The path is cut to 259 characters, which leaves room for the NUL in a 260-character buffer.
  if (file.size() > 259) file.resize(259);
  const int32_t index = call.args.intOr(2, 0);
  // type defaults to -1, which means a large button icon and both tree images.
  const int32_t type = call.args.intOr(3, -1);
  switch (control.type) {
    case ControlType::Pic:
      guiManager().loadPicture(control, file.c_str(), control.reference);
      break;
    case ControlType::Icon:
      if (index < 0) {
        control.image.show(control.handle, gui::kStaticIcon, gui::loadIconFile(file));
      } else if (std::optional<UniqueIcon> icon = gui::extractIcon(guiManager().instance, file, index)) {
        control.image.show(control.handle, gui::kStaticIcon, std::move(*icon));
      }
      break;
    case ControlType::TreeView:
    case ControlType::TreeItem:
      setTreeImages(*found.window, control, file, index, type);
      break;
    case ControlType::Button:
    case ControlType::Checkbox:
    case ControlType::Radio:
      // A button with BS_BITMAP takes a .bmp file; any other button takes an icon. An image that
      // fails to load leaves the control's current image in place.
      if (GetWindowLongA(control.handle, GWL_STYLE) & BS_BITMAP) {
        if (UniqueBitmap bitmap = gui::loadBitmapFile(file))
          control.image.show(control.handle, gui::kButtonBitmap, std::move(bitmap));
      } else if (UniqueIcon icon = buttonIcon(file, index, type)) {
        control.image.show(control.handle, gui::kButtonIcon, std::move(icon));
      }
      break;
    default:
      // Other control types answer 0 and get no image.
      return call.returnInt(0);
  }
  call.result.setInt32(found.id());
  return 0;
}

// --- colours, fonts, tips ---

template <bool Background>
int guiCtrlSetColour(BuiltinCall& call) {
  const ResolvedControl found = resolve(call);
  if (!found) return call.returnInt(0);
  GuiControl& control = *found.control;
  // The script's RGB colour is turned into the platform's byte order unless ColorMode is on. The
  // default 0 is black either way.
  const int32_t colour = gui::platformColour(call.args.intOr(1, 0), call.options().colorMode);
  switch (control.type) {
    case ControlType::Group:
    case ControlType::Label:
    case ControlType::Checkbox:
    case ControlType::Radio:
      (Background ? control.background : control.textColour) = colour;
      InvalidateRect(control.handle, nullptr, TRUE);
      break;
    case ControlType::Progress:
      // Progress bars and trees take the colour by message directly.
      SendMessageA(control.handle, Background ? PBM_SETBKCOLOR : PBM_SETBARCOLOR, 0, colour);
      break;
    case ControlType::TreeView:
      SendMessageA(control.handle, Background ? TVM_SETBKCOLOR : TVM_SETTEXTCOLOR, 0, colour);
      break;
    // Other types ignore the colour but still answer their id.
    default:
      break;
  }
  call.result.setInt32(found.id());
  return 0;
}

int guiCtrlSetFont(BuiltinCall& call) {
  const ResolvedControl found = resolve(call);
  if (!found) return call.returnInt(0);
  const GuiWindow& window = *found.window;
  const int32_t weight = call.args.intOr(2, -1);
  const int32_t attributes = call.args.intOr(3, -1);
  std::string name(call.args.textOr(4, ""));
  // Each part left out falls back to the window's current font setting: the size when absent,
  // weight and attributes at -1, and the name when empty.
  if (name.empty()) name = window.fontName;
  guiManager().applyFont(*found.control, call.args.intOr(1, window.fontSize),
                         weight == -1 ? window.fontWeight : weight,
                         attributes == -1 ? window.fontAttributes : attributes, name);
  return 0;
}

int guiCtrlSetTip(BuiltinCall& call) {
  const ResolvedControl found = resolve(call);
  if (!found) return call.returnInt(0);
  GuiControl& control = *found.control;
  std::string text(call.args.textOr(1, ""));
  TTTOOLINFOA tool{};
  tool.cbSize = sizeof tool;
  // The tool is the control's own window. TTF_SUBCLASS lets the tip watch that window's mouse
  // messages itself.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = control.handle;
  tool.uId = reinterpret_cast<UINT_PTR>(control.handle);
  // lpszText points into text, which lives until the end of this function, so it outlives both
  // messages that read it.
  tool.lpszText = text.data();
  // A control that already has a tip only gets new text. Otherwise one tip window is made for the
  // control and owned by it.
  if (control.tooltip) {
    SendMessageA(control.tooltip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
  } else if (control.handle) {
    HWND tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                               control.handle, nullptr, guiManager().instance, nullptr);
    if (tip) {
      // The tip window is placed above other windows without moving, sizing or activating it.
      SetWindowPos(tip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
      control.tooltip = tip;
      // A maximum width turns on multi-line tips. The screen width lets long lines run wide before
      // they wrap.
      SendMessageA(tip, TTM_SETMAXTIPWIDTH, 0, GetSystemMetrics(SM_CXSCREEN));
    }
  }
  call.result.setInt32(found.id());
  return 0;
}

// --- limits, positions, styles, cursors ---

int guiCtrlSetLimit(BuiltinCall& call) {
  const ResolvedControl found = resolve(call);
  if (!found) return call.returnInt(0);
  GuiControl& control = *found.control;
  const int32_t max = call.args.intOr(1, 0);
  // min defaults to -1, which a slider receives as 0xFFFF after the mask.
  const int32_t min = call.args.intOr(2, -1);
  HWND h = control.handle;
  switch (control.type) {
    case ControlType::List:
      // For a list, max is the horizontal scroll width in pixels.
      if (max > 0) SendMessageA(h, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(max), 0);
      break;
    case ControlType::Input:
      // An input control also has its whole text selected, then falls through to get the length
      // limit.
      SendMessageA(h, EM_SETSEL, 0, -1);
      [[fallthrough]];
    case ControlType::Edit:
      if (max > 0) SendMessageA(h, EM_LIMITTEXT, static_cast<WPARAM>(max), 0);
      break;
    case ControlType::Slider:
      // Only the low 16 bits of each value are packed, so larger values wrap: a max of 70000
      // becomes 4464.
      SendMessageA(h, TBM_SETRANGE, TRUE, MAKELPARAM(min & 0xFFFF, max & 0xFFFF));
      break;
    case ControlType::UpDown:
      // The upper bound goes in the low word and the lower bound in the high word. Equal bounds
      // leave the range as it was.
      if (max != min) SendMessageA(h, UDM_SETRANGE, 0, MAKELPARAM(max & 0xFFFF, min & 0xFFFF));
      break;
    default:
      break;
  }
  call.result.setInt32(found.id());
  return 0;
}

int guiCtrlSetPos(BuiltinCall& call) {
  const ResolvedControl found = resolve(call);
  if (!found) return call.returnInt(0);
  // The id is the answer even when nothing moves.
  call.result.setInt32(found.id());
  const int32_t left = call.args.intOr(1, -1), top = call.args.intOr(2, -1);
  const int32_t width = call.args.intOr(3, -1), height = call.args.intOr(4, -1);
  // With all four values left out, nothing moves.
  if (left == -1 && top == -1 && width == -1 && height == -1) return 0;
  GuiManager& manager = guiManager();
  // The new place is worked out on the current GUI window's layout cursor. It is read below from
  // the layout cursor of the control's own window.
  if (GuiWindow* current = manager.current())
    current->layout.placeNext(call.options().guiCoordMode, left, top, width, height);
  GuiWindow& window = *found.window;
  GuiControl& control = *found.control;
  const gui::LayoutCursor& cursor = window.layout;
  // Each value is narrowed to the 16 bits Geometry stores.
  const gui::Geometry place{static_cast<int16_t>(cursor.x), static_cast<int16_t>(cursor.y),
                            static_cast<int16_t>(cursor.width), static_cast<int16_t>(cursor.height)};
  // When the place is unchanged, the control is only repainted.
  if (control.reference == place) {
    InvalidateRect(control.handle, nullptr, TRUE);
    return 0;
  }
  control.reference = place;
  MoveWindow(control.handle, place.x, place.y, place.width, place.height, TRUE);
  if (control.type == ControlType::Input) {
    for (int i = gui::kFirstControl; i <= window.highest; ++i) {
      const GuiControl* other = window.controls[i].get();
      // An up-down bound to this input is bound again, so that it follows its buddy to the new
      // place.
      if (other && other->type == ControlType::UpDown && other->partner == control.handle)
        SendMessageA(other->handle, UDM_SETBUDDY, reinterpret_cast<WPARAM>(control.handle), 0);
    }
  } else if (control.type == ControlType::Icon) {
    // After the move, the icon control is handed its own current icon again.
    SendMessageA(control.handle, STM_SETICON, SendMessageA(control.handle, STM_GETICON, 0, 0), 0);
  }
  // Only the area at the new place is invalidated in the parent.
  RECT area{place.x, place.y, place.x + place.width, place.y + place.height};
  InvalidateRect(window.handle, &area, TRUE);
  return 0;
}

int guiCtrlSetStyle(BuiltinCall& call) {
  const ResolvedControl found = resolve(call);
  if (!found) return call.returnInt(0);
  HWND h = found.control->handle;
  const int32_t style = call.args.intOr(1, -1), exStyle = call.args.intOr(2, -1);
  // WS_CHILD and WS_VISIBLE are always added to a new style. A value of -1 leaves that style as it
  // is.
  if (style != -1) SetWindowLongA(h, GWL_STYLE, style | WS_CHILD | WS_VISIBLE);
  if (exStyle != -1) SetWindowLongA(h, GWL_EXSTYLE, exStyle);
  InvalidateRect(h, nullptr, TRUE);
  call.result.setInt32(found.id());
  return 0;
}

int guiCtrlSetCursor(BuiltinCall& call) {
  const ResolvedControl found = resolve(call);
  if (!found) return call.returnInt(0);
  // The cursor number is narrowed to 16 bits. The default -1 is stored like any other value.
  found.control->cursor = static_cast<int16_t>(call.args.intOr(1, -1));
  // The window is flagged as having a control with its own cursor. The posted WM_SETCURSOR lets
  // the cursor be chosen again from the queue, without waiting for the mouse to move.
  found.window->anyControlCursor = true;
  PostMessageA(found.window->handle, WM_SETCURSOR, 0, 0);
  call.result.setInt32(found.id());
  return 0;
}

// --- deletion ---

int guiCtrlDelete(BuiltinCall& call) {
  const ResolvedControl found = resolve(call);
  // Context menus are not deleted by this call, which answers 0 for them.
  if (!found || found.control->type == ControlType::ContextMenu) return call.returnInt(0);
  gui::deleteControl(guiManager(), found.windowIndex, *found.window, found.controlIndex);
  return 0;
}

// --- messages ---

LPARAM messageArgument(const Variant& value) {
  // A string passes a pointer to its own text, which the control reads during the call. Any other
  // value is narrowed to 32 bits.
  if (value.isString()) return reinterpret_cast<LPARAM>(value.c_str());
  return static_cast<LPARAM>(value.toInt32());
}

int guiSendMsg(BuiltinCall& call) {
  const ResolvedControl found = resolve(call);
  if (!found) return call.returnInt(0);
  // The answer is kept as 64 bits, so pointer-sized answers are not cut.
  const LRESULT result =
      SendMessageA(found.control->handle, static_cast<UINT>(call.args.intOr(1, 0)),
                   static_cast<WPARAM>(messageArgument(call.args[2])), messageArgument(call.args[3]));
  call.result.setInt64(static_cast<int64_t>(result));
  return 0;
}

int guiRecvMsg(BuiltinCall& call) {
  const ResolvedControl found = resolve(call);
  if (!found) return call.fail(1, 0);
  HWND h = found.control->handle;
  const auto message = static_cast<UINT>(call.args.intOr(1, 0));
  // Argument 3 picks how the answer is read. Mode 0 reads two ints the control writes through
  // wParam and lParam, mode 1 a text buffer in lParam, and mode 2 a RECT in lParam. Any other mode
  // fails.
  switch (call.args.intOr(3, 0)) {
    case 0: {
      int32_t a = 0, b = 0;
      // A zero reply counts as failure, in every mode.
      if (!SendMessageA(h, message, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b)))
        return call.fail(1, 0);
      makeVector(call.result, 2);
      vectorElement(call.result, 0)->setInt32(a);
      vectorElement(call.result, 1)->setInt32(b);
      return 0;
    }
    case 1: {
      std::string buffer(4096, '\0');
      *reinterpret_cast<uint16_t*>(buffer.data()) = 4095;
      if (!SendMessageA(h, message, static_cast<WPARAM>(call.args.intOr(2, 0)),
                        reinterpret_cast<LPARAM>(buffer.data())))
        return call.fail(1, 0);
      // The text is cut at the first NUL.
      buffer.resize(std::strlen(buffer.c_str()));
      call.result.setString(buffer);
      return 0;
    }
    case 2: {
      RECT area{};
      if (!SendMessageA(h, message, static_cast<WPARAM>(call.args.intOr(2, 0)),
                        reinterpret_cast<LPARAM>(&area)))
        return call.fail(1, 0);
      makeVector(call.result, 4);
      const int32_t sides[] = {area.left, area.top, area.right, area.bottom};
      for (int32_t i = 0; i < 4; ++i) vectorElement(call.result, i)->setInt32(sides[i]);
      return 0;
    }
    default:
      return call.fail(1, 0);
  }
}

// The smallest descendant of a window whose rectangle holds a point.
struct CursorSearch {
  POINT at{};
  HWND best = nullptr;
  // This is the area of best, and it is only compared once best is set.
  int64_t area = 0;
};

// Every descendant is visited, and edges count as inside. On a tie in area the window visited
// later wins, because <= replaces the earlier one.
BOOL CALLBACK compareChild(HWND child, LPARAM context) {
  auto& search = *reinterpret_cast<CursorSearch*>(context);
  RECT r{};
  GetWindowRect(child, &r);
  if (search.at.x >= r.left && search.at.x <= r.right && search.at.y >= r.top &&
      search.at.y <= r.bottom) {
    // Computed in 64 bits, so the width times the height of a large window cannot overflow.
    const int64_t area = int64_t{r.right - r.left} * (r.bottom - r.top);
    if (!search.best || area <= search.area) {
      search.best = child;
      search.area = area;
    }
  }
  return TRUE;
}

int guiGetCursorInfo(BuiltinCall& call) {
  GuiManager& manager = guiManager();
  // The answer is a five-element array of zeros, even when no window is found.
  makeVector(call.result, 5);
  for (int32_t i = 0; i < 5; ++i) vectorElement(call.result, i)->setInt32(0);
  // A window argument becomes the manager's current window, and it stays current after this call.
  if (call.args.has(0)) manager.currentWindow = manager.findWindowIndex(gui::windowArgument(call.args[0]));
  GuiWindow* window = manager.current();
  if (!window) {
    call.setError(1);
    return 0;
  }
  // The mouse is polled before the cursor and button fields are read below.
  manager.pollMouse(*window, false);
  CursorSearch search{window->cursorScreen};
  EnumChildWindows(window->handle, &compareChild, reinterpret_cast<LPARAM>(&search));
  const int control = manager.findControlIndex(manager.currentWindow, search.best);
  const int32_t values[] = {window->cursorClient.x, window->cursorClient.y, window->primaryDown,
                            window->secondaryDown,
                            control < 0 ? 0 : gui::makeControlId(manager.currentWindow, control)};
  for (int32_t i = 0; i < 5; ++i) vectorElement(call.result, i)->setInt32(values[i]);
  return 0;
}

// Maps each upper-case name to its handler. Text colour and background colour share one template,
// picked by its bool.
constexpr BuiltinDeclaration kDeclarations[] = {
    {"GUICTRLSETDATA", &guiCtrlSetData},
    {"GUICTRLSETSTATE", &guiCtrlSetState},
    {"GUICTRLGETSTATE", &guiCtrlGetState},
    {"GUIREAD", &guiRead},
    {"GUICTRLSETIMAGE", &guiCtrlSetImage},
    {"GUICTRLSETCOLOR", &guiCtrlSetColour<false>},
    {"GUICTRLSETBKCOLOR", &guiCtrlSetColour<true>},
    {"GUICTRLSETFONT", &guiCtrlSetFont},
    {"GUICTRLSETTIP", &guiCtrlSetTip},
    {"GUICTRLSETLIMIT", &guiCtrlSetLimit},
    {"GUICTRLSETPOS", &guiCtrlSetPos},
    {"GUICTRLSETSTYLE", &guiCtrlSetStyle},
    {"GUICTRLSETCURSOR", &guiCtrlSetCursor},
    {"GUICTRLDELETE", &guiCtrlDelete},
    {"GUISENDMSG", &guiSendMsg},
    {"GUIRECVMSG", &guiRecvMsg},
    {"GUIGETCURSORINFO", &guiGetCursorInfo},
};

}  // namespace

std::span<const BuiltinDeclaration> guiControlBuiltins() { return kDeclarations; }

}  // namespace wexlar

/*
 * Creates one control in the manager's current window from a request. createControl claims a
 * control slot, places the control with the window's layout cursor, and works out its style from
 * the request or from the type's defaults. It then hands off to one creator per type: menus, tab
 * items, tree and list-view rows, up-down, or a plain child window. If the creator fails, the slot
 * is freed; if it succeeds, the type, last-control record, font, fitted size, reference rectangle
 * and tab page are recorded. Window state carries over from one call to the next, so call order
 * matters: a menu item needs a current menu and a tree item needs a tree view. This state covers
 * the current menu, the tab flags, the current tree view and the group flags.
 */
#include "gui/gui_control_create.h"

#include <map>
#include <optional>
#include <string>

#include "gui/control_image.h"
#include "gui/list_view_rows.h"
#include "platform/kernel_handles.h"

namespace wexlar::gui {

namespace {

// A clip stored as a resource of a module: the control reads it from the
// module for as long as it plays, so each module stays loaded, once, until
// the program ends.
HMODULE clipModule(const std::string& file) {
  // The map is keyed by file name, and modules[file] makes an empty handle on first use.
  static std::map<std::string, UniqueModule> modules;
  UniqueModule& module = modules[file];
  // If LoadLibraryA fails, the handle stays empty, so a later clip from the same file tries the
  // load again.
  if (!module) module.reset(LoadLibraryA(file.c_str()));
  return module.get();
}

// One creation in progress: the window, the new slot and the cursor geometry.
struct Creation {
  GuiManager& manager;
  const ControlRequest& request;
  int windowIndex;
  GuiWindow& window;
  int controlIndex;
  GuiControl& control;
  Geometry place;  // the layout cursor, the type's default size filled in

  // This id is used as the child window's control id, as the menu item id and as the tree item's
  // lParam.
  int32_t id() const noexcept { return makeControlId(windowIndex, controlIndex); }
};

void applyGroupRule(GuiWindow& window, uint32_t& style) {
  // A style that already has WS_GROUP clears both flags. The control then starts a fresh group,
  // and the next radio again gets WS_TABSTOP in createControl.
  if (style & WS_GROUP) window.groupStarted = window.radioGroupStarted = false;
  if (!window.groupStarted) {
    style |= WS_GROUP;
    window.groupStarted = true;
  }
}

HWND makeChild(Creation& c, const char* className, std::string_view text, uint32_t style,
               uint32_t exStyle, const Geometry& at) {
  const std::string caption(text);
  // For a child window, the HMENU argument carries the control id, so c.id() is cast through
  // intptr_t.
  HWND child = CreateWindowExA(exStyle, className, caption.c_str(), style | WS_CHILD | WS_VISIBLE,
                               at.x, at.y, at.width, at.height, c.window.handle,
                               reinterpret_cast<HMENU>(static_cast<intptr_t>(c.id())),
                               c.manager.instance, nullptr);
  if (!child) return nullptr;
  if (controlKind(c.request.type).guiFont)
    SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 FALSE);
  // Controls made while a tab page is open and at least one tab item exists start hidden. A
  // control made after the tab control but before its first item (lastTabItem -1) stays visible.
  if (c.window.tabOpen && c.window.lastTabItem >= 0) ShowWindow(child, SW_HIDE);
  return child;
}

// The menu a menu or menu item goes into, or nullptr when the parent is unusable.
HMENU parentMenu(Creation& c) {
  // A parent of -1 means top level: the menu bar if there is one, otherwise the current menu, such
  // as a context menu.
  if (c.request.parent == -1) return c.window.menuBar ? c.window.menuBar : c.window.currentMenu;
  const ResolvedControl parent = c.manager.resolveControlId(c.request.parent);
  // The parent must be a control of this same window that still holds a live menu handle.
  if (!parent || parent.window != &c.window || !parent.control->menu ||
      !IsMenu(parent.control->menu))
    return nullptr;
  return parent.control->menu;
}

bool createMenu(Creation& c) {
  HMENU parent = parentMenu(c);
  if (!parent && c.request.parent != -1) return false;
  HMENU popup = CreatePopupMenu();
  if (!popup) return false;
  c.control.menu = popup;
  // Making the popup the current menu lets later items pass the check in createMenuItem. When the
  // window has no menu bar, parent -1 also puts them into this popup.
  c.window.currentMenu = popup;
  std::string text(c.request.text);
  MENUITEMINFOA item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_TYPE;
  item.fType = MFT_STRING;
  item.hSubMenu = popup;
  item.dwTypeData = text.data();
  item.wID = static_cast<UINT>(c.id());
  // With TRUE, position is read as an index among the parent menu's items, not as an item id.
  InsertMenuItemA(parent, static_cast<UINT>(c.request.position), TRUE, &item);
  DrawMenuBar(c.window.handle);
  return true;
}

bool createMenuItem(Creation& c) {
  if (!c.window.currentMenu) return false;
  HMENU parent = parentMenu(c);
  if (!parent) return false;
  // For an item, the menu field records the menu the item lives in, not a submenu.
  c.control.menu = parent;
  std::string text(c.request.text);
  MENUITEMINFOA item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_STATE | MIIM_ID | MIIM_TYPE;
  // Empty text gives a separator, and radio requests get the round check mark. The zeroed fState
  // means the item starts enabled and unchecked.
  item.fType = text.empty() ? MFT_SEPARATOR : c.request.radio ? MFT_RADIOCHECK : MFT_STRING;
  item.dwTypeData = text.data();
  item.wID = static_cast<UINT>(c.id());
  if (!InsertMenuItemA(parent, static_cast<UINT>(c.request.position), TRUE, &item)) return false;
  DrawMenuBar(c.window.handle);
  return true;
}

bool createContextMenu(Creation& c) {
  // Each window has at most one context menu, so a second request fails.
  if (c.window.contextMenu) return false;
  c.window.contextMenu.reset(CreatePopupMenu());
  if (!c.window.contextMenu) return false;
  // createControl never makes a menu bar once a context menu exists. So later items with parent -1
  // go into this context menu.
  c.window.currentMenu = c.control.menu = c.window.contextMenu.get();
  return true;
}

bool createTabItem(Creation& c) {
  GuiWindow& w = c.window;
  // Text adds a tab and opens its page. Empty text closes the tab section, shows the pending page
  // and repaints the window if it is shown.
  if (!c.request.text.empty()) {
    // The tab control sets lastTabItem to -1, so the first item goes in at index 0.
    ++w.lastTabItem;
    std::string text(c.request.text);
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    // With no tab control, the index still advances and the page still opens.
    if (w.tabControl)
      SendMessageA(w.tabControl, TCM_INSERTITEMA, static_cast<WPARAM>(w.lastTabItem),
                   reinterpret_cast<LPARAM>(&item));
    w.tabOpen = true;
  } else {
    c.manager.showTabPage(w, w.pendingTabPage);
    w.tabOpen = false;
    if (w.shown) InvalidateRect(w.handle, nullptr, TRUE);
  }
  return true;
}

bool createTreeItem(Creation& c) {
  if (!c.window.currentTreeView) return false;
  const ResolvedControl parent = c.manager.resolveControlId(c.request.parent);
  if (!parent || parent.window != &c.window) return false;
  HWND tree = nullptr;
  HTREEITEM under = TVI_ROOT;
  // A tree-view parent inserts at the root. A tree-item parent inserts under that item, in the
  // tree recorded as its partner.
  if (parent.control->type == ControlType::TreeView) {
    tree = parent.control->handle;
  } else if (parent.control->type == ControlType::TreeItem) {
    tree = parent.control->partner;
    under = parent.control->treeItem;
  } else {
    return false;
  }
  std::string text(c.request.text);
  TVINSERTSTRUCTA insert{};
  insert.hParent = under;
  // Items keep their creation order within each parent.
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM;
  insert.item.pszText = text.data();
  insert.item.lParam = c.id();
  // An index of -1 means unset. If only one index is set, the other becomes image 0: treeImage 3
  // with treeSelectedImage -1 gives iImage 3 and iSelectedImage 0.
  if (c.window.treeImage >= 0 || c.window.treeSelectedImage >= 0) {
    insert.item.mask |= TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.iImage = c.window.treeImage >= 0 ? c.window.treeImage : 0;
    insert.item.iSelectedImage = c.window.treeSelectedImage >= 0 ? c.window.treeSelectedImage : 0;
  }
  const auto item = reinterpret_cast<HTREEITEM>(
      SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
  if (!item) return false;
  c.control.treeItem = item;
  c.control.partner = tree;
  c.window.lastTreeItem = item;
  return true;
}

bool createListViewItem(Creation& c) {
  const ResolvedControl view = c.manager.resolveControlId(c.request.parent);
  if (!view || view.window != &c.window || view.control->type != ControlType::ListView ||
      !appendRow(view.control->handle, c.id(), c.request.text))
    return false;
  c.control.partner = view.control->handle;
  return true;
}

bool createUpDown(Creation& c, uint32_t style) {
  const ResolvedControl input = c.manager.resolveControlId(c.request.parent);
  // A negative parent is rejected before the resolved result is used. The buddy must be an Input
  // control of this window.
  if (c.request.parent < 0 || !input || input.window != &c.window ||
      input.control->type != ControlType::Input)
    return false;
  // The control is made with zero geometry and then attached to the input as its buddy.
  HWND child = makeChild(c, "msctls_updown32", "", style, 0, Geometry{});
  if (!child) return false;
  c.control.handle = child;
  c.control.partner = input.control->handle;
  SendMessageA(child, UDM_SETBUDDY, reinterpret_cast<WPARAM>(input.control->handle), 0);
  return true;
}

// A window control of a type placed by the layout cursor.
bool createWindowControl(Creation& c, uint32_t style, uint32_t exStyle) {
  const ControlType type = c.request.type;
  const ControlKind& kind = controlKind(type);
  GuiWindow& w = c.window;
  const std::string_view text = c.request.text;
  // Only these types show the request text as their window text. For the rest, the text is a file
  // name, a first list entry, a date or column headers.
  const bool textInWindow = type == ControlType::Label || type == ControlType::Button ||
                            type == ControlType::Checkbox || type == ControlType::Radio ||
                            type == ControlType::Group || type == ControlType::Input ||
                            type == ControlType::Edit;
  Geometry at = c.place;
  // Pic and Icon start at zero size. The picture loader gets the full place geometry instead.
  if (type == ControlType::Pic || type == ControlType::Icon) at.width = at.height = 0;
  switch (type) {
    case ControlType::Icon:
    case ControlType::Avi:
      if (text.empty()) return false;
      break;
    case ControlType::Tab:
      if (w.tabControl) return false;
      break;
    case ControlType::TreeView:
      // Check boxes are taken off at creation and added back after creation, further down.
      style &= ~static_cast<uint32_t>(TVS_CHECKBOXES);
      break;
    default:
      break;
  }
  HWND child = makeChild(c, kind.className, textInWindow ? text : std::string_view(), style,
                         exStyle, at);
  if (!child) return false;
  c.control.handle = child;
  const std::string file(text);
  switch (type) {
    case ControlType::Label:
    case ControlType::Checkbox:
    case ControlType::Radio:
    case ControlType::Group:
      c.control.textColour = static_cast<int32_t>(GetSysColor(COLOR_BTNTEXT));
      break;
    case ControlType::Edit:
      // A start position past any text length puts the caret after the initial text, and the edit
      // gets the focus.
      SendMessageA(child, EM_SETSEL, 10000000, -1);
      SetFocus(child);
      // An Edit also clears its modify flag, the same as an Input.
      [[fallthrough]];
    case ControlType::Input:
      // Only what the user types counts as a change, not the initial text.
      SendMessageA(child, EM_SETMODIFY, FALSE, 0);
      break;
    case ControlType::Combo:
      // A non-empty text becomes the single first entry and is selected.
      if (!text.empty()) {
        SendMessageA(child, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(file.c_str()));
        SendMessageA(child, CB_SETCURSEL, 0, 0);
      }
      break;
    case ControlType::List:
      if (!text.empty()) {
        SendMessageA(child, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(file.c_str()));
        SendMessageA(child, LB_SETCURSEL, 0, 0);
      }
      break;
    case ControlType::Date:
      setDateText(child, text, (style & 1) == 0 && (style & 8) == 0);
      break;
    case ControlType::Pic:
      // On failure the child is destroyed before returning, so createControl can free the slot
      // without leaving a stray window.
      if (!c.manager.loadPicture(c.control, file.c_str(), c.place)) {
        DestroyWindow(child);
        return false;
      }
      break;
    case ControlType::Icon:
      // If the icon can't be extracted, an empty static remains and creation still succeeds.
      if (std::optional<UniqueIcon> icon = extractIcon(c.manager.instance, file, c.request.index))
        c.control.image.show(child, kStaticIcon, std::move(*icon));
      break;
    case ControlType::Progress:
      // Defaults are system colours, position 0, range 0 to 100 and step 1.
      SendMessageA(child, PBM_SETBKCOLOR, 0, static_cast<LPARAM>(CLR_DEFAULT));
      SendMessageA(child, PBM_SETBARCOLOR, 0, static_cast<LPARAM>(CLR_DEFAULT));
      SendMessageA(child, PBM_SETPOS, 0, 0);
      SendMessageA(child, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
      SendMessageA(child, PBM_SETSTEP, 1, 0);
      break;
    case ControlType::Slider:
      SendMessageA(child, TBM_SETPOS, FALSE, 0);
      SendMessageA(child, TBM_SETRANGE, FALSE, MAKELPARAM(0, 100));
      // A tick every 10 across 0 to 100 gives 11 ticks.
      SendMessageA(child, TBM_SETTICFREQ, 10, 0);
      break;
    case ControlType::Avi:
      // The text is first opened as a clip path with no module. If that fails, it is read as a
      // module file holding resource number request.index.
      if (!SendMessageA(child, ACM_OPENA, 0, reinterpret_cast<LPARAM>(file.c_str()))) {
        // Not a clip file: a module whose resource of that number is the clip.
        HMODULE module = clipModule(file);
        if (!module || !SendMessageA(child, ACM_OPENA, reinterpret_cast<WPARAM>(module),
                                     reinterpret_cast<LPARAM>(MAKEINTRESOURCEA(c.request.index)))) {
          DestroyWindow(child);
          return false;
        }
      }
      break;
    case ControlType::Tab:
      // The tab control gets the window's current font directly.
      c.manager.applyFont(c.control, w.fontSize, w.fontWeight, w.fontAttributes, w.fontName);
      SetWindowPos(child, HWND_TOPMOST, c.place.x, c.place.y, c.place.width, c.place.height,
                   SWP_FRAMECHANGED);
      // The new tab control resets the tab state: no items (-1), no page displayed, page 0 pending
      // and the section open.
      w.tabControl = child;
      w.lastTabItem = -1;
      w.displayedTabPage = -1;
      w.pendingTabPage = 0;
      w.tabOpen = true;
      break;
    case ControlType::TreeView:
      // Check boxes are added after creation, so that the tree makes their images.
      if (c.request.style != -1 && (c.request.style & TVS_CHECKBOXES))
        SetWindowLongA(child, GWL_STYLE, GetWindowLongA(child, GWL_STYLE) | TVS_CHECKBOXES);
      w.currentTreeView = child;
      // A new tree view resets both image indices to unset, so a previous tree's images don't
      // carry over.
      w.treeImage = w.treeSelectedImage = -1;
      break;
    case ControlType::ListView:
      // The request text supplies the column headers.
      addColumns(child, text);
      break;
    default:
      break;
  }
  return true;
}

// Labels and buttons of no given size take their text's size.
void selfSize(Creation& c) {
  const ControlType type = c.request.type;
  if (type != ControlType::Label && type != ControlType::Button &&
      type != ControlType::Checkbox && type != ControlType::Radio)
    return;
  // This only runs when the width or the height was left as -1.
  if (c.request.width != -1 && c.request.height != -1) return;
  SIZE extent{};
  {
    WindowDc dc(c.control.handle);
    const auto font = reinterpret_cast<HFONT>(SendMessageA(c.control.handle, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc.get(), font);
    const std::string text(c.request.text);
    GetTextExtentPoint32A(dc.get(), text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc.get(), old);
  }
  // For example, a checkbox with text extent 40x16 and no given size gets cx 52 and cy 16, so the
  // cursor becomes 60 wide and 24 high.
  int cx = extent.cx, cy = extent.cy;
  if (type == ControlType::Button) cy += 4;
  if (type == ControlType::Checkbox) cx += 12;
  if (type == ControlType::Radio) cx += 8;
  LayoutCursor& cursor = c.window.layout;
  if (c.request.height == -1) cursor.height = cy + 8;
  if (c.request.width == -1) cursor.width = cx + 8;
  // The measured size is written into the window's layout cursor, so the reference rectangle in
  // createControl sees it.
  MoveWindow(c.control.handle, cursor.x, cursor.y, cursor.width, cursor.height, TRUE);
}

}  // namespace

LRESULT setDateText(HWND picker, std::string_view text, bool withDate) {
  // The clock starts from the current UTC time, and applyDateText replaces whichever fields the
  // text gives. Milliseconds are zeroed, and DTM_SETSYSTEMTIME's result is returned.
  SYSTEMTIME now{};
  GetSystemTime(&now);
  DateFields fields{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
  applyDateText(text, withDate, fields);
  SYSTEMTIME set = now;
  set.wYear = static_cast<WORD>(fields.year);
  set.wMonth = static_cast<WORD>(fields.month);
  set.wDay = static_cast<WORD>(fields.day);
  set.wHour = static_cast<WORD>(fields.hour);
  set.wMinute = static_cast<WORD>(fields.minute);
  set.wSecond = static_cast<WORD>(fields.second);
  set.wMilliseconds = 0;
  return SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&set));
}

CreateResult createControl(GuiManager& manager, const ControlRequest& request,
                           const CreateOptions& options) {
  const int windowIndex = manager.currentWindow;
  GuiWindow* window = manager.current();
  // With no current window, or no free slot, the result is id 0 with the flag set.
  if (!window) return {0, true};
  const int controlIndex = manager.allocateControlSlot(*window);
  if (controlIndex < 0) return {0, true};
  GuiControl& control = *window->controls[controlIndex];
  const ControlType type = request.type;
  const ControlKind& kind = controlKind(type);
  // place starts empty and is filled in only for types placed by the cursor.
  Creation c{manager, request, windowIndex, *window, controlIndex, control, {}};

  const bool isMenu = type == ControlType::Menu || type == ControlType::MenuItem;
  if (isMenu) {
    // The first menu or menu item in a window with neither a menu bar nor a context menu creates
    // and attaches a menu bar.
    if (!window->menuBar && !window->contextMenu) {
      window->menuBar = CreateMenu();
      SetMenu(window->handle, window->menuBar);
      window->currentMenu = window->menuBar;
    }
    control.state = 0;
  } else {
    control.resizeFlags = static_cast<int16_t>(options.resizeMode);
    // A resize mode of 0 falls back to the type's default when that default is positive.
    if (options.resizeMode == 0 && kind.defaultResize > 0) control.resizeFlags = kind.defaultResize;
    if (type == ControlType::ContextMenu) control.state = 0;
  }

  if (kind.placedByCursor) {
    window->layout.placeNext(options.coordMode, request.left, request.top, request.width,
                             request.height);
    const LayoutCursor& cursor = window->layout;
    // A cursor width or height of -1 takes the type's default size.
    c.place = {cursor.x, cursor.y, cursor.width == -1 ? kind.defaultWidth : cursor.width,
               cursor.height == -1 ? kind.defaultHeight : cursor.height};
  }

  // A style of -1 means the type's default. addedStyle is ORed in either way.
  uint32_t style = (request.style == -1 ? kind.defaultStyle : static_cast<uint32_t>(request.style)) |
                   kind.addedStyle;
  const uint32_t exStyle =
      type == ControlType::Avi ? 0
      : request.exStyle == -1  ? kind.defaultExStyle
                               : static_cast<uint32_t>(request.exStyle);
  bool defaultButton = false;
  // BS_DEFPUSHBUTTON is taken off the style. The default button is set afterwards through
  // DM_SETDEFID with this control's id.
  if (type == ControlType::Button && (style & BS_DEFPUSHBUTTON)) {
    style &= ~static_cast<uint32_t>(BS_DEFPUSHBUTTON);
    defaultButton = true;
  }
  if (type == ControlType::Avi && request.style >= 0 && request.style < 16) style |= ACS_TRANSPARENT;
  if (kind.groupRule) applyGroupRule(*window, style);
  // The first radio after a group reset becomes a tab stop.
  if (type == ControlType::Radio && !window->radioGroupStarted) {
    window->radioGroupStarted = true;
    style |= WS_TABSTOP;
  }

  bool made = false;
  switch (type) {
    case ControlType::Menu: made = createMenu(c); break;
    case ControlType::MenuItem: made = createMenuItem(c); break;
    case ControlType::ContextMenu: made = createContextMenu(c); break;
    case ControlType::TabItem: made = createTabItem(c); break;
    case ControlType::TreeItem: made = createTreeItem(c); break;
    case ControlType::ListViewItem: made = createListViewItem(c); break;
    case ControlType::UpDown: made = createUpDown(c, style); break;
    default: made = createWindowControl(c, style, exStyle); break;
  }
  if (!made) {
    // On failure the slot is released and the result is id -1.
    manager.freeControlSlot(*window, controlIndex);
    return {-1, false};
  }
  control.type = type;
  manager.lastControl = {windowIndex, controlIndex};
  if (defaultButton) SendMessageA(window->handle, DM_SETDEFID, static_cast<WPARAM>(c.id()), 0);

  // The font is applied only when the window's font differs from name empty, size 9, weight 400
  // and no attributes.
  if (kind.defaultFontApplies && (!window->fontName.empty() || window->fontSize != 9 ||
                                  window->fontWeight != 400 || window->fontAttributes != 0))
    manager.applyFont(control, window->fontSize, window->fontWeight, window->fontAttributes,
                      window->fontName);
  // Menus, menu items and row items have no window handle, so they are not sized.
  if (control.handle) selfSize(c);

  if (kind.placedByCursor) {
    const LayoutCursor& cursor = window->layout;
    RECT actual{};
    GetWindowRect(control.handle, &actual);
    // An x or y of -1 becomes 0. A width or height of -1 takes the window's actual size, after any
    // fitting in selfSize.
    control.reference = {cursor.x == -1 ? 0 : cursor.x, cursor.y == -1 ? 0 : cursor.y,
                         cursor.width == -1 ? actual.right - actual.left : cursor.width,
                         cursor.height == -1 ? actual.bottom - actual.top : cursor.height};
  }
  // While a tab section is open with no items yet, lastTabItem -1 is cast to 255.
  control.tabPage = window->tabOpen ? static_cast<uint8_t>(window->lastTabItem) : kNoTabPage;
  return {c.id(), false};
}

}  // namespace wexlar::gui

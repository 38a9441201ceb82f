/*
 * Runs the process's script GUIs from one manager: a fixed table of window records, each with its
 * own table of control slots, plus a shared brush cache and event queue. createWindow registers
 * the class and starts the common controls on first use, then makes the window current. Control
 * notifications and mouse polling turn into queued events, which takeEvent hands out.
 * releaseWindow takes the record out of the table before its controls are taken down. Tab pages,
 * fonts, pictures and focus have shared routines here that creation and settings code call.
 */
#include "gui/gui_manager.h"

#include <shellapi.h>

#include "gui/gui_control_destroy.h"
#include "gui/picture_file.h"

namespace wexlar::gui {

namespace {

// The timer is set on every created window. takeEvent's wait leaves QS_TIMER out of its wake mask,
// so these ticks do not cut the idle sleep short.
constexpr UINT_PTR kMousePollTimer = 2;
constexpr UINT kMousePollMs = 40;

// Counts every Edit control, and never an Input. focusControl uses this test to restore the
// selection saved when the control lost focus.
bool isMultiLineEdit(const GuiControl* control) noexcept {
  return control && control->type == ControlType::Edit;
}

// True when the high bit of the key state is set (the button is down).
int32_t buttonDown(int virtualKey) noexcept { return GetKeyState(virtualKey) < 0 ? 1 : 0; }

}  // namespace

// A function-local static is built on the first call and destroyed at process exit; its destructor
// then destroys every window still open.
GuiManager& guiManager() {
  static GuiManager manager;
  return manager;
}

GuiManager::GuiManager() noexcept {
  // A swapped mouse makes the right button the primary one.
  char text[8] = {};
  DWORD size = sizeof text - 1;
  // Only a REG_SZ value whose first character is '1' swaps the buttons. A missing value, another
  // type or a value too long for the buffer fails the call, and the defaults stay. One byte is
  // held back from the size so the text stays terminated.
  if (RegGetValueA(HKEY_CURRENT_USER, "Control Panel\\Mouse", "SwapMouseButtons", RRF_RT_REG_SZ,
                   nullptr, text, &size) == ERROR_SUCCESS &&
      text[0] == '1') {
    primaryButton = VK_RBUTTON;
    secondaryButton = VK_LBUTTON;
  }
}

GuiManager::~GuiManager() { destroyAll(); }

bool GuiManager::registerClass(HINSTANCE owner, HICON largeIcon, HICON smallIcon) {
  // Once registered, later calls return true without touching the instance or the icons.
  if (registered_) return true;
  instance = owner;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  wc.hIcon = largeIcon;
  wc.hIconSm = smallIcon;
  wc.hInstance = owner;
  wc.lpfnWndProc = &GuiManager::windowProcedure;
  wc.lpszClassName = kClassName;
  // A class already registered under this name counts as success, so the flag is still set.
  if (!RegisterClassExA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
  registered_ = true;
  return true;
}

// At the first script window, not at start: the common controls' library is
// large, and a script that makes no window never needs it.
void GuiManager::initCommonControls() {
  // The flag is set only when InitCommonControlsEx succeeds, so a failure is retried at the next
  // window.
  if (commonControlsReady_) return;
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES |
                                                     ICC_TAB_CLASSES | ICC_UPDOWN_CLASS |
                                                     ICC_PROGRESS_CLASS | ICC_DATE_CLASSES |
                                                     ICC_BAR_CLASSES | ICC_ANIMATE_CLASS};
  commonControlsReady_ = InitCommonControlsEx(&controls) != FALSE;
}

bool GuiManager::isDialogMessage(MSG& message) {
  if (windowCount == 0) return false;
  int visited = 0;
  // windowCount ends the scan after the last live window rather than at kMaxWindows. The first
  // window whose dialog handling takes the message wins.
  for (int i = 0; i < kMaxWindows && visited < windowCount; ++i) {
    if (!windows_[i]) continue;
    ++visited;
    if (IsDialogMessageA(windows_[i]->handle, &message)) return true;
  }
  return false;
}

void GuiManager::destroyAll() {
  // The loop stops as soon as windowCount reaches zero.
  for (int i = 0; i < kMaxWindows && windowCount > 0; ++i) {
    if (!windows_[i]) continue;
    HWND handle = windows_[i]->handle;
    if (IsWindow(handle)) DestroyWindow(handle);
    // The slot is tested again because DestroyWindow may already have released the record while
    // the window was destroyed.
    if (windows_[i]) releaseWindow(i);
  }
}

int GuiManager::findWindowIndex(HWND handle) const noexcept {
  // A null handle, or a handle of no live window, gives -1.
  if (!handle) return -1;
  int visited = 0;
  for (int i = 0; i < kMaxWindows && visited < windowCount; ++i) {
    if (!windows_[i]) continue;
    ++visited;
    if (windows_[i]->handle == handle) return i;
  }
  return -1;
}

int GuiManager::findControlIndex(int windowIndex, HWND child) const noexcept {
  const GuiWindow* owner = window(windowIndex);
  if (!owner || !child) return -1;
  // The child's identifier encodes both indices. A negative identifier, another window's index, or
  // a slot holding a different handle gives -1, so a stale or foreign child is rejected.
  const LONG_PTR id = GetWindowLongPtrA(child, GWLP_ID);
  if (id < 0) return -1;
  const ControlAddress address = splitControlId(static_cast<int32_t>(id));
  if (address.window != windowIndex) return -1;
  const GuiControl* control = owner->control(address.control);
  return control && control->handle == child ? address.control : -1;
}

ResolvedControl GuiManager::resolveControlId(int32_t id) const noexcept {
  // A negative id stands for the address kept in lastControl. The result tests false when that
  // window or slot is empty.
  const ControlAddress address = id < 0 ? lastControl : splitControlId(id);
  ResolvedControl found;
  GuiWindow* owner = window(address.window);
  if (!owner) return found;
  GuiControl* control = owner->control(address.control);
  if (!control) return found;
  return {address.window, address.control, owner, control};
}

int GuiManager::allocateControlSlot(GuiWindow& owner) {
  int index = -1;
  // Until highest reaches kLastControl, slots are handed out upward past highest, so freed holes
  // below it are not reused yet. highest 0 means the table is empty, and the first control gets
  // kFirstControl. After the top is reached, the first free hole is taken, and -1 means the table
  // is full.
  if (owner.highest < kLastControl) {
    index = owner.highest == 0 ? kFirstControl : owner.highest + 1;
    owner.highest = index;
  } else {
    for (int i = kFirstControl; i <= kLastControl; ++i) {
      if (!owner.controls[i]) {
        index = i;
        break;
      }
    }
    if (index < 0) return -1;
  }
  owner.controls[index] = std::make_unique<GuiControl>();
  return index;
}

void GuiManager::freeControlSlot(GuiWindow& owner, int index) {
  owner.controls[index].reset();
  // Only freeing the top slot lowers highest, down to the next occupied slot. For example, with
  // kFirstControl and kFirstControl+2 in use and +2 freed, highest becomes kFirstControl. With
  // none left it becomes 0, the empty mark.
  if (index != owner.highest) return;
  int highest = index - 1;
  while (highest >= kFirstControl && !owner.controls[highest]) --highest;
  owner.highest = highest >= kFirstControl ? highest : 0;
}

HBRUSH GuiManager::brushForColor(int32_t colour) {
  // An entry whose brush creation failed holds null and never matches.
  for (CachedBrush& entry : brushes_)
    if (entry.brush && entry.colour == colour) return entry.brush.get();
  // A miss overwrites entries round robin over the 32 slots, so a returned brush keeps its entry
  // only until 32 further misses come back around to it.
  if (brushPosition_ >= static_cast<int32_t>(brushes_.size())) brushPosition_ = 0;
  CachedBrush& entry = brushes_[brushPosition_++];
  entry.colour = colour;
  entry.brush.reset(CreateSolidBrush(static_cast<COLORREF>(colour)));
  return entry.brush.get();
}

int GuiManager::createWindow(const char* title, int32_t width, int32_t height, int32_t left,
                             int32_t top, int32_t style, int32_t exStyle, HWND parent) {
  if (!registered_) registerClass(GetModuleHandleA(nullptr), nullptr, nullptr);
  initCommonControls();
  int index = -1;
  for (int i = 0; i < kMaxWindows; ++i) {
    if (!windows_[i]) {
      index = i;
      break;
    }
  }
  if (index < 0) return -1;
  // Default style for -1. WS_CLIPSIBLINGS is always added, and a maximize or size box also brings
  // WS_SYSMENU.
  DWORD windowStyle = style == -1 ? WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX
                                  : static_cast<DWORD>(style);
  windowStyle |= WS_CLIPSIBLINGS;
  if (windowStyle & (WS_MAXIMIZEBOX | WS_SIZEBOX)) windowStyle |= WS_SYSMENU;
  const DWORD windowExStyle = exStyle == -1 ? 0 : static_cast<DWORD>(exStyle);
  // Sizes of -1 become 400. Positions of -1 centre the window on the desktop: a 1920-wide desktop
  // with width 400 gives left 760.
  if (width == -1) width = 400;
  if (height == -1) height = 400;
  RECT desktop{};
  GetWindowRect(GetDesktopWindow(), &desktop);
  if (left == -1) left = (desktop.right - width) / 2;
  if (top == -1) top = (desktop.bottom - height) / 2;
  RECT outer{0, 0, width, height};
  // The given size is the client area; this grows it to the outer size CreateWindowExA expects.
  AdjustWindowRectEx(&outer, windowStyle, FALSE, windowExStyle);

  auto record = std::make_unique<GuiWindow>();
  windows_[index] = std::move(record);
  HWND handle = CreateWindowExA(windowExStyle, kClassName, title, windowStyle, left, top,
                                outer.right - outer.left, outer.bottom - outer.top, parent,
                                nullptr, instance, nullptr);
  // On failure the slot is emptied and windowCount stays as it was.
  if (!handle) {
    windows_[index].reset();
    return -1;
  }
  GuiWindow& created = *windows_[index];
  created.handle = handle;
  ++windowCount;
  // This sets the class brush, which is shared by every window of the class, not only this one.
  SetClassLongPtrA(handle, GCLP_HBRBACKGROUND,
                   reinterpret_cast<LONG_PTR>(GetSysColorBrush(COLOR_BTNFACE)));
  SendMessageA(handle, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  SetTimer(handle, kMousePollTimer, kMousePollMs, nullptr);
  // The new window becomes current, and its group flags start unset.
  currentWindow = index;
  created.groupStarted = created.radioGroupStarted = false;
  return index;
}

void GuiManager::releaseWindow(int index) {
  // Out of the table first: what the window hears while its controls go is
  // no longer the script's.
  const std::unique_ptr<GuiWindow> gone = std::move(windows_[index]);
  // An empty slot returns with nothing changed, so a second release does nothing. The record lives
  // in `gone` until return, so destroyControls still reaches its controls.
  if (!gone) return;
  --windowCount;
  if (currentWindow == index) currentWindow = -1;
  destroyControls(*this, index, *gone);
}

// --- events ---

void GuiManager::queueControlEvent(int32_t id, HWND window, HWND control, int32_t x, int32_t y) {
  const ResolvedControl found = resolveControlId(id);
  // An id that resolves to no control queues the event with an empty function name.
  GuiEvent event{id, found ? found.control->eventFunction : std::string(), window, control, x, y};
  queue_.push(std::move(event));
}

void GuiManager::queueWindowEvent(int32_t code, GuiWindow& owner, int32_t x, int32_t y) {
  // Window event codes map to specialFunctions slot code+11: code -3 uses slot 8. Codes outside
  // -11..-1 fall outside the 11 slots and get no function; below -11 the size_t conversion wraps,
  // so the bound test still fails.
  const size_t slot = static_cast<size_t>(code + 11);
  GuiEvent event{code, slot < owner.specialFunctions.size() ? owner.specialFunctions[slot] : "",
                 owner.handle, nullptr, x, y};
  queue_.push(std::move(event));
}

bool GuiManager::takeEvent(GuiEvent& out, bool onEventMode) {
  if (queue_.take(out)) {
    // Any taken event resets the idle count, so the next empty polls wait only 10 ms again.
    idleCount_ = 0;
    return true;
  }
  if (onEventMode) return false;
  DWORD wait = 100;
  if (idleCount_ < 100) {
    ++idleCount_;
    wait = 10;
  }
  // Sleeps like a pause, but wakes as soon as input or a message arrives for
  // the thread (not for the mouse-poll timer), so that a click is seen at once.
  MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT & ~QS_TIMER, 0);
  return false;
}

void GuiManager::pollMouse(GuiWindow& owner, bool produce) {
  POINT screen{};
  GetCursorPos(&screen);
  owner.cursorScreen = screen;
  POINT client = screen;
  ScreenToClient(owner.handle, &client);
  // A move event is queued only when the client position changed since the last poll.
  if (client.x != owner.cursorClient.x || client.y != owner.cursorClient.y) {
    owner.cursorClient = client;
    if (produce) queueWindowEvent(kEventMouseMove, owner, client.x, client.y);
  }
  const int32_t primary = buttonDown(primaryButton);
  // Button states are stored even when `produce` is false, so a change seen in a silent poll never
  // becomes an event later.
  if (primary != owner.primaryDown && produce)
    queueWindowEvent(primary ? kEventPrimaryDown : kEventPrimaryUp, owner, client.x, client.y);
  owner.primaryDown = primary;
  const int32_t secondary = buttonDown(secondaryButton);
  if (secondary != owner.secondaryDown && produce)
    queueWindowEvent(secondary ? kEventSecondaryDown : kEventSecondaryUp, owner, client.x,
                     client.y);
  owner.secondaryDown = secondary;
}

bool GuiManager::controlNotification(int32_t id, int n) {
  const ResolvedControl found = resolveControlId(id);
  if (!found) return false;
  GuiWindow& owner = *found.window;
  GuiControl& control = *found.control;
  // For notification codes 3, 4, 6 and 256 the control becomes the window's remembered focus, even
  // while the window is hidden. A hidden window queues nothing.
  if (n == 3 || n == 4 || n == 6 || n == 256) owner.focused = found.controlIndex;
  if (!owner.shown) return false;
  // A silent poll refreshes cursorClient, the position the queued event carries, without queuing
  // mouse events.
  pollMouse(owner, false);
  bool event = false;
  switch (control.type) {
    case ControlType::Combo:
    case ControlType::List:
      event = n == 1;
      break;
    case ControlType::Input:
    case ControlType::Edit:
      if (n == 0) {
        event = true;
      } else if (n == EN_SETFOCUS) {
        // The modified flag is cleared when focus arrives, so EN_KILLFOCUS queues an event only if
        // the text changed during this focus.
        SendMessageA(control.handle, EM_SETMODIFY, FALSE, 0);
      } else if (n == EN_KILLFOCUS) {
        if (control.type == ControlType::Edit) {
          DWORD start = 0, end = 0;
          SendMessageA(control.handle, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                       reinterpret_cast<LPARAM>(&end));
          // The Edit selection is saved here for focusControl to restore.
          owner.savedSelStart = static_cast<int32_t>(start);
          owner.savedSelEnd = static_cast<int32_t>(end);
        }
        event = SendMessageA(control.handle, EM_GETMODIFY, 0, 0) != 0;
      }
      break;
    case ControlType::Date:
    case ControlType::Progress:
    case ControlType::Menu:
    case ControlType::MenuItem:
    case ControlType::TreeView:
    case ControlType::TreeItem:
    case ControlType::Slider:
    case ControlType::UpDown:
    case ControlType::ListView:  // a header clicked
      event = true;
      break;
    case ControlType::Tab:
      // For a tab, the notification value is taken as the page to show.
      showTabPage(owner, n);
      event = true;
      break;
    case ControlType::Label:
    case ControlType::Button:
    case ControlType::Checkbox:
    case ControlType::Radio:
    case ControlType::Group:
    case ControlType::Pic:
    case ControlType::Icon:
    case ControlType::Avi:
      event = n == 0;
      if (event && control.tooltip) SendMessageA(control.tooltip, TTM_POP, 0, 0);
      break;
    default:
      break;
  }
  if (!event) return false;
  queueControlEvent(id, owner.handle, control.handle, owner.cursorClient.x, owner.cursorClient.y);
  return true;
}

void GuiManager::layoutControls(GuiWindow& owner, int32_t width, int32_t height) {
  for (int i = kFirstControl; i <= owner.highest; ++i) {
    GuiControl* control = owner.controls[i].get();
    if (!control || !control->handle) continue;
    // Each control is placed from its reference geometry and resize flags, scaled between the
    // window's reference size and the new size.
    const Geometry g = dockedGeometry(control->reference, control->resizeFlags, owner.refWidth,
                                      owner.refHeight, width, height);
    // Moves skip repainting; the single InvalidateRect at the end repaints the whole window once.
    MoveWindow(control->handle, g.x, g.y, g.width, g.height, FALSE);
    if (control->type == ControlType::Combo)
      SendMessageA(control->handle, CB_SETEDITSEL, 0, MAKELPARAM(-1, 0));
    else if (control->type == ControlType::UpDown)
      SendMessageA(control->handle, UDM_SETBUDDY, reinterpret_cast<WPARAM>(control->partner), 0);
  }
  owner.lastWidth = width;
  owner.lastHeight = height;
  InvalidateRect(owner.handle, nullptr, TRUE);
}

// --- shared routines ---

void GuiManager::showTabPage(GuiWindow& owner, int32_t page) {
  // Asking for the page already displayed does nothing, which is why deleteTabItem sets
  // displayedTabPage to -1 before calling here. Controls of the old page are hidden, then those of
  // the new page are shown, except any with state bit 32 set.
  if (page == owner.displayedTabPage) return;
  // Page -1 is "none": as a byte it would read as kNoTabPage and take in every
  // control that sits on no page, the tab control itself among them.
  const auto onPage = [](const GuiControl* control, int32_t number) {
    return control && number >= 0 && control->type != ControlType::TabItem && control->handle &&
           control->tabPage == static_cast<uint8_t>(number);
  };
  for (int i = kFirstControl; i <= owner.highest; ++i) {
    const GuiControl* control = owner.controls[i].get();
    if (onPage(control, owner.displayedTabPage)) ShowWindow(control->handle, SW_HIDE);
  }
  owner.displayedTabPage = page;
  for (int i = kFirstControl; i <= owner.highest; ++i) {
    const GuiControl* control = owner.controls[i].get();
    if (onPage(control, page) && !(control->state & 32)) ShowWindow(control->handle, SW_SHOWNOACTIVATE);
  }
  if (owner.tabControl) {
    SetFocus(owner.tabControl);
    SendMessageA(owner.tabControl, TCM_SETCURFOCUS, static_cast<WPARAM>(page), 0);
  }
}

void GuiManager::applyFont(GuiControl& control, int32_t size, int32_t weight, int32_t attributes,
                           const std::string& name) {
  control.font.reset();
  // The point size converts to pixels with the screen DPI, which defaults to 96 when no screen DC
  // is available. For example, size 9 at 96 DPI gives 9*96/-72 = -12. The negative height asks for
  // character height rather than cell height.
  int dpi = 96;
  {
    WindowDc screen(nullptr);
    if (screen) dpi = GetDeviceCaps(screen.get(), LOGPIXELSY);
  }
  const int height = size * dpi / -72;
  // Attribute bit 2 sets italic, bit 4 underline and bit 8 strikeout. The font is kept in the
  // control record while the control uses it.
  control.font.reset(CreateFontA(height, 0, 0, 0, weight, (attributes & 2) != 0,
                                 (attributes & 4) != 0, (attributes & 8) != 0, DEFAULT_CHARSET,
                                 OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0,
                                 name.c_str()));
  SendMessageA(control.handle, WM_SETFONT, reinterpret_cast<WPARAM>(control.font.get()), TRUE);
  InvalidateRect(control.handle, nullptr, FALSE);
}

bool GuiManager::loadPicture(GuiControl& control, const char* file, const Geometry& place) {
  PictureFile loaded = loadPictureFile(file);
  // An unreadable file fails quietly. A readable file that yields no picture shows an error box
  // first, then fails.
  if (!loaded.readable) return false;
  if (!loaded.picture || !pictureHandle(*loaded.picture.get())) {
    MessageBoxA(nullptr, "", "Wexlar Error", MB_SETFOREGROUND | MB_SYSTEMMODAL | MB_ICONERROR);
    return false;
  }
  // On success the image is shown as a static bitmap, and the control is moved and repainted at
  // `place`.
  control.image.show(control.handle, kStaticBitmap, std::move(loaded.picture));
  MoveWindow(control.handle, place.x, place.y, place.width, place.height, TRUE);
  return true;
}

void GuiManager::focusControl(GuiWindow& owner, int index) {
  GuiControl* control = owner.control(index);
  // A missing slot or a control without a window changes nothing, not even the recorded focus.
  if (!control || !control->handle) return;
  owner.focused = index;
  SetFocus(control->handle);
  // With lParam TRUE, wParam is taken as the control's handle. The EM_SETSEL is posted after this
  // message, so the saved selection is applied after the dialog manager has moved the focus.
  PostMessageA(owner.handle, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->handle), TRUE);
  if (isMultiLineEdit(control))
    PostMessageA(control->handle, EM_SETSEL, static_cast<WPARAM>(owner.savedSelStart),
                 owner.savedSelEnd);
}

}  // namespace wexlar::gui

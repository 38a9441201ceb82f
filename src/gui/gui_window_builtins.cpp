// The GUI window built-ins, the event built-ins and control creation.
#include <windows.h>

#include "core/array_ops.h"
#include "engine/options.h"
#include "gui/control_image.h"
#include "gui/gui_arguments.h"
#include "gui/gui_builtin_families.h"
#include "gui/gui_control_create.h"
#include "gui/gui_manager.h"
#include "win/window_actions.h"

namespace wexlar {

using gui::GuiManager;
using gui::GuiWindow;
using gui::guiManager;

namespace {

// Every window built-in but GUISetCursor returns 0 without a current window.
GuiWindow* currentOrZero(BuiltinCall& call) {
  // The result is set to 0 before returning null, so callers only need to return.
  GuiWindow* window = guiManager().current();
  if (!window) call.result.setInt32(0);
  return window;
}

// Argument 0 is the title, 1 to 6 are geometry and styles (-1 when absent), and 7 is an optional
// parent window.
int guiCreate(BuiltinCall& call) {
  const std::string title(call.args.textOr(0, ""));
  const HWND parent = call.args.has(7) ? gui::windowArgument(call.args[7]) : nullptr;
  const int index = guiManager().createWindow(
      title.c_str(), call.args.intOr(1, -1), call.args.intOr(2, -1), call.args.intOr(3, -1),
      call.args.intOr(4, -1), call.args.intOr(5, -1), call.args.intOr(6, -1), parent);
  // No window slot was available; the failure reports 1 and the result is 0.
  if (index < 0) return call.fail(1, 0);
  call.result.setHandle(guiManager().window(index)->handle);
  return 0;
}

int guiSwitch(BuiltinCall& call) {
  GuiManager& manager = guiManager();
  // An unknown handle gives -1 and leaves the current window as it was.
  const int index = manager.findWindowIndex(gui::windowArgument(call.args[0]));
  if (index < 0) {
    call.result.setInt32(-1);
    return 0;
  }
  manager.currentWindow = index;
  return 0;
}

// The first GUISetState of a window: close an open tab definition and take
// the reference sizes. False when the client area is empty.
bool firstShow(GuiWindow& window) {
  // Cleared before the size check, so a first show that meets an empty client area is not tried
  // again by later calls.
  window.neverShown = false;
  // A tab still open from its definition would otherwise show no page; the pending page is shown
  // and the tab is closed.
  if (window.lastTabItem >= 0 && window.tabOpen) {
    guiManager().showTabPage(window, window.pendingTabPage);
    window.tabOpen = false;
  }
  RECT client{};
  GetClientRect(window.handle, &client);
  // These reference sizes become the w0 and h0 that the docking arithmetic scales from.
  window.refWidth = static_cast<int16_t>(client.right - client.left);
  window.refHeight = static_cast<int16_t>(client.bottom - client.top);
  if (window.refWidth == 0 || window.refHeight == 0) return false;
  window.lastWidth = window.refWidth;
  window.lastHeight = window.refHeight;
  RECT outer{};
  GetWindowRect(window.handle, &outer);
  // The outer size at first show is kept as the minimum tracking size, so the window cannot be
  // dragged smaller than it first appeared.
  window.minTrackWidth = outer.right - outer.left;
  window.minTrackHeight = outer.bottom - outer.top;
  return true;
}

int guiSetState(BuiltinCall& call) {
  GuiWindow* window = currentOrZero(call);
  if (!window) return 0;
  const int32_t flag = call.args.intOr(0, SW_SHOW);
  // The first call must capture reference sizes before any show; failure returns -1 with nothing
  // shown.
  if (window->neverShown && !firstShow(*window)) {
    call.result.setInt32(-1);
    return 0;
  }
  switch (flag) {
    case SW_HIDE:
      ShowWindow(window->handle, SW_HIDE);
      window->shown = false;
      break;
    // Show codes act only on a hidden window, so maximize (3) on a window already shown does
    // nothing. Codes 4 and 8 show without forcing activation.
    case 1: case 3: case 4: case 5: case 8: case 9:
      if (!window->shown) {
        ShowWindow(window->handle, flag);
        if (flag != 4 && flag != 8) forceActivate(window->handle);
        window->shown = true;
      }
      break;
    // Both minimize codes use SW_MINIMIZE regardless of which was given.
    case 2: case 6:
      ShowWindow(window->handle, SW_MINIMIZE);
      break;
    // Script codes 64 and 65 enable and disable the window rather than naming show commands.
    case 64: EnableWindow(window->handle, TRUE); break;
    case 65: EnableWindow(window->handle, FALSE); break;
    default: break;
  }
  return 0;
}

int guiDelete(BuiltinCall& call) {
  GuiManager& manager = guiManager();
  GuiWindow* window = currentOrZero(call);
  if (!window) return 0;
  const int index = manager.currentWindow;
  DestroyWindow(window->handle);
  // A window whose procedure never saw WM_DESTROY is released here.
  manager.releaseWindow(index);
  manager.currentWindow = -1;
  return 0;
}

int guiSetBkColor(BuiltinCall& call) {
  GuiWindow* window = currentOrZero(call);
  if (!window) return 0;
  const int32_t given = call.args.intOr(0, -1);
  // -1 leaves the colour and the result untouched.
  if (given == -1) return 0;
  window->background = gui::platformColour(given, call.options().colorMode);
  const LONG_PTR previous =
      SetClassLongPtrA(window->handle, GCLP_HBRBACKGROUND,
                       reinterpret_cast<LONG_PTR>(guiManager().brushForColor(window->background)));
  // The result is the class's previous background brush value.
  call.result.setInt64(static_cast<int64_t>(previous));
  if (window->shown) InvalidateRect(window->handle, nullptr, TRUE);
  return 0;
}

int guiSetIcon(BuiltinCall& call) {
  GuiWindow* window = currentOrZero(call);
  if (!window) return 0;
  const std::string file(call.args.textOr(0, ""));
  const int32_t index = call.args.intOr(1, -1);
  // A negative index loads the file itself as an icon; otherwise the icon at that index is
  // extracted. A failed extraction yields an empty icon.
  UniqueIcon icon = index < 0 ? UniqueIcon(static_cast<HICON>(LoadImageA(
                                   nullptr, file.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE)))
                             : gui::extractIcon(guiManager().instance, file, index).value_or(UniqueIcon());
  // The result is 0 when no icon was obtained.
  call.result.setInt64(reinterpret_cast<intptr_t>(icon.get()));
  if (icon) {
    SendMessageA(window->handle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon.get()));
    // Once the window owns the new icon, the previous one is released.
    window->icon = std::move(icon);  // the one before is no longer shown
    if (window->shown) InvalidateRect(window->handle, nullptr, TRUE);
  }
  return 0;
}

int guiSetHelp(BuiltinCall& call) {
  if (GuiWindow* window = currentOrZero(call)) window->helpCommand = call.args.textOr(0, "");
  return 0;
}

int guiSetCursor(BuiltinCall& call) {
  // Unlike the other window built-ins, the result is left unset here when there is no current
  // window.
  GuiWindow* window = guiManager().current();
  if (!window) return 0;
  window->cursor = call.args.intOr(0, 2);
  window->cursorOverride = call.args.intOr(1, 0) != 0;
  // Posting WM_SETCURSOR lets the window procedure apply the new cursor without waiting for the
  // mouse to move.
  PostMessageA(window->handle, WM_SETCURSOR, 0, 0);
  return 0;
}

int guiSetFont(BuiltinCall& call) {
  GuiWindow* window = currentOrZero(call);
  if (!window) return 0;
  if (const int32_t size = call.args.intOr(0, -1); size != -1) window->fontSize = size;
  if (const int32_t weight = call.args.intOr(1, -1); weight != -1) window->fontWeight = weight;
  if (const int32_t attributes = call.args.intOr(2, -1); attributes != -1)
    window->fontAttributes = attributes;
  // The font name is always replaced, and becomes empty when omitted, while the numeric fields
  // keep old values on -1.
  window->fontName = call.args.textOr(3, "");
  return 0;
}

int guiSetCoord(BuiltinCall& call) {
  if (GuiWindow* window = currentOrZero(call))
    window->layout.set(call.args.intOr(0, -1), call.args.intOr(1, -1), call.args.intOr(2, -1),
                       call.args.intOr(3, -1));
  return 0;
}

int guiStartGroup(BuiltinCall& call) {
  // Clearing both flags makes the next control open a new group.
  if (GuiWindow* window = currentOrZero(call)) window->groupStarted = window->radioGroupStarted = false;
  return 0;
}

// --- events ---

int guiGetMsg(BuiltinCall& call) {
  // In on-event mode nothing is polled here, so the default event with code 0 is returned.
  gui::GuiEvent event;
  if (!call.options().guiOnEventMode) {
    // Messages are dispatched before and after the idle pause, so an event
    // the user makes meanwhile is returned by this very call.
    call.pumpMessages();
    GuiManager& manager = guiManager();
    if (!manager.takeEvent(event, false)) {
      call.pumpMessages();
      // Still nothing: code 0 with null handles.
      if (!manager.takeEventNoWait(event)) event = gui::GuiEvent{};
    }
  }
  // Only an argument equal to 1 selects the five-element array of code, window, control, x and y.
  if (call.args.has(0) && call.args[0].toInt32() == 1) {
    makeVector(call.result, 5);
    vectorElement(call.result, 0)->setInt32(event.code);
    vectorElement(call.result, 1)->setHandle(event.window);
    vectorElement(call.result, 2)->setHandle(event.control);
    vectorElement(call.result, 3)->setInt32(event.x);
    vectorElement(call.result, 4)->setInt32(event.y);
  } else {
    call.result.setInt32(event.code);
  }
  return 0;
}

int guiSetOnEvent(BuiltinCall& call) {
  GuiWindow* window = currentOrZero(call);
  if (!window) return 0;
  const int32_t code = call.args.intOr(0, 0);
  // Codes -11 to -1 map to slots 0 to 10, so close (-3) uses slot 8; other codes give 0.
  if (code < -11 || code > -1) {
    call.result.setInt32(0);
    return 0;
  }
  window->specialFunctions[static_cast<size_t>(code + 11)] = call.args.textOr(1, "");
  return 0;
}

int guiCtrlSetOnEvent(BuiltinCall& call) {
  const gui::ResolvedControl found = guiManager().resolveControlId(call.args.intOr(0, 0));
  if (!found) return call.returnInt(0);
  found.control->eventFunction = call.args.textOr(1, "");
  // The result is the resolved control's ID.
  call.result.setInt32(found.id());
  return 0;
}

int guiCtrlSetResizing(BuiltinCall& call) {
  const gui::ResolvedControl found = guiManager().resolveControlId(call.args.intOr(0, 0));
  const int32_t flags = call.args.intOr(1, 0);
  // Flags of 1024 and above give 0; zero or negative flags leave the control's flags unchanged but
  // still return its ID.
  if (!found || flags >= 1024) return call.returnInt(0);
  if (flags > 0) found.control->resizeFlags = static_cast<int16_t>(flags);
  call.result.setInt32(found.id());
  return 0;
}

// --- creation ---

int create(BuiltinCall& call, gui::ControlRequest& request) {
  const gui::CreateResult made = gui::createControl(
      guiManager(), request, {call.options().guiCoordMode, call.options().guiResizeMode});
  // No room for another control fails with 1 and a result of 0.
  if (made.noRoom) return call.fail(1, 0);
  call.result.setInt32(made.id);
  return 0;
}

// Text, left, top, width, height, style, exStyle from argument `first` on.
void placeArgs(BuiltinCall& call, gui::ControlRequest& request, size_t first) {
  request.left = call.args.intOr(first, -1);
  request.top = call.args.intOr(first + 1, -1);
  request.width = call.args.intOr(first + 2, -1);
  request.height = call.args.intOr(first + 3, -1);
  request.style = call.args.intOr(first + 4, -1);
  request.exStyle = call.args.intOr(first + 5, -1);
}

template <gui::ControlType Type>
int createWithText(BuiltinCall& call) {
  gui::ControlRequest request{Type};
  request.text = call.args.textOr(0, "");
  placeArgs(call, request, 1);
  return create(call, request);
}

template <gui::ControlType Type>
int createWithFile(BuiltinCall& call) {
  gui::ControlRequest request{Type};
  request.text = call.args.textOr(0, "");
  // Negative icon or resource indexes are raised to 0.
  request.index = std::max(0, call.args.intOr(1, 0));
  placeArgs(call, request, 2);
  return create(call, request);
}

template <gui::ControlType Type>
int createPlaced(BuiltinCall& call) {
  gui::ControlRequest request{Type};
  placeArgs(call, request, 0);
  return create(call, request);
}

int createTabItem(BuiltinCall& call) {
  gui::ControlRequest request{gui::ControlType::TabItem};
  request.text = call.args.textOr(0, "");
  return create(call, request);
}

int createContextMenu(BuiltinCall& call) {
  // Any argument at all is a script error, not a failure.
  if (call.args.size() > 0) return call.scriptError(ScriptError::WrongArgumentCount);
  gui::ControlRequest request{gui::ControlType::ContextMenu};
  return create(call, request);
}

int createMenu(BuiltinCall& call) {
  gui::ControlRequest request{gui::ControlType::Menu};
  request.text = call.args.textOr(0, "");
  request.parent = call.args.intOr(1, -1);
  request.position = call.args.intOr(2, -1);
  return create(call, request);
}

int createMenuItem(BuiltinCall& call) {
  gui::ControlRequest request{gui::ControlType::MenuItem};
  request.text = call.args.textOr(0, "");
  request.parent = call.args.intOr(1, -1);
  request.position = call.args.intOr(2, -1);
  // Only the value 1 requests a radio item; any other value is ignored.
  request.radio = call.args.intOr(3, 0) == 1;
  return create(call, request);
}

// A tree or list-view item: its text and the ID of what it goes under.
template <gui::ControlType Type>
int createItem(BuiltinCall& call) {
  gui::ControlRequest request{Type};
  request.text = call.args.textOr(0, "");
  // The parent defaults to ID 0 rather than -1.
  request.parent = call.args.intOr(1, 0);
  return create(call, request);
}

int createUpDown(BuiltinCall& call) {
  gui::ControlRequest request{gui::ControlType::UpDown};
  request.parent = call.args.intOr(0, 0);
  return create(call, request);
}

using gui::ControlType;

// Maps each upper-case built-in name to its handler; the template instances fix the control type
// at compile time.
constexpr BuiltinDeclaration kDeclarations[] = {
    {"GUICREATE", &guiCreate},
    {"GUISWITCH", &guiSwitch},
    {"GUISETSTATE", &guiSetState},
    {"GUIDELETE", &guiDelete},
    {"GUISETBKCOLOR", &guiSetBkColor},
    {"GUISETICON", &guiSetIcon},
    {"GUISETHELP", &guiSetHelp},
    {"GUISETCURSOR", &guiSetCursor},
    {"GUISETFONT", &guiSetFont},
    {"GUISETCOORD", &guiSetCoord},
    {"GUISTARTGROUP", &guiStartGroup},
    {"GUIGETMSG", &guiGetMsg},
    {"GUISETONEVENT", &guiSetOnEvent},
    {"GUICTRLSETONEVENT", &guiCtrlSetOnEvent},
    {"GUICTRLSETRESIZING", &guiCtrlSetResizing},
    {"GUICTRLCREATELABEL", &createWithText<ControlType::Label>},
    {"GUICTRLCREATEBUTTON", &createWithText<ControlType::Button>},
    {"GUICTRLCREATECHECKBOX", &createWithText<ControlType::Checkbox>},
    {"GUICTRLCREATERADIO", &createWithText<ControlType::Radio>},
    {"GUICTRLCREATEINPUT", &createWithText<ControlType::Input>},
    {"GUICTRLCREATEEDIT", &createWithText<ControlType::Edit>},
    {"GUICTRLCREATECOMBO", &createWithText<ControlType::Combo>},
    {"GUICTRLCREATELIST", &createWithText<ControlType::List>},
    {"GUICTRLCREATELISTVIEW", &createWithText<ControlType::ListView>},
    {"GUICTRLCREATEGROUP", &createWithText<ControlType::Group>},
    {"GUICTRLCREATEDATE", &createWithText<ControlType::Date>},
    {"GUICTRLCREATEPIC", &createWithText<ControlType::Pic>},
    {"GUICTRLCREATEICON", &createWithFile<ControlType::Icon>},
    {"GUICTRLCREATEAVI", &createWithFile<ControlType::Avi>},
    {"GUICTRLCREATEPROGRESS", &createPlaced<ControlType::Progress>},
    {"GUICTRLCREATESLIDER", &createPlaced<ControlType::Slider>},
    {"GUICTRLCREATETAB", &createPlaced<ControlType::Tab>},
    {"GUICTRLCREATETREEVIEW", &createPlaced<ControlType::TreeView>},
    {"GUICTRLCREATETABITEM", &createTabItem},
    {"GUICTRLCREATECONTEXTMENU", &createContextMenu},
    {"GUICTRLCREATEMENU", &createMenu},
    {"GUICTRLCREATEMENUITEM", &createMenuItem},
    {"GUICTRLCREATETREEVIEWITEM", &createItem<ControlType::TreeItem>},
    {"GUICTRLCREATELISTVIEWITEM", &createItem<ControlType::ListViewItem>},
    {"GUICTRLCREATEUPDOWN", &createUpDown},
};

}  // namespace

// The span covers a static array and so stays valid for the program's lifetime.
std::span<const BuiltinDeclaration> guiBuiltins() { return kDeclarations; }

}  // namespace wexlar

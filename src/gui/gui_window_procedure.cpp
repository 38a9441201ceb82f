// The window procedure of the "Wexlar v3 GUI" class: dialog-style defaults,
// control colouring, cursors, focus memory, and the messages that become
// script events.

#include "gui/gui_manager.h"
#include "platform/kernel_handles.h"

namespace wexlar::gui {

namespace {

// Timer ID whose ticks poll the mouse; a WM_TIMER with any other ID falls through to the default
// dialog procedure.
constexpr UINT_PTR kMousePollTimer = 2;

}  // namespace

// Static entry point for the class: it finds the window's slot in the manager and hands the
// message over. For a handle the manager does not find, WM_CREATE is answered 0 so that creation
// goes on, and every other message gets default dialog handling.
LRESULT CALLBACK GuiManager::windowProcedure(HWND hwnd, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
  GuiManager& manager = guiManager();
  const int index = manager.findWindowIndex(hwnd);
  if (index < 0) return message == WM_CREATE ? 0 : DefDlgProcA(hwnd, message, wParam, lParam);
  return manager.handleMessage(index, hwnd, message, wParam, lParam);
}

// Cases that break, rather than return, still reach DefDlgProcA at the end. For example,
// WM_DESTROY releases the window's record first and then gets default handling.
LRESULT GuiManager::handleMessage(int index, HWND hwnd, UINT message, WPARAM wParam,
                                  LPARAM lParam) {
  GuiWindow& owner = *windows_[index];
  switch (message) {
    case WM_CREATE:
      return 0;
    case WM_DESTROY:
      releaseWindow(index);
      break;
    case WM_SIZE: {
      const int32_t width = LOWORD(lParam), height = HIWORD(lParam);
      // Lays out again only when the window is shown, not minimised, and one side changed by more
      // than 4 pixels. With lastWidth 300, a new width of 303 is ignored and 305 relays out.
      if (wParam != SIZE_MINIMIZED && owner.shown &&
          (std::abs(width - owner.lastWidth) > 4 || std::abs(height - owner.lastHeight) > 4))
        layoutControls(owner, width, height);
      return 0;
    }
    case WM_SETFOCUS:
      onSetFocus(owner);
      break;
    case WM_SETCURSOR:
      return onSetCursor(index, owner, wParam, lParam);
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      info->ptMinTrackSize = {owner.minTrackWidth, owner.minTrackHeight};
      return 0;
    }
    case WM_NOTIFY:
      onNotify(index, owner, wParam, lParam);
      break;
    case WM_HELP:
      // Runs the window's help command as a new process. CreateProcessA takes a writable command
      // line, so the text is copied first. Both returned handles are closed at once because
      // nothing here waits on the process. If the process cannot start, the message falls through
      // to default handling.
      if (owner.helpCommand.empty()) break;
      {
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_SHOWNORMAL;
        PROCESS_INFORMATION process{};
        std::string commandLine = owner.helpCommand;
        if (CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                           NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &process)) {
          CloseHandle(process.hThread);
          CloseHandle(process.hProcess);
          return 0;
        }
      }
      break;
    case WM_CONTEXTMENU:
      // Only a right click on the window itself, not on a child, shows the window's menu, at the
      // cursor's screen position. The message is answered 0 in every case.
      if (reinterpret_cast<HWND>(wParam) == hwnd && owner.contextMenu) {
        POINT at{};
        GetCursorPos(&at);
        TrackPopupMenuEx(owner.contextMenu.get(), 0, at.x, at.y, hwnd, nullptr);
      }
      return 0;
    case WM_COMMAND:
      return onCommand(index, owner, wParam, lParam);
    case WM_SYSCOMMAND:
      return onSysCommand(owner, wParam, lParam);
    case WM_TIMER:
      if (wParam == kMousePollTimer) {
        // Polls only while this window is in the foreground.
        if (GetForegroundWindow() == hwnd) pollMouse(owner, true);
        return 0;
      }
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      // Only notification code 8 from a child scroll control (lParam holds its handle) becomes a
      // control event, with the high word of wParam as its value.
      if (LOWORD(wParam) == 8 && lParam) {
        const int control = findControlIndex(index, reinterpret_cast<HWND>(lParam));
        if (control >= 0 && controlNotification(makeControlId(index, control), HIWORD(wParam)))
          return 0;
      }
      break;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      // The returned brush paints the background of the control or dialog.
      return onControlColour(index, owner, message, reinterpret_cast<HDC>(wParam),
                             reinterpret_cast<HWND>(lParam));
    case WM_DROPFILES:
      return onDropFiles(index, owner, reinterpret_cast<HDROP>(wParam));
    default:
      break;
  }
  return DefDlgProcA(hwnd, message, wParam, lParam);
}

LRESULT GuiManager::onCommand(int index, GuiWindow& owner, WPARAM wParam, LPARAM lParam) {
  // A control's notification names the control by its handle: its full ID
  // need not fit the command's 16-bit identifier.
  if (lParam != 0) {
    const int control = findControlIndex(index, reinterpret_cast<HWND>(lParam));
    if (control >= 0) {
      // An unhandled control notification still gets default handling.
      if (controlNotification(makeControlId(index, control), HIWORD(wParam))) return 0;
      return DefDlgProcA(owner.handle, WM_COMMAND, wParam, lParam);
    }
  }
  const uint16_t identifier = LOWORD(wParam);
  // IDCANCEL without a control handle becomes a posted SC_CLOSE. It then takes the close box's
  // path and ends as a close event in onSysCommand once this message has returned.
  if (identifier == IDCANCEL) {
    PostMessageA(owner.handle, WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
  }
  // Without a handle it is a menu item's command, which carries no
  // notification (WinMenuSelectItem posts the whole ID, so the high word may
  // hold the ID's upper bits).
  if (lParam == 0 && controlNotification(controlIdFromCommand(index, identifier), 0)) return 0;
  return DefDlgProcA(owner.handle, WM_COMMAND, wParam, lParam);
}

LRESULT GuiManager::onNotify(int index, GuiWindow& owner, WPARAM, LPARAM lParam) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (!header) return 0;
  const int32_t id = static_cast<int32_t>(header->idFrom);
  const ResolvedControl found = resolveControlId(id);
  // Notifications from an ID that resolves to no control, or to another window's control, are
  // dropped.
  if (!found || found.windowIndex != index) return 0;
  switch (header->code) {
    // A change while the calendar is dropped down is held back: the user opens it (dateDropped),
    // picks a day (dateChanged, no event), and DTN_CLOSEUP sends one event. A change typed without
    // the calendar open sends its event at once and clears the flag.
    case DTN_DATETIMECHANGE:
      owner.dateChanged = true;
      if (!owner.dateDropped) {
        owner.dateChanged = false;
        controlNotification(id, static_cast<int>(DTN_DATETIMECHANGE));
      }
      break;
    case DTN_DROPDOWN:
      owner.dateDropped = true;
      break;
    case DTN_CLOSEUP:
      if (owner.dateChanged) controlNotification(id, static_cast<int>(DTN_CLOSEUP));
      owner.dateChanged = owner.dateDropped = false;
      break;
    case TCN_SELCHANGE:
      // The event's value is the newly selected page index.
      controlNotification(id, static_cast<int>(SendMessageA(header->hwndFrom, TCM_GETCURSEL, 0, 0)));
      break;
    case TCN_KEYDOWN:
      // Ctrl+Tab reports the next page and Ctrl+Shift+Tab the previous one. The number is not
      // wrapped, so from page 0 Ctrl+Shift+Tab sends -1.
      if (GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_TAB) < 0) {
        int page = static_cast<int>(SendMessageA(header->hwndFrom, TCM_GETCURSEL, 0, 0));
        page += GetKeyState(VK_SHIFT) < 0 ? -1 : 1;
        controlNotification(id, page);
      }
      break;
    case LVN_COLUMNCLICK:
      if (found.control->type == ControlType::ListView) {
        // The clicked column is stored on the control for the script to read, and the event's
        // value is 0.
        found.control->clickedColumn = reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem;
        controlNotification(id, 0);
      }
      break;
    case NM_CLICK:
      if (found.control->type == ControlType::TreeView) {
        // The cursor is hit-tested in the tree's client coordinates, and only clicks on an item's
        // icon, label or state icon count. The item is selected and the event goes to the ID
        // stored in its lParam, not to the tree's own ID.
        TVHITTESTINFO hit{};
        GetCursorPos(&hit.pt);
        ScreenToClient(header->hwndFrom, &hit.pt);
        const auto item = reinterpret_cast<HTREEITEM>(
            SendMessageA(header->hwndFrom, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        if (item && (hit.flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON))) {
          SendMessageA(header->hwndFrom, TVM_SELECTITEM, TVGN_CARET,
                       reinterpret_cast<LPARAM>(item));
          TVITEMA tv{};
          tv.mask = TVIF_PARAM;
          tv.hItem = item;
          if (SendMessageA(header->hwndFrom, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv)))
            controlNotification(static_cast<int32_t>(tv.lParam), 0);
        }
      }
      break;
    default:
      break;
  }
  return 0;
}

LRESULT GuiManager::onSysCommand(GuiWindow& owner, WPARAM wParam, LPARAM lParam) {
  // The system uses the low four bits internally, so they are masked off before comparing.
  switch (wParam & 0xFFF0) {
    case SC_CLOSE:
      // Close is only queued as an event and skips default handling, so the window stays open
      // until the script closes it.
      queueWindowEvent(kEventClose, owner, 0, 0);
      return 0;
    case SC_MINIMIZE:
      queueWindowEvent(kEventMinimize, owner, 0, 0);
      // Focus is recorded before default handling minimises the window, so onSetFocus can restore
      // it later.
      rememberFocus();
      break;
    case SC_MAXIMIZE:
      queueWindowEvent(kEventMaximize, owner, 0, 0);
      break;
    case SC_RESTORE:
      queueWindowEvent(kEventRestore, owner, 0, 0);
      break;
    default:
      break;
  }
  return DefDlgProcA(owner.handle, WM_SYSCOMMAND, wParam, lParam);
}

// Records the focused control of the foreground window when that window is one of the manager's;
// it need not be the window that got the message. For an edit control the selection is kept as
// well.
void GuiManager::rememberFocus() {
  const int index = findWindowIndex(GetForegroundWindow());
  if (index < 0) return;
  GuiWindow& owner = *windows_[index];
  const int control = findControlIndex(index, GetFocus());
  if (control < 0) return;
  owner.focused = control;
  if (owner.controls[control]->type == ControlType::Edit) {
    DWORD start = 0, end = 0;
    SendMessageA(owner.controls[control]->handle, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    owner.savedSelStart = static_cast<int32_t>(start);
    owner.savedSelEnd = static_cast<int32_t>(end);
  }
}

void GuiManager::onSetFocus(GuiWindow& owner) {
  // -1 means no control was recorded.
  if (owner.focused != -1) focusControl(owner, owner.focused);
}

LRESULT GuiManager::onControlColour(int index, GuiWindow& owner, UINT message, HDC dc,
                                    HWND child) {
  // -1 means no colour was set, so the system's button face colour is used.
  int32_t colour =
      owner.background != -1 ? owner.background : static_cast<int32_t>(GetSysColor(COLOR_BTNFACE));
  if (message == WM_CTLCOLORSTATIC) {
    const int controlIndex = findControlIndex(index, child);
    if (controlIndex >= 0) {
      const GuiControl& control = *owner.controls[controlIndex];
      if (control.background != -1) {
        colour = control.background;
      } else if (control.tabPage != kNoTabPage && owner.tabControl) {
        // Blend with a themed tab page: take its colour near the corner.
        RECT tab{};
        // The sample point is 5 pixels in from the tab control's bottom-right corner and is read
        // from the screen. If the pixel cannot be read, the window colour stays.
        GetWindowRect(owner.tabControl, &tab);
        WindowDc screen(nullptr);
        const COLORREF pixel = GetPixel(screen.get(), tab.right - 5, tab.bottom - 5);
        if (pixel != CLR_INVALID) colour = static_cast<int32_t>(pixel);
      }
      // A text colour is applied only to static controls that set one.
      if (control.textColour != -1) SetTextColor(dc, static_cast<COLORREF>(control.textColour));
    }
  }
  SetBkColor(dc, static_cast<COLORREF>(colour));
  return reinterpret_cast<LRESULT>(brushForColor(colour));
}

LRESULT GuiManager::onSetCursor(int index, GuiWindow& owner, WPARAM wParam, LPARAM lParam) {
  RECT client{};
  GetClientRect(owner.handle, &client);
  POINT at{};
  GetCursorPos(&at);
  POINT local = at;
  ScreenToClient(owner.handle, &local);
  // Outside the client area the default handling keeps the border's sizing cursors.
  if (!PtInRect(&client, local)) return DefDlgProcA(owner.handle, WM_SETCURSOR, wParam, lParam);
  // anyControlCursor skips the child lookup when no control has a cursor of its own. Returning 1
  // keeps default handling from setting another cursor.
  if (owner.anyControlCursor) {
    HWND under = WindowFromPoint(at);
    if (under != owner.handle) {
      const int control = findControlIndex(index, under);
      if (control >= 0 && owner.controls[control]->cursor != -1) {
        SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(
                                           systemCursorFor(owner.controls[control]->cursor))));
        return 1;
      }
    }
  }
  SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(systemCursorFor(owner.cursor))));
  // The window's cursor is set every time, but only cursorOverride keeps the default from
  // replacing it.
  if (owner.cursorOverride) return 1;
  return DefDlgProcA(owner.handle, WM_SETCURSOR, wParam, lParam);
}

LRESULT GuiManager::onDropFiles(int index, GuiWindow& owner, HDROP drop) {
  POINT at{};
  DragQueryPoint(drop, &at);
  // DragQueryPoint gives client coordinates, and ChildWindowFromPoint returns only a direct child.
  const int hit = findControlIndex(index, ChildWindowFromPoint(owner.handle, at));
  if (hit < 0) return DefDlgProcA(owner.handle, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
  GuiControl* target = owner.controls[hit].get();
  // Tab and group controls lie over other controls, so the target is searched among controls on
  // the same page: the displayed tab page for a tab, kNoTabPage for a group. The search goes in
  // index order and the first control whose screen rectangle holds the point wins; groups and
  // empty slots are skipped.
  if (target->type == ControlType::Tab || target->type == ControlType::Group) {
    const int page = target->type == ControlType::Tab ? owner.displayedTabPage : kNoTabPage;
    POINT screen = at;
    ClientToScreen(owner.handle, &screen);
    target = nullptr;
    for (int i = kFirstControl; i <= owner.highest && !target; ++i) {
      GuiControl* candidate = owner.controls[i].get();
      if (!candidate || !candidate->handle || candidate->type == ControlType::Group ||
          candidate->tabPage != static_cast<uint8_t>(page))
        continue;
      RECT area{};
      GetWindowRect(candidate->handle, &area);
      if (PtInRect(&area, screen)) target = candidate;
    }
  }
  // Only an input or edit control with bit 8 of its state set takes the drop. It gets the first
  // file's path, fully selected, and any other target beeps.
  if (target && (target->type == ControlType::Input || target->type == ControlType::Edit) &&
      (target->state & 8)) {
    char path[MAX_PATH] = {};
    DragQueryFileA(drop, 0, path, sizeof path);
    SetWindowTextA(target->handle, path);
    SendMessageA(target->handle, EM_SETSEL, 0, -1);
  } else {
    MessageBeep(MB_OK);
  }
  // Releases the drop's data on every path past the no-child case.
  DragFinish(drop);
  return 0;
}

}  // namespace wexlar::gui

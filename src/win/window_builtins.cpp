// The window built-ins: find, wait for, inspect and change top-level windows.
// Each locates its window through WindowSearch and acts on the last-found
// window; a window that is not found is reported through the result and
// @error only. Anything that must wait for another program's answer first
// checks that the window is not hung, so a frozen program never freezes the
// script.
#include <windows.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/array_ops.h"
#include "engine/options.h"
#include "engine/wait_condition.h"
#include "win/win_builtin_families.h"
#include "win/window_actions.h"
#include "win/window_search.h"
#include "win/window_system.h"

namespace wexlar {

namespace {

constexpr int kTitleResultCapacity = 32767;

// Finds the window named by the call's title and text arguments, or nullptr.
HWND locate(BuiltinCall& call) {
  WindowSearch search(call);
  search.setSearchArgs(call.args);
  return search.locateWindow() ? search.lastFound() : nullptr;
}

void pauseAfterChange(BuiltinCall& call) { BuiltinCall::preciseSleep(call.options().winWaitDelay); }

void setIntVector(Variant& result, std::initializer_list<int32_t> values) {
  makeVector(result, static_cast<int32_t>(values.size()));
  int32_t index = 0;
  for (int32_t value : values) vectorElement(result, index++)->setInt32(value);
}

// --- lookups ---

int winExists(BuiltinCall& call) {
  call.result.setInt32(locate(call) ? 1 : 0);
  return 0;
}

int winActive(BuiltinCall& call) {
  WindowSearch search(call);
  search.setSearchArgs(call.args);
  call.result.setInt32(search.windowIsActive() ? 1 : 0);
  return 0;
}

int winGetHandle(BuiltinCall& call) {
  HWND window = locate(call);
  if (!window) return call.failText(1);
  call.result.setHandle(window);
  return 0;
}

// The owner's process ID, a number as Run and ProcessExists give IDs. No
// window: -1 (no process has that ID) with @error 1, as WinGetState fails
// with a value that cannot be a state.
int winGetProcess(BuiltinCall& call) {
  HWND window = locate(call);
  DWORD processId = 0;
  if (!window || !GetWindowThreadProcessId(window, &processId)) return call.fail(1, -1);
  call.result.setDouble(processId);
  return 0;
}

// Every window the arguments match (see WindowSearch::listWindows; no
// arguments: every window), as [n + 1][2]: [0][0] the count n, then for each
// window in the search's order its title in column 0 and its handle in
// column 1.
int winList(BuiltinCall& call) {
  WindowSearch search(call);
  search.setSearchArgs(call.args);
  const std::vector<HWND> windows = search.listWindows();
  const auto count = static_cast<int32_t>(windows.size());
  if (!makeTable(call.result, count + 1, 2)) return call.fail(1, 1);
  tableElement(call.result, 0, 0)->setInt32(count);
  std::string buffer;
  for (int32_t row = 1; row <= count; ++row) {
    HWND window = windows[static_cast<std::size_t>(row - 1)];
    tableElement(call.result, row, 0)->setString(readWindowTitle(window, buffer, kTitleResultCapacity));
    tableElement(call.result, row, 1)->setHandle(window);
  }
  return 0;
}

int winGetTitle(BuiltinCall& call) {
  if (HWND window = locate(call)) {
    std::string buffer;
    call.result.setString(readWindowTitle(window, buffer, kTitleResultCapacity));
  }
  return 0;
}

int winGetText(BuiltinCall& call) {
  if (HWND window = locate(call)) call.result.setString(collectChildText(window, call.options().winDetectHiddenText));
  return 0;
}

int winGetClassList(BuiltinCall& call) {
  HWND window = locate(call);
  if (!window) return call.fail(1, 1);
  call.result.setString(collectChildClasses(window));
  return 0;
}

int winGetPos(BuiltinCall& call) {
  HWND window = locate(call);
  RECT rect;
  if (!window || !GetWindowRect(window, &rect)) return call.fail(1, 1);
  setIntVector(call.result, {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top});
  return 0;
}

int winGetClientSize(BuiltinCall& call) {
  HWND window = locate(call);
  RECT rect;
  if (!window || !GetClientRect(window, &rect)) return call.fail(1, 1);
  setIntVector(call.result, {rect.right - rect.left, rect.bottom - rect.top});
  return 0;
}

int winGetState(BuiltinCall& call) {
  HWND window = locate(call);
  if (!window) return call.fail(1, 0);
  int32_t state = 1;
  if (IsWindowVisible(window)) state |= 2;
  if (IsWindowEnabled(window)) state |= 4;
  if (GetForegroundWindow() == window) state |= 8;
  if (IsIconic(window)) state |= 16;
  if (IsZoomed(window)) state |= 32;
  call.result.setInt32(state);
  return 0;
}

// The caret of the foreground window's thread, in screen coordinates less
// the origin of the caret coordinate mode. The thread's GUI state names the
// window the caret belongs to (often a child control), so the position is
// converted from that window's client area.
int winGetCaretPos(BuiltinCall& call) {
  HWND foreground = GetForegroundWindow();
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(foreground, nullptr), &info) || !info.hwndCaret) {
    call.setError(1);
    return 0;
  }
  POINT caret{info.rcCaret.left, info.rcCaret.top};
  ClientToScreen(info.hwndCaret, &caret);
  const POINT origin = coordModeOrigin(call.options().caretCoordMode);
  setIntVector(call.result, {caret.x - origin.x, caret.y - origin.y});
  return 0;
}

// --- changers ---

// Acts on the found window, then pauses WinWaitDelay; nothing when not found.
template <void (*act)(HWND) noexcept>
int actThenPause(BuiltinCall& call) {
  if (HWND window = locate(call)) {
    act(window);
    pauseAfterChange(call);
  }
  return 0;
}

// Posted, so the script never waits for the window.
void postClose(HWND window) noexcept { PostMessageA(window, WM_CLOSE, 0, 0); }

int winSetState(BuiltinCall& call) {
  HWND window = locate(call);
  if (!window || !answersMessages(window)) return 0;
  const int32_t flag = call.args[2].toInt32();
  if (flag == 64 || flag == 65) {
    EnableWindow(window, flag == 64);
    return 0;
  }
  ShowWindow(window, flag);
  pauseAfterChange(call);
  return 0;
}

int winMove(BuiltinCall& call) {
  HWND window = locate(call);
  RECT rect;
  if (!window || !GetWindowRect(window, &rect) || !answersMessages(window)) return 0;
  MoveWindow(window, call.args[2].toInt32(), call.args[3].toInt32(), call.args.intOr(4, rect.right - rect.left),
             call.args.intOr(5, rect.bottom - rect.top), TRUE);
  return 0;
}

int winSetTitle(BuiltinCall& call) {
  if (HWND window = locate(call)) {
    // WM_SETTEXT is what SetWindowTextA sends to another program's window;
    // sent here with the hung time-out.
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(call.args[2].c_str()), SMTO_ABORTIFHUNG,
                        kHungTimeoutMs, &answer);
  }
  return 0;
}

int winSetOnTop(BuiltinCall& call) {
  HWND window = locate(call);
  if (!window || !answersMessages(window)) return 0;
  SetWindowPos(window, call.args[2].toInt32() == 1 ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
  return 0;
}

int winSetTrans(BuiltinCall& call) {
  HWND window = locate(call);
  if (!window || !answersMessages(window)) return 0;
  const int32_t transparency = std::max(call.args[2].toInt32(), 0);
  const LONG_PTR style = GetWindowLongPtrA(window, GWL_EXSTYLE);
  if (transparency >= 255 && (style & WS_EX_LAYERED)) {
    // Fully opaque: leave layered mode altogether.
    SetWindowLongPtrA(window, GWL_EXSTYLE, style & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
    return 0;
  }
  SetWindowLongPtrA(window, GWL_EXSTYLE, style | WS_EX_LAYERED);
  SetLayeredWindowAttributes(window, 0, static_cast<BYTE>(transparency & 0xFF), LWA_ALPHA);
  return 0;
}

// Posts the command of the menu item named level by level by the arguments
// from the third on; each argument matches the first item whose text (with
// its "&" markers) begins with it.
int winMenuSelectItem(BuiltinCall& call) {
  HWND window = locate(call);
  HMENU menu = window ? GetMenu(window) : nullptr;
  if (!menu) return call.returnInt(0);
  std::string buffer(kTitleResultCapacity + 1, '\0');
  UINT command = 0;
  for (std::size_t level = 2; level < call.args.size(); ++level) {
    const int count = GetMenuItemCount(menu);
    if (count <= 0) return call.returnInt(0);
    const std::string_view wanted = call.args[level].toText();
    int match = -1;
    for (int position = 0; position < count && match < 0; ++position) {
      const int length = GetMenuStringA(menu, static_cast<UINT>(position), buffer.data(),
                                        kTitleResultCapacity + 1, MF_BYPOSITION);
      if (std::string_view(buffer.data(), length > 0 ? static_cast<std::size_t>(length) : 0).starts_with(wanted))
        match = position;
    }
    if (match < 0) return call.returnInt(0);
    if (level + 1 == call.args.size()) {
      command = GetMenuItemID(menu, match);
    } else {
      menu = GetSubMenu(menu, match);
      if (!menu) return call.returnInt(0);
    }
  }
  if (command == static_cast<UINT>(-1)) return call.returnInt(0);
  const ThreadInputAttachment attached(window);
  PostMessageA(window, WM_COMMAND, command, 0);
  return 0;
}

// Asks the shell's taskbar to minimize every window (419) or undo it (416).
int postTaskbarCommand(BuiltinCall& call, WPARAM command) {
  PostMessageA(FindWindowA("Shell_TrayWnd", nullptr), WM_COMMAND, command, 0);
  pauseAfterChange(call);
  return 0;
}
int winMinimizeAll(BuiltinCall& call) { return postTaskbarCommand(call, 419); }
int winMinimizeAllUndo(BuiltinCall& call) { return postTaskbarCommand(call, 416); }

// --- waits ---

struct WindowWait {
  WindowSearch search;
  EngineState state;
};

bool windowWaitHolds(void* context, Variant&) {
  WindowWait& wait = *static_cast<WindowWait*>(context);
  switch (wait.state) {
    case kStateWinWait: return wait.search.locateWindow();
    case kStateWinWaitClose: return !wait.search.locateWindow();
    case kStateWinWaitActive: return wait.search.windowIsActive();
    default: return !wait.search.windowIsActive();
  }
}

// The time-out is the third argument in whole seconds; absent or 0 waits for
// ever, and a negative one is practically endless (taken as unsigned).
int waitForWindow(BuiltinCall& call, EngineState state) {
  WindowWait wait{WindowSearch(call), state};
  wait.search.setSearchArgs(call.args);
  WaitCondition condition;
  condition.state = state;
  condition.holds = &windowWaitHolds;
  condition.context = &wait;
  condition.timeoutMs = call.args.size() == 3 ? static_cast<uint32_t>(call.args[2].toInt32()) * 1000u : 0;
  condition.pauseAfterMs = call.options().winWaitDelay;
  Variant waited;
  const int status = call.waitFor(condition, waited);
  call.result = std::move(waited);
  return status;
}
int winWait(BuiltinCall& call) { return waitForWindow(call, kStateWinWait); }
int winWaitClose(BuiltinCall& call) { return waitForWindow(call, kStateWinWaitClose); }
int winWaitActive(BuiltinCall& call) { return waitForWindow(call, kStateWinWaitActive); }
int winWaitNotActive(BuiltinCall& call) { return waitForWindow(call, kStateWinWaitNotActive); }

constexpr BuiltinDeclaration kDeclarations[] = {
    {"WINACTIVATE", &actThenPause<forceActivate>},
    {"WINACTIVE", &winActive},
    {"WINCLOSE", &actThenPause<postClose>},
    {"WINEXISTS", &winExists},
    {"WINGETCARETPOS", &winGetCaretPos},
    {"WINGETCLASSLIST", &winGetClassList},
    {"WINGETCLIENTSIZE", &winGetClientSize},
    {"WINGETHANDLE", &winGetHandle},
    {"WINGETPOS", &winGetPos},
    {"WINGETPROCESS", &winGetProcess},
    {"WINGETSTATE", &winGetState},
    {"WINGETTEXT", &winGetText},
    {"WINGETTITLE", &winGetTitle},
    {"WINKILL", &actThenPause<closeOrKillWindow>},
    {"WINLIST", &winList},
    {"WINMENUSELECTITEM", &winMenuSelectItem},
    {"WINMINIMIZEALL", &winMinimizeAll},
    {"WINMINIMIZEALLUNDO", &winMinimizeAllUndo},
    {"WINMOVE", &winMove},
    {"WINSETONTOP", &winSetOnTop},
    {"WINSETSTATE", &winSetState},
    {"WINSETTITLE", &winSetTitle},
    {"WINSETTRANS", &winSetTrans},
    {"WINSHOW", &winSetState},
    {"WINWAIT", &winWait},
    {"WINWAITACTIVE", &winWaitActive},
    {"WINWAITCLOSE", &winWaitClose},
    {"WINWAITNOTACTIVE", &winWaitNotActive},
};

}  // namespace

std::span<const BuiltinDeclaration> windowBuiltins() { return kDeclarations; }

}  // namespace wexlar

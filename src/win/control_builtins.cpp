// The control built-ins: act on one child window of another program's window
// without moving the desktop's mouse or focus. Each finds its control through
// WindowSearch, joins the control's input thread where focus or activation is
// involved, and reaches the control by messages that give up on a program that
// does not answer, so a hung program never freezes the script.
#include <windows.h>

#include <string>

#include "core/array_ops.h"
#include "engine/options.h"
#include "platform/ascii.h"
#include "win/control_access.h"
#include "win/control_handlers.h"
#include "win/win_builtin_families.h"
#include "win/window_search.h"
#include "win/window_system.h"

namespace wexlar {

namespace {

constexpr int kControlTextCapacity = 32767;

MouseButton buttonNamed(std::string_view name) {
  if (equalsNoCase(name, "RIGHT")) return MouseButton::Right;
  if (equalsNoCase(name, "MIDDLE")) return MouseButton::Middle;
  return MouseButton::Left;
}

int controlClick(BuiltinCall& call) {
  const auto found = locateControl(call);
  if (!found) return call.returnInt(0);
  const ThreadInputAttachment attached(found->window);
  SetActiveWindow(found->window);
  postCentreClicks(found->control, buttonNamed(call.args.textOr(3, "LEFT")), call.args.intOr(4, 1),
                   call.options().mouseClickDelay);
  return 0;
}

int controlSetText(BuiltinCall& call) {
  const auto found = locateControl(call);
  if (!found) return call.returnInt(0);
  const ThreadInputAttachment attached(found->window);
  const auto answer = sendToControl(found->control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(call.args[3].c_str()));
  if (answer != 1) call.result.setInt32(0);
  return 0;
}

int controlGetText(BuiltinCall& call) {
  const auto found = locateControl(call);
  std::string buffer;
  std::string_view text;
  if (found) {
    const ThreadInputAttachment attached(found->window);
    text = queryWindowText(found->control, buffer, kControlTextCapacity);
  }
  call.result.setString(text);
  if (text.empty()) call.setError(1);
  return 0;
}

int controlGetPos(BuiltinCall& call) {
  const auto found = locateControl(call);
  if (!found) return call.fail(1, 1);
  const ThreadInputAttachment attached(found->window);
  RECT rect;
  if (!GetWindowRect(found->control, &rect)) return call.fail(1, 1);
  POINT corner{rect.left, rect.top};
  ScreenToClient(found->window, &corner);
  makeVector(call.result, 4);
  const int32_t values[] = {corner.x, corner.y, rect.right - rect.left, rect.bottom - rect.top};
  for (int32_t i = 0; i < 4; ++i) vectorElement(call.result, i)->setInt32(values[i]);
  return 0;
}

int controlMove(BuiltinCall& call) {
  const auto found = locateControl(call);
  if (!found) return call.returnInt(0);
  const ThreadInputAttachment attached(found->window);
  RECT rect;
  if (!GetWindowRect(found->control, &rect)) return call.returnInt(0);
  // Moving sends the control messages: not to one that does not answer.
  if (!answersMessages(found->control)) return call.returnInt(0);
  MoveWindow(found->control, call.args[3].toInt32(), call.args[4].toInt32(),
             call.args.intOr(5, rect.right - rect.left), call.args.intOr(6, rect.bottom - rect.top), TRUE);
  return 0;
}

int controlFocus(BuiltinCall& call) {
  const auto found = locateControl(call);
  if (!found) return call.returnInt(0);
  const ThreadInputAttachment attached(found->window);
  // SetFocus answers the control that had the focus before, none when no
  // control had it: the focus itself tells whether the call worked.
  if (!answersMessages(found->control) || (!SetFocus(found->control) && GetFocus() != found->control))
    call.result.setInt32(0);
  return 0;
}

// Enabling, showing and hiding send the control messages: a control that
// does not answer is left alone and the call reports 0.
template <void (*act)(HWND) noexcept>
int changeControl(BuiltinCall& call) {
  const auto found = locateControl(call);
  if (!found || !answersMessages(found->control)) return call.returnInt(0);
  act(found->control);
  return 0;
}
void enable(HWND control) noexcept { EnableWindow(control, TRUE); }
void disable(HWND control) noexcept { EnableWindow(control, FALSE); }
void show(HWND control) noexcept { ShowWindow(control, SW_SHOWNOACTIVATE); }
void hide(HWND control) noexcept { ShowWindow(control, SW_HIDE); }

int controlGetHandle(BuiltinCall& call) {
  if (const auto found = locateControl(call))
    call.result.setHandle(found->control);
  else
    call.result.setString("");
  return 0;
}

int controlGetFocus(BuiltinCall& call) {
  call.result.setString("");
  WindowSearch search(call);
  search.setSearchArgs(call.args);
  std::string name;
  if (!search.locateWindow() || !focusedControlName(search.lastFound(), name)) {
    call.setError(1);
    return 0;
  }
  call.result.setString(name);
  return 0;
}

constexpr BuiltinDeclaration kDeclarations[] = {
    {"CONTROLCLICK", &controlClick},
    {"CONTROLCOMMAND", &controlCommand},
    {"CONTROLDISABLE", &changeControl<disable>},
    {"CONTROLENABLE", &changeControl<enable>},
    {"CONTROLFOCUS", &controlFocus},
    {"CONTROLGETFOCUS", &controlGetFocus},
    {"CONTROLGETHANDLE", &controlGetHandle},
    {"CONTROLGETPOS", &controlGetPos},
    {"CONTROLGETTEXT", &controlGetText},
    {"CONTROLHIDE", &changeControl<hide>},
    {"CONTROLLISTVIEW", &controlListView},
    {"CONTROLMOVE", &controlMove},
    {"CONTROLSETTEXT", &controlSetText},
    {"CONTROLSHOW", &changeControl<show>},
    {"STATUSBARGETTEXT", &statusbarGetText},
};

}  // namespace

std::span<const BuiltinDeclaration> controlBuiltins() { return kDeclarations; }

}  // namespace wexlar

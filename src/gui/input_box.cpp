// The input box's dialog procedure over dialog resource 1000.
#include "gui/input_box.h"

#include <windows.h>

#include "res/resource_ids.h"

namespace wexlar {

namespace {

// Timer ID for the time-out; any other timer is left to the dialog manager.
constexpr UINT_PTR kTimeoutTimer = 1034;
// End code for a time-out, kept apart from IDOK and IDCANCEL so showInputBox can tell the three
// apart.
constexpr INT_PTR kTimedOutEnd = 3;
constexpr int kAnswerCapacity = 256;  // the answer's bytes with the terminator
constexpr LONG kMinTrackWidth = 190, kMinTrackHeight = 114;

// The request of the box that is up (input boxes never nest: the script
// waits in the one that is shown).
InputBoxRequest* activeRequest = nullptr;
// True only while SetTimer has succeeded, so stopTimer kills a timer only when one exists.
bool timerStarted = false;

BoxRect windowRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return {rect.left, rect.top, rect.right, rect.bottom};
}

// Only the size is used, taken as absolute values from the item's screen rectangle; x and y stay
// 0.
BoxPlacement itemSize(HWND dialog, int id) {
  const BoxRect rect = windowRect(GetDlgItem(dialog, id));
  return {0, 0, rect.width() < 0 ? -rect.width() : rect.width(), rect.height() < 0 ? -rect.height() : rect.height()};
}

void moveItem(HWND dialog, int id, const BoxPlacement& place) {
  MoveWindow(GetDlgItem(dialog, id), place.x, place.y, place.width, place.height, FALSE);
}

// Reads each item's current size, moves all four items without repainting, then invalidates the
// whole dialog once.
void layOut(HWND dialog, int clientWidth, int clientHeight) {
  const BoxPlacement ok = itemSize(dialog, IDOK);
  const BoxPlacement cancel = itemSize(dialog, IDCANCEL);
  const BoxPlacement edit = itemSize(dialog, IDC_INPUTBOX_EDIT);
  const InputBoxLayout layout =
      layOutInputBox(clientWidth, clientHeight, ok.width, ok.height, cancel.width, edit.height);
  moveItem(dialog, IDOK, layout.ok);
  moveItem(dialog, IDCANCEL, layout.cancel);
  moveItem(dialog, IDC_INPUTBOX_EDIT, layout.edit);
  moveItem(dialog, IDC_INPUTBOX_PROMPT, layout.prompt);
  InvalidateRect(dialog, nullptr, TRUE);
}

// Applies the request to the dialog: icon, title, prompt, default text, password character and
// length limit. It then places the dialog and starts the time-out.
void initialise(HWND dialog, InputBoxRequest& request) {
  HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_MAIN));
  if (icon) SendMessageA(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  SetWindowTextA(dialog, request.title.c_str());
  if (!request.prompt.empty()) SetDlgItemTextA(dialog, IDC_INPUTBOX_PROMPT, request.prompt.c_str());
  HWND edit = GetDlgItem(dialog, IDC_INPUTBOX_EDIT);
  if (!request.text.empty()) SetWindowTextA(edit, request.text.c_str());
  if (request.passwordChar) SendMessageA(edit, EM_SETPASSWORDCHAR, static_cast<BYTE>(request.passwordChar), 0);
  if (request.maxLength > 0) SendMessageA(edit, EM_LIMITTEXT, static_cast<WPARAM>(request.maxLength), 0);

  RECT desktop{};
  GetWindowRect(GetDesktopWindow(), &desktop);
  const BoxPlacement place = placeInputBox(request, windowRect(dialog),
                                           {desktop.left, desktop.top, desktop.right, desktop.bottom});
  MoveWindow(dialog, place.x, place.y, place.width, place.height, FALSE);
  RECT client{};
  GetClientRect(dialog, &client);
  // Posted, so the items are laid out for the final client size once the dialog's message loop
  // runs.
  PostMessageA(dialog, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  timerStarted = false;
  if (request.timeoutSeconds > 0) {
    const double ms = request.timeoutSeconds * 1000.0;
    // Seconds become milliseconds capped at USER_TIMER_MAXIMUM. For example, 2.5 gives 2500.
    const UINT elapse = ms >= USER_TIMER_MAXIMUM ? USER_TIMER_MAXIMUM : static_cast<UINT>(ms);
    timerStarted = SetTimer(dialog, kTimeoutTimer, elapse, nullptr) != 0;
  }
}

void stopTimer(HWND dialog) {
  if (timerStarted) KillTimer(dialog, kTimeoutTimer);
  timerStarted = false;
}

// Reads the shared request, and without one returns FALSE so the dialog manager does the default.
INT_PTR CALLBACK inputBoxProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  InputBoxRequest* request = activeRequest;
  if (!request) return FALSE;
  switch (message) {
    case WM_INITDIALOG:
      initialise(dialog, *request);
      return TRUE;
    case WM_SIZE:
      if (wParam == SIZE_MINIMIZED) return FALSE;
      layOut(dialog, LOWORD(lParam), HIWORD(lParam));
      return TRUE;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      info->ptMinTrackSize = {kMinTrackWidth, kMinTrackHeight};
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        char answer[kAnswerCapacity] = {};
        GetDlgItemTextA(dialog, IDC_INPUTBOX_EDIT, answer, kAnswerCapacity);
        // A mandatory box with an empty field beeps and stays open.
        if (request->mandatory && answer[0] == '\0') {
          MessageBeep(MB_OK);
          return TRUE;
        }
        stopTimer(dialog);
        request->text = answer;
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        stopTimer(dialog);
        request->text.clear();
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    case WM_TIMER:
      if (wParam != kTimeoutTimer) return FALSE;
      stopTimer(dialog);
      request->text.clear();
      EndDialog(dialog, kTimedOutEnd);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

// Refuses with Failed while another box is up. After the dialog ends, the request is released and
// the text is cleared for every end but Ok. That includes the -1 that DialogBoxParamA returns when
// it fails.
InputBoxEnd showInputBox(InputBoxRequest& request) {
  if (activeRequest) return InputBoxEnd::Failed;
  activeRequest = &request;
  const INT_PTR end = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_INPUTBOX), nullptr,
                                      inputBoxProcedure, 0);
  activeRequest = nullptr;
  switch (end) {
    case IDOK: return InputBoxEnd::Ok;
    case IDCANCEL: request.text.clear(); return InputBoxEnd::Cancelled;
    case kTimedOutEnd: request.text.clear(); return InputBoxEnd::TimedOut;
    default: request.text.clear(); return InputBoxEnd::Failed;
  }
}

}  // namespace wexlar

#include "win/control_access.h"

#include "win/window_search.h"
#include "win/window_system.h"

namespace wexlar {

std::optional<FoundControl> locateControl(BuiltinCall& call) {
  WindowSearch search(call);
  if (!search.locateControl(call.args)) return std::nullopt;
  return FoundControl{search.lastFound(), search.controlHandle()};
}

std::optional<LRESULT> sendToControl(HWND control, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  LRESULT answer = 0;
  if (!sendBounded(control, message, wParam, lParam, answer)) return std::nullopt;
  return answer;
}

std::optional<std::string> readListItemText(HWND control, bool combo, WPARAM index) {
  auto sendWide = [control](UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(control, message, wParam, lParam, SMTO_ABORTIFHUNG, kHungTimeoutMs, &answer))
      return std::nullopt;
    return static_cast<LRESULT>(answer);
  };
  const auto length = sendWide(combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, index, 0);
  if (!length || *length < 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(*length) + 257, L'\0');
  const auto copied = sendWide(combo ? CB_GETLBTEXT : LB_GETTEXT, index, reinterpret_cast<LPARAM>(wide.data()));
  if (!copied || *copied < 0) return std::nullopt;
  const int count = static_cast<int>(std::wstring_view(wide.c_str()).size());
  std::string text(static_cast<std::size_t>(count) * 2, '\0');
  text.resize(static_cast<std::size_t>(
      WideCharToMultiByte(CP_ACP, 0, wide.data(), count, text.data(), static_cast<int>(text.size()), nullptr, nullptr)));
  return text;
}

void postCentreClicks(HWND control, MouseButton button, int32_t clicks, int32_t pauseMs) noexcept {
  UINT down = WM_LBUTTONDOWN, up = WM_LBUTTONUP;
  WPARAM keyState = MK_LBUTTON;
  if (button == MouseButton::Right) down = WM_RBUTTONDOWN, up = WM_RBUTTONUP, keyState = MK_RBUTTON;
  if (button == MouseButton::Middle) down = WM_MBUTTONDOWN, up = WM_MBUTTONUP, keyState = MK_MBUTTON;
  RECT rect{};
  GetWindowRect(control, &rect);
  // The centre in the control's own client coordinates, x in the low word.
  const LPARAM position = MAKELPARAM((rect.right - rect.left) / 2, (rect.bottom - rect.top) / 2);
  for (int32_t i = 0; i < clicks; ++i) {
    PostMessageA(control, down, keyState, position);
    PostMessageA(control, up, 0, position);
    if (pauseMs >= 0) BuiltinCall::preciseSleep(pauseMs);
  }
}

}  // namespace wexlar

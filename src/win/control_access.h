#pragma once
// What the control built-ins share: finding the control their first three
// arguments name, sending it messages that cannot hang the script, and
// clicking it with posted mouse messages.
#include <windows.h>

#include <optional>
#include <string>

#include "engine/builtin_call.h"

namespace wexlar {

struct FoundControl {
  HWND window;   // the last-found window
  HWND control;  // the control itself (the window when the control argument is 0 or "")
};

// The control named by args[0] (title), args[1] (text) and args[2] (control).
std::optional<FoundControl> locateControl(BuiltinCall& call);

// A message's answer, or none when the control's program did not answer
// within the hung time-out.
std::optional<LRESULT> sendToControl(HWND control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) noexcept;

// The text of item `index` of a combo box's or list box's list, or none. Asked
// in UTF-16 and converted: Wine hands the ANSI form of these messages across
// processes as UTF-16 bytes.
std::optional<std::string> readListItemText(HWND control, bool combo, WPARAM index);

// Posts `clicks` presses and releases of a mouse button at the centre of the
// control, pausing `pauseMs` after each (none when negative).
enum class MouseButton { Left, Right, Middle };
void postCentreClicks(HWND control, MouseButton button, int32_t clicks, int32_t pauseMs) noexcept;

}  // namespace wexlar

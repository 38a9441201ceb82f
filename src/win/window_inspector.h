#pragma once
// Describes windows as JSON for a person looking for what to name in a
// script: the desktop's top-level windows, or one window's controls with the
// ClassNN names, IDs and texts that the control built-ins accept.
#include <optional>
#include <string>
#include <string_view>

namespace wexlar {

// Every top-level window: handle, title, class, process ID, state (the bits
// WinGetState gives), position [x, y, width, height] on the screen.
std::string describeTopLevelWindows();

// The window that `title` and `text` name, matched as the window built-ins
// do with their default options, and its controls: ClassNN, ID, handle,
// class, text, position in the window's client area, visible, enabled. None
// when no window matches.
std::optional<std::string> describeWindowControls(std::string_view title, std::string_view text);

}  // namespace wexlar

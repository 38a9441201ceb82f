#pragma once
// Texts the program shows: its own message table (res/strings.rc), the
// system's messages for error codes, and the box that shows a script error.
#include <string>
#include <string_view>

struct HWND__;  // the window handle type of the system headers

namespace wexlar {

// Entry `id` of the message table; empty when there is none.
std::string tableMessage(int id);
// The system's message for `code` (-1: the thread's last error).
std::string systemErrorText(long code);
// A script error's box (or, without a desktop, its text on standard error),
// owned by `owner` (may be null); returns when the user closed it.
void showErrorBox(HWND__* owner, std::string_view text, std::string_view caption);

}  // namespace wexlar

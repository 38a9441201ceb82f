#pragma once
// Thin wrappers over the window system for the window and control built-ins:
// enumeration with a callable, text and class reading into a caller's
// buffer, the hung-window test, and an owner for an input-queue attachment.
#include <windows.h>

#include <string>
#include <string_view>
#include <type_traits>

namespace wexlar {

// How long a window may take to answer before it counts as hung.
inline constexpr UINT kHungTimeoutMs = 5000;

// Calls visit(HWND) for each top-level window in Z order, topmost first, or
// for each descendant of `parent` depth first; visit returns false to stop.
template <class Visit>
void forEachTopLevelWindow(Visit&& visit) {
  using Callable = std::remove_reference_t<Visit>;
  EnumWindows([](HWND h, LPARAM p) -> BOOL { return (*reinterpret_cast<Callable*>(p))(h); },
              reinterpret_cast<LPARAM>(&visit));
}
template <class Visit>
void forEachDescendant(HWND parent, Visit&& visit) {
  using Callable = std::remove_reference_t<Visit>;
  EnumChildWindows(parent, [](HWND h, LPARAM p) -> BOOL { return (*reinterpret_cast<Callable*>(p))(h); },
                   reinterpret_cast<LPARAM>(&visit));
}

// True when the window's thread does not answer within `timeoutMs`, or is
// already known to be hung (then the answer is immediate).
bool isWindowHung(HWND window, UINT timeoutMs = kHungTimeoutMs) noexcept;

// True for a window whose thread is the interpreter's own: messages to it are
// plain calls and cannot hang.
bool isOwnThreadWindow(HWND window) noexcept;

// Safe to send a message and wait for the answer: our own thread's window, or
// another that answers the hung test.
bool answersMessages(HWND window) noexcept;

// Sends a message and waits for the answer no longer than the hung time-out;
// false when the window did not answer (`answer` is then 0).
bool sendBounded(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer) noexcept;

// GetWindowTextA / GetClassNameA into `buffer` sized to `capacity` characters
// plus a terminator; the view is into the buffer.
std::string_view readWindowTitle(HWND window, std::string& buffer, int capacity);
std::string_view readClassName(HWND window, std::string& buffer, int capacity);

// The text a control holds, asked with WM_GETTEXT, which reaches controls of
// other programs; a window that does not answer within the hung time-out
// gives "".
std::string_view queryWindowText(HWND window, std::string& buffer, int capacity);

// Joins the interpreter's input queue to the thread that owns a window for as
// long as it lives (not when that window is hung), so focus, caret and
// activation calls see that thread's input state. Separates on destruction.
class ThreadInputAttachment {
 public:
  explicit ThreadInputAttachment(HWND window) noexcept;
  ~ThreadInputAttachment();
  ThreadInputAttachment(const ThreadInputAttachment&) = delete;
  ThreadInputAttachment& operator=(const ThreadInputAttachment&) = delete;

 private:
  DWORD ownThread_;
  DWORD windowThread_;
};

}  // namespace wexlar

/*
 * Wraps the window-system calls that the window search and the inspector use. Messages go through
 * SendMessageTimeoutA with SMTO_ABORTIFHUNG, so no call waits longer than the hung time-out. All
 * three text readers go through readInto, which resizes the caller's buffer and returns a view
 * into it. That view stays valid until the buffer is next written or resized.
 * ThreadInputAttachment attaches the input queues in its constructor and detaches them in its
 * destructor.
 */
#include "win/window_system.h"

namespace wexlar {

bool isWindowHung(HWND window, UINT timeoutMs) noexcept {
  DWORD_PTR answer = 0;
  // SendMessageTimeoutA returns 0 on a time-out, or at once when the system already treats the
  // thread as hung.
  return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &answer) == 0;
}

bool isOwnThreadWindow(HWND window) noexcept {
  return GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
}

bool answersMessages(HWND window) noexcept {
  // The own-thread check comes first, because a message to one's own thread runs the window
  // procedure directly.
  return isOwnThreadWindow(window) || !isWindowHung(window);
}

bool sendBounded(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer) noexcept {
  DWORD_PTR result = 0;
  const bool answered =
      SendMessageTimeoutA(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kHungTimeoutMs, &result) != 0;
  answer = answered ? static_cast<LRESULT>(result) : 0;
  return answered;
}

namespace {

// Sizes the buffer, lets `read` fill it, and views what was read.
template <class Read>
std::string_view readInto(std::string& buffer, int capacity, Read read) {
  // One extra byte leaves room for the API's terminator. For example, capacity 255 gives a
  // 256-byte buffer holding up to 255 characters.
  buffer.resize(static_cast<std::size_t>(capacity) + 1);
  const int length = read(buffer.data(), capacity + 1);
  // A zero or negative length gives an empty view.
  return {buffer.data(), length > 0 ? static_cast<std::size_t>(length) : 0};
}

}  // namespace

std::string_view readWindowTitle(HWND window, std::string& buffer, int capacity) {
  return readInto(buffer, capacity, [window](char* out, int size) { return GetWindowTextA(window, out, size); });
}

std::string_view readClassName(HWND window, std::string& buffer, int capacity) {
  return readInto(buffer, capacity, [window](char* out, int size) { return GetClassNameA(window, out, size); });
}

std::string_view queryWindowText(HWND window, std::string& buffer, int capacity) {
  return readInto(buffer, capacity, [window](char* out, int size) {
    // Cleared first so that a failed send leaves an empty string.
    out[0] = '\0';
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(out),
                             SMTO_ABORTIFHUNG, kHungTimeoutMs, &length))
      return 0;
    // The length is clamped to size-1, the most WM_GETTEXT can copy in front of its terminator.
    return static_cast<int>(length < static_cast<DWORD_PTR>(size) ? length : static_cast<DWORD_PTR>(size - 1));
  });
}

ThreadInputAttachment::ThreadInputAttachment(HWND window) noexcept
    : ownThread_(GetCurrentThreadId()), windowThread_(GetWindowThreadProcessId(window, nullptr)) {
  // The queues are attached only for another thread that answers. A zero thread id, which an
  // invalid window gives, is skipped.
  if (windowThread_ != 0 && windowThread_ != ownThread_ && !isWindowHung(window))
    AttachThreadInput(ownThread_, windowThread_, TRUE);
}

ThreadInputAttachment::~ThreadInputAttachment() {
  if (windowThread_ != 0 && windowThread_ != ownThread_) AttachThreadInput(ownThread_, windowThread_, FALSE);
}

}  // namespace wexlar

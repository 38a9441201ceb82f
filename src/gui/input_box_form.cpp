/*
 * Holds the input box arithmetic that needs no window system. It parses the options text into a
 * request, places the dialog from its template rectangle and the desktop, and positions the four
 * items for a client size. The dialog code reads item sizes and the desktop, calls these
 * functions, and moves the windows to the results.
 */
#include "gui/input_box_form.h"

#include <utility>

namespace wexlar {

namespace {
// ASCII white space, independent of locale.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

// Examples: "*20m" gives password character '*', maximum length 20 and mandatory; " 5" gives no
// password character and length 5. On false the fields set before the bad character stay set.
bool readInputBoxOptions(std::string_view options, InputBoxRequest& request) {
  if (options.empty()) return true;
  if (!isBlank(options[0])) request.passwordChar = options[0];
  size_t at = 1;
  while (at < options.size()) {
    const char c = options[at];
    if (isDigit(c)) {
      int64_t length = 0;
      while (at < options.size() && isDigit(options[at])) {
        // Digits stop accumulating once the value reaches 0x7FFFFFFF, so int64_t cannot overflow.
        // "99999999999" ends clamped to 2147483647.
        if (length < 0x7FFFFFFF) length = length * 10 + (options[at] - '0');
        ++at;
      }
      request.maxLength = static_cast<int32_t>(length > 0x7FFFFFFF ? 0x7FFFFFFF : length);
    } else if (c == 'M' || c == 'm') {
      request.mandatory = true;
      ++at;
    } else {
      return false;
    }
  }
  return true;
}

BoxPlacement placeInputBox(const InputBoxRequest& request, BoxRect current, const BoxRect& desktop) {
  // Swaps reversed edges so width and height come out positive.
  if (current.left > current.right) std::swap(current.left, current.right);
  if (current.top > current.bottom) std::swap(current.top, current.bottom);
  BoxPlacement place{current.left, current.top, current.width(), current.height()};
  if (request.left >= 0) place.x = request.left;
  if (request.top >= 0) place.y = request.top;
  if (request.width > 0) place.width = request.width;
  if (request.height > 0) place.height = request.height;
  // Centring uses the desktop's extent: for a desktop from 0 to 1920 and a width of 400, x is 760.
  if (request.left < 0) place.x = (desktop.right - place.width - desktop.left) / 2;
  if (request.top < 0) place.y = (desktop.bottom - place.height - desktop.top) / 2;
  return place;
}

InputBoxLayout layOutInputBox(int32_t clientWidth, int32_t clientHeight, int32_t buttonWidth, int32_t buttonHeight,
                              int32_t cancelWidth, int32_t editHeight) {
  InputBoxLayout layout;
  // For a 300×150 client, 80×25 buttons, an 80-wide Cancel and a 20-high edit: buttonY 115, OK x
  // 40, Cancel x 180, edit {10, 90, 280, 20}, prompt {10, 10, 280, 85}.
  const int32_t buttonY = clientHeight - buttonHeight - 10;
  layout.ok = {clientWidth / 4 + (10 - buttonWidth) / 2, buttonY, buttonWidth, buttonHeight};
  layout.cancel = {clientWidth * 3 / 4 - (cancelWidth + 10) / 2, buttonY, cancelWidth, buttonHeight};
  const int32_t editY = buttonY - editHeight - 5;
  layout.edit = {10, editY, clientWidth - 20, editHeight};
  layout.prompt = {10, 10, clientWidth - 20, editY - 5};
  return layout;
}

}  // namespace wexlar

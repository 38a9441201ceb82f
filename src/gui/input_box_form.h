#pragma once
// The input box's request and its arithmetic apart from the window system:
// reading the password character and options text, placing the dialog on
// the desktop, and laying its items out for a client size.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wexlar {

struct InputBoxRequest {
  int32_t width = -1, height = -1;  // 0 or below: the template's size
  int32_t left = -1, top = -1;      // below 0: centred on the desktop
  bool mandatory = false;           // OK with an empty field only beeps
  int32_t maxLength = 0;            // 0: no limit
  double timeoutSeconds = -1;       // 0 or below: none
  char passwordChar = 0;            // 0: plain text
  std::string title, prompt;
  std::string text;                 // the default, and on OK the answer
};

// Reads the password character and options text into `request`: the first
// character is the password character unless it is white space; later
// characters are digit runs (the maximum length, the last run wins) and M or
// m (mandatory). False for any other character.
bool readInputBoxOptions(std::string_view options, InputBoxRequest& request);

struct BoxRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t width() const { return right - left; }
  int32_t height() const { return bottom - top; }
};

struct BoxPlacement {
  int32_t x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const BoxPlacement&, const BoxPlacement&) = default;
};

// Where the dialog goes: its template rectangle `current` (normalised) unless
// the request gives a size (above 0) or a position (0 or more); a position
// below 0 centres it on `desktop`.
BoxPlacement placeInputBox(const InputBoxRequest& request, BoxRect current, const BoxRect& desktop);

// Item positions for a client area of cw × ch, given the items' current
// sizes: buttons along the bottom, the edit above them spanning the width,
// the prompt filling the rest.
struct InputBoxLayout {
  BoxPlacement ok, cancel, edit, prompt;
};
InputBoxLayout layOutInputBox(int32_t clientWidth, int32_t clientHeight, int32_t buttonWidth, int32_t buttonHeight,
                              int32_t cancelWidth, int32_t editHeight);

}  // namespace wexlar

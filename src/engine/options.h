#pragma once
// Every run-time option a script can change with Opt/WexlarSetOption, with
// its start-up default. The engine owns one instance (`Engine::options`);
// each reader (mouse, pixels, windows, key sender, GUI, exit sequence, tray)
// looks its setting up here, so an option takes effect the moment it is set.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace wexlar {

class Variant;

struct Options {
  // Coordinate origins: 0 foreground window, 2 its client area, 1 (and any
  // other value) the screen.
  int32_t caretCoordMode = 1;
  int32_t mouseCoordMode = 1;
  int32_t pixelCoordMode = 1;

  // Colours are 0xRRGGBB while false, 0xBBGGRR when true; read by the pixel
  // and the GUI colour built-ins alike.
  bool colorMode = false;

  // String literals: expand %NAME% environment references / $var$ and @macro@.
  bool expandEnvStrings = false;
  bool expandVarStrings = false;

  bool ftpBinaryMode = true;   // InetGet over FTP transfers in binary mode
  bool mustDeclareVars = false;
  bool runErrorsFatal = true;  // Run/RunWait failures stop the script
  bool comErrorsFatal = true;  // a failed object member stops the script (else @error and "")

  // GUI: control placement mode 0..2, event delivery, default resizing flags.
  int32_t guiCoordMode = 1;
  bool guiOnEventMode = false;
  int32_t guiResizeMode = 0;

  // Mouse pauses in ms.
  int32_t mouseClickDelay = 10;
  int32_t mouseClickDownDelay = 10;
  int32_t mouseClickDragDelay = 250;

  // Key sender: pauses in ms (-1 means no pause at all), caps-lock handling,
  // attaching to the target's input thread.
  int32_t sendKeyDelay = 5;
  int32_t sendKeyDownDelay = 1;
  bool sendCapslockMode = true;
  bool sendAttachMode = false;

  // Window matching: title mode 1..4, text mode 1..2.
  int32_t winTitleMatchMode = 1;
  int32_t winTextMatchMode = 1;
  bool winDetectHiddenText = false;
  bool winSearchChildren = false;
  int32_t winWaitDelay = 250;  // pause after a completed window/process wait

  // The user function called by the exit sequence, when it exists.
  std::string onExitFunc = "OnWexlarExit";

  // Tray: show the current line in the tip; whether the script asked for the
  // icon to be hidden (the Opt handler tells the shell when it changes).
  bool trayIconDebug = false;
  bool trayIconHidden = false;
};

// Opt(name, value): finds the option `name` (any case); puts its current
// value into `previous` (Int32, or String for OnExitFunc), then applies
// `value` by the option's rule: stored, stored as a flag (non-zero is 1),
// replaced by the fallback when out of range, or ignored when below the
// minimum. False, with nothing changed, for an unknown name.
bool exchangeOption(Options& options, std::string_view name, const Variant& value,
                    Variant& previous);

// The option names, in table order (for diagnostics and tests).
size_t optionCount();
std::string_view optionName(size_t index);

}  // namespace wexlar

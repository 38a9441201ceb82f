// The splash, progress, tooltip and tray-tip built-ins. None of them blocks
// the script or produces events; all return 1.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstring>

#include "gui/gui_builtin_families.h"
#include "gui/popup_windows.h"

namespace wexlar {

namespace {

// Arguments 3..7 of both splash built-ins: size, position, options.
SplashRequest splashFrameRequest(BuiltinCall& call) {
  // Fills in title, size, position and options. An absent size argument, or one of -1, keeps the
  // request's default.
  SplashRequest request;
  request.title = call.args[0].toText();
  if (call.args.has(2) && call.args[2].toInt32() != -1) request.width = call.args[2].toInt32();
  if (call.args.has(3) && call.args[3].toInt32() != -1) request.height = call.args[3].toInt32();
  request.left = call.args.intOr(4, -1);
  request.top = call.args.intOr(5, -1);
  request.options = call.args.intOr(6, -1);
  return request;
}

int splashTextOn(BuiltinCall& call) {
  SplashRequest request = splashFrameRequest(call);
  request.text = call.args[1].toText();
  request.fontName = call.args.textOr(7, "");
  // Font defaults: size 12 and weight 400.
  request.fontSize = call.args.intOr(8, 12);
  request.fontWeight = call.args.intOr(9, 400);
  showTextSplash(call.mainWindow(), request);
  return 0;
}

int splashImageOn(BuiltinCall& call) {
  // A picture that cannot be shown raises PictureNotLoaded.
  if (!showImageSplash(call.mainWindow(), splashFrameRequest(call), call.args[1].toText()))
    return call.scriptError(ScriptError::PictureNotLoaded);
  return 0;
}

int splashOff(BuiltinCall&) {
  closeSplash();
  return 0;
}

int progressOn(BuiltinCall& call) {
  ProgressRequest request;
  request.title = call.args[0].toText();
  request.mainText = call.args[1].toText();
  request.subText = call.args.textOr(2, "");
  request.left = call.args.intOr(3, -1);
  request.top = call.args.intOr(4, -1);
  request.options = call.args.intOr(5, -1);
  showProgress(call.mainWindow(), request);
  return 0;
}

int progressSet(BuiltinCall& call) {
  std::string mainText;
  if (call.args.has(2)) mainText = call.args[2].toText();
  // The main text is passed by pointer only when argument 2 is given, so setProgress can tell an
  // absent text from an empty one.
  setProgress(call.args[0].toInt32(), call.args.textOr(1, ""), call.args.has(2) ? &mainText : nullptr);
  return 0;
}

int progressOff(BuiltinCall&) {
  closeProgress();
  return 0;
}

int toolTip(BuiltinCall& call) {
  POINT at{};
  GetCursorPos(&at);
  // By default the tip appears 16 pixels right of and below the cursor.
  showToolTip(call.args[0].toText(), call.args.intOr(1, at.x + 16), call.args.intOr(2, at.y + 16));
  return 0;
}

// A balloon on the program's tray icon (id 1 of the main window); without
// the icon the system shows nothing.
int trayTip(BuiltinCall& call) {
  HWND main = call.mainWindow();
  if (!main) return 0;
  NOTIFYICONDATAA data{};
  data.cbSize = sizeof data;
  data.hWnd = main;
  data.uID = 1;
  data.uFlags = NIF_INFO;
  // Cut to 63 and 255 characters so the zeroed structure keeps a terminator in each field.
  const std::string_view title = call.args[0].toText().substr(0, 63);
  const std::string_view text = call.args[1].toText().substr(0, 255);
  std::copy(title.begin(), title.end(), data.szInfoTitle);
  std::copy(text.begin(), text.end(), data.szInfo);
  // A negative time-out counts as 0, and seconds become milliseconds.
  data.uTimeout = static_cast<UINT>(std::max(0, call.args[2].toInt32())) * 1000;
  data.dwInfoFlags = static_cast<DWORD>(call.args.intOr(3, 0));
  // NIM_MODIFY changes only an icon that already exists, so the call adds no icon.
  Shell_NotifyIconA(NIM_MODIFY, &data);
  return 0;
}

// Maps each built-in's upper-case name to its handler.
constexpr BuiltinDeclaration kDeclarations[] = {
    {"PROGRESSOFF", &progressOff},
    {"PROGRESSON", &progressOn},
    {"PROGRESSSET", &progressSet},
    {"SPLASHIMAGEON", &splashImageOn},
    {"SPLASHOFF", &splashOff},
    {"SPLASHTEXTON", &splashTextOn},
    {"TOOLTIP", &toolTip},
    {"TRAYTIP", &trayTip},
};

}  // namespace

// Hands out a view over the static table.
std::span<const BuiltinDeclaration> popupBuiltins() { return kDeclarations; }

}  // namespace wexlar

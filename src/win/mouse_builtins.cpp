// The mouse, pointer-shape, pixel and input-blocking built-ins. Script
// coordinates are relative to the origin of the MouseCoordMode (mouse) or
// PixelCoordMode (pixels) option, taken from the foreground window each time.
#include <windows.h>

#include <array>
#include <optional>

#include "core/array_ops.h"
#include "engine/options.h"
#include "platform/ascii.h"
#include "platform/gdi_handles.h"
#include "win/input_block.h"
#include "win/mouse_input.h"
#include "win/pixel_scan.h"
#include "win/screen_pixels.h"
#include "win/win_builtin_families.h"
#include "win/window_actions.h"
#include "win/window_system.h"

namespace wexlar {

namespace {

void setPointResult(Variant& result, int32_t x, int32_t y) {
  makeVector(result, 2);
  vectorElement(result, 0)->setInt32(x);
  vectorElement(result, 1)->setInt32(y);
}

POINT mouseTarget(BuiltinCall& call, size_t xIndex) {
  const POINT origin = coordModeOrigin(call.options().mouseCoordMode);
  return {call.args[xIndex].toInt32() + origin.x, call.args[xIndex + 1].toInt32() + origin.y};
}

std::optional<MouseButton> resolveButton(std::string_view name) {
  return mouseButtonByName(name, mouseButtonNameDependsOnSwap(name) && mouseButtonsSwapped());
}

// Presses or releases the named button; false (nothing sent) for an unknown name.
bool pressOrRelease(std::string_view name, bool down) {
  const std::optional<MouseButton> button = resolveButton(name);
  if (!button) return false;
  sendButton(*button, down);
  return true;
}

// The result of a button operation that failed on the name.
int unknownButton(BuiltinCall& call) {
  call.result.setInt32(0);
  return 0;
}

int mouseMove(BuiltinCall& call) {
  movePointer(mouseTarget(call, 0), call.args.intOr(2, -1));
  return 0;
}

int mouseClick(BuiltinCall& call) {
  if (call.args.size() == 2) return call.scriptError(ScriptError::WrongArgumentCount);
  const int32_t clicks = call.args.intOr(3, 1);
  if (clicks <= 0) return 0;
  if (call.args.size() >= 3) movePointer(mouseTarget(call, 1), call.args.intOr(4, -1));
  const std::string_view name = call.args[0].toText();
  const Options& options = call.options();
  for (int32_t i = 0; i < clicks; ++i) {
    if (!pressOrRelease(name, true)) return unknownButton(call);
    BuiltinCall::preciseSleep(options.mouseClickDownDelay);
    if (!pressOrRelease(name, false)) return unknownButton(call);
    BuiltinCall::preciseSleep(options.mouseClickDelay);
  }
  return 0;
}

int mouseClickDrag(BuiltinCall& call) {
  const int32_t speed = call.args.intOr(5, -1);
  movePointer(mouseTarget(call, 1), speed);
  const int32_t dragSpeed = (speed == 0 || speed == 1) ? 2 : speed;
  const std::string_view name = call.args[0].toText();
  const Options& options = call.options();
  if (!pressOrRelease(name, true)) return unknownButton(call);
  BuiltinCall::preciseSleep(options.mouseClickDragDelay);
  movePointer(mouseTarget(call, 3), dragSpeed);
  BuiltinCall::preciseSleep(options.mouseClickDragDelay);
  if (!pressOrRelease(name, false)) return unknownButton(call);
  BuiltinCall::preciseSleep(options.mouseClickDelay);
  return 0;
}

template <bool Down>
int mouseButtonOnly(BuiltinCall& call) {
  return pressOrRelease(call.args[0].toText(), Down) ? 0 : unknownButton(call);
}

int mouseWheel(BuiltinCall& call) {
  const std::string_view direction = call.args[0].toText();
  const bool up = equalsNoCase(direction, "UP");
  if (!up && !equalsNoCase(direction, "DOWN")) return unknownButton(call);
  const int32_t clicks = call.args.intOr(1, 1);
  for (int32_t i = 0; i < clicks; ++i) {
    sendWheelNotch(up);
    BuiltinCall::preciseSleep(call.options().mouseClickDelay);
  }
  return 0;
}

int mouseGetPos(BuiltinCall& call) {
  POINT position{};
  GetCursorPos(&position);
  const POINT origin = coordModeOrigin(call.options().mouseCoordMode);
  setPointResult(call.result, position.x - origin.x, position.y - origin.y);
  return 0;
}

int mouseGetCursor(BuiltinCall& call) {
  // The system cursors in the order of their identifiers 1..15.
  static const std::array<LPCSTR, 15> kCursorNames = {
      IDC_APPSTARTING, IDC_ARROW,  IDC_CROSS,  IDC_HELP,     IDC_IBEAM,  IDC_ICON,     IDC_NO,  IDC_SIZE,
      IDC_SIZEALL,     IDC_SIZENESW, IDC_SIZENS, IDC_SIZENWSE, IDC_SIZEWE, IDC_UPARROW, IDC_WAIT};
  POINT position{};
  GetCursorPos(&position);
  HCURSOR shown = nullptr;
  if (HWND under = WindowFromPoint(position)) {
    ThreadInputAttachment attachment(under);
    shown = GetCursor();
  } else {
    shown = GetCursor();
  }
  int32_t identifier = 0;
  for (size_t i = 0; i < kCursorNames.size() && identifier == 0; ++i) {
    if (shown && LoadCursorA(nullptr, kCursorNames[i]) == shown) identifier = static_cast<int32_t>(i + 1);
  }
  call.result.setInt32(identifier);
  return 0;
}

int blockInput(BuiltinCall& call) {
  setInputBlocked(call.args[0].toInt32() != 0);
  return 0;
}

// --- pixels ---

// A colour between the script's order (ColorMode) and the platform's.
uint32_t scriptColourOrder(const Options& options, uint32_t colour) {
  return options.colorMode ? colour : swapRedBlue(colour);
}

// A script coordinate moved by the origin of the coordinate mode; a sum past
// the 32-bit range wraps around, as the system's own arithmetic does.
int32_t fromOrigin(int32_t value, LONG origin) {
  return static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(origin));
}

PixelRect pixelRect(BuiltinCall& call) {
  const POINT origin = coordModeOrigin(call.options().pixelCoordMode);
  return {fromOrigin(call.args[0].toInt32(), origin.x), fromOrigin(call.args[1].toInt32(), origin.y),
          fromOrigin(call.args[2].toInt32(), origin.x), fromOrigin(call.args[3].toInt32(), origin.y)};
}

int pixelGetColor(BuiltinCall& call) {
  WindowDc screen(nullptr);
  if (!screen) {
    call.setError(1);
    return 0;
  }
  const POINT origin = coordModeOrigin(call.options().pixelCoordMode);
  const COLORREF pixel =
      GetPixel(screen.get(), fromOrigin(call.args[0].toInt32(), origin.x), fromOrigin(call.args[1].toInt32(), origin.y));
  call.result.setInt32(static_cast<int32_t>(scriptColourOrder(call.options(), pixel)));
  return 0;
}

int pixelSearch(BuiltinCall& call) {
  const PixelRect rect = pixelRect(call);
  const uint32_t colour = scriptColourOrder(call.options(), static_cast<uint32_t>(call.args[4].toInt32()));
  const ScreenPixels pixels(rect);
  const std::optional<PixelPoint> found =
      pixels.ok() ? searchPixels(pixels.area(), rect, colour, call.args.intOr(5, 0), call.args.intOr(6, 1))
                  : std::nullopt;
  if (!found) {
    call.setError(1);
    return 0;
  }
  const POINT origin = coordModeOrigin(call.options().pixelCoordMode);
  setPointResult(call.result, found->x - origin.x, found->y - origin.y);
  return 0;
}

int pixelChecksum(BuiltinCall& call) {
  const PixelRect rect = pixelRect(call);
  const ScreenPixels pixels(rect);
  call.result.setDouble(static_cast<double>(checksumPixels(pixels.area(), rect, call.args.intOr(4, 1))));
  return 0;
}

constexpr BuiltinDeclaration kDeclarations[] = {
    {"BLOCKINPUT", &blockInput},
    {"MOUSECLICK", &mouseClick},
    {"MOUSECLICKDRAG", &mouseClickDrag},
    {"MOUSEDOWN", &mouseButtonOnly<true>},
    {"MOUSEGETCURSOR", &mouseGetCursor},
    {"MOUSEGETPOS", &mouseGetPos},
    {"MOUSEMOVE", &mouseMove},
    {"MOUSEUP", &mouseButtonOnly<false>},
    {"MOUSEWHEEL", &mouseWheel},
    {"PIXELCHECKSUM", &pixelChecksum},
    {"PIXELGETCOLOR", &pixelGetColor},
    {"PIXELSEARCH", &pixelSearch},
};

}  // namespace

std::span<const BuiltinDeclaration> mouseBuiltins() { return kDeclarations; }

}  // namespace wexlar

#pragma once
// Reading GUI built-in arguments: window handles and colours.
#include <windows.h>

#include "core/hex.h"
#include "core/variant.h"
#include "gui/gui_types.h"

namespace wexlar::gui {

// A window named by a Handle value, its 16-digit text, or a number.
inline HWND windowArgument(const Variant& value) {
  if (value.isHandle()) return static_cast<HWND>(value.asHandle());
  if (value.isString()) {
    uint64_t bits = 0;
    return parseHex64(value.toText(), bits) ? reinterpret_cast<HWND>(bits) : nullptr;
  }
  return reinterpret_cast<HWND>(static_cast<intptr_t>(value.toInt64()));
}

// A script colour in the platform's byte order: RGB unless ColorMode is on.
inline int32_t platformColour(int32_t colour, bool colorMode) noexcept {
  return colorMode ? colour : swapRedBlue(colour);
}

}  // namespace wexlar::gui

#pragma once
// A message box that ends by itself after a time.
#include <windows.h>

#include <cstdint>

namespace wexlar {

// The box's result for a time-out.
inline constexpr int kMessageBoxTimedOut = -1;

// MessageBoxA without an owner; when `timeoutMs` is above 0 and the box is
// still up after that long, it is closed and the result is -1.
int showMessageBox(const char* text, const char* caption, UINT style, int64_t timeoutMs);

}  // namespace wexlar

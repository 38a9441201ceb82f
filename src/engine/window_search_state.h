#pragma once
// What a window or control lookup works on: the arguments of the current
// lookup or wait, and the last-found window and control. Every user-function
// call saves it by value and restores it on return, so a function run while
// a wait is pending never changes the wait's arguments or the caller's
// last-found window.
#include "core/variant.h"

namespace wexlar {

struct WindowSearchState {
  Variant title;
  Variant text;
  Variant control;
  void* lastFound = nullptr;      // HWND
  void* controlHandle = nullptr;  // HWND
};

}  // namespace wexlar

#pragma once
// Injects mouse input: moving the pointer (at once or animated) so that it is
// really there when the call returns, pressing and releasing buttons, and
// turning the wheel.
#include <windows.h>

#include <cstdint>

#include "win/pointer_motion.h"

namespace wexlar {

// Moves the pointer to the screen point `target` at `speed` (0 jumps; outside
// 0..100 counts as 10), pausing 20 ms after each step. Returns once the
// system reports the pointer at the target.
void movePointer(POINT target, int32_t speed);

// Sends one press or release of `button` where the pointer is.
void sendButton(MouseButton button, bool down);
// One wheel notch up or down.
void sendWheelNotch(bool up);

// Whether the user has swapped the primary and secondary buttons, as the
// setting stands now.
bool mouseButtonsSwapped();

}  // namespace wexlar

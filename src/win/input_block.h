#pragma once
// Blocking the user's keyboard and mouse input for the script. Input blocked
// by the script is always unblocked when the script stops, however it stops.
namespace wexlar {

// Blocks (true) or unblocks (false) input through user32's BlockInput when
// the system has it; false when it has not or refused.
bool setInputBlocked(bool blocked);
// Whether the script holds input blocked now.
bool inputBlockedByScript();

}  // namespace wexlar

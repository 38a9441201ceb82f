#pragma once
// The script functions that run between statements: hotkeys bound to user
// functions (their table is the hotkey built-ins', see win/hotkey_table.h)
// and the periodic Adlib function, with the pollers the run loop calls before
// each line and on every turn of a wait.
#include <cstdint>
#include <string>

namespace wexlar {

class Engine;

struct AdlibState {
  bool enabled = false;
  std::string functionName;
  uint32_t intervalMs = 250;
  uint32_t lastCall = 0;  // tick of the last call, or of enabling
};

// Runs the user function of one queued hotkey press; true when it ran one.
bool pollHotkeys(Engine& engine);
// Runs the Adlib function when its period has passed; true when the function
// stopped the script.
bool pollAdlib(Engine& engine);

}  // namespace wexlar

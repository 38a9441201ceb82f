#include "engine/async_functions.h"

#include "engine/engine.h"

namespace wexlar {

bool pollHotkeys(Engine& engine) {
  ApplicationState& app = engine.app;
  if (engine.hotkeyReadPos_ == app.hotkeyWritePos) return false;
  const int32_t id = app.hotkeyRing[static_cast<size_t>(engine.hotkeyReadPos_)];
  engine.hotkeyReadPos_ = (engine.hotkeyReadPos_ + 1) % ApplicationState::kHotkeyRingSize;
  const std::string* bound = engine.hotkeys ? engine.hotkeys->boundFunction(id) : nullptr;
  if (!bound) return false;  // unbound since the press
  // A copy: the function may rebind its own key.
  const std::string name = *bound;
  engine.runBetweenStatements(name);
  return true;
}

bool pollAdlib(Engine& engine) {
  AdlibState& adlib = engine.adlib;
  if (!adlib.enabled || engine.adlibRunning_) return false;
  if (Engine::elapsedMs(adlib.lastCall) < adlib.intervalMs) return false;
  // Timed from the start of the call, so a function that outlasts its period
  // runs again at the first poll after it returns.
  adlib.lastCall = Engine::tickNow();
  const std::string name = adlib.functionName;
  engine.adlibRunning_ = true;
  const bool stopped = engine.runBetweenStatements(name);
  engine.adlibRunning_ = false;
  return stopped;
}

}  // namespace wexlar

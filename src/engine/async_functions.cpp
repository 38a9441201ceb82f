#include "engine/async_functions.h"

#include "engine/engine.h"

namespace wexlar {

namespace {

// Runs `name` as the poll's own call: a fresh scope, @error and the run state
// put back afterwards unless the function stopped the script.
bool runBetweenStatements(Engine& engine, const std::string& name) {
  const int32_t savedState = engine.state;
  engine.state = kStateRunning;
  bool found = false;
  engine.callFunctionByName(name, true, found);
  if (engine.state == kStateStopping) return true;
  engine.state = savedState;
  return false;
}

}  // namespace

bool pollHotkeys(Engine& engine) {
  ApplicationState& app = engine.app;
  if (engine.hotkeyReadPos == app.hotkeyWritePos) return false;
  const int32_t id = app.hotkeyRing[static_cast<size_t>(engine.hotkeyReadPos)];
  engine.hotkeyReadPos = (engine.hotkeyReadPos + 1) % ApplicationState::kHotkeyRingSize;
  const std::string* bound = engine.hotkeys ? engine.hotkeys->boundFunction(id) : nullptr;
  if (!bound) return false;  // unbound since the press
  // A copy: the function may rebind its own key.
  const std::string name = *bound;
  runBetweenStatements(engine, name);
  return true;
}

bool pollAdlib(Engine& engine) {
  AdlibState& adlib = engine.adlib;
  if (!adlib.enabled || engine.adlibRunning) return false;
  if (Engine::elapsedMs(adlib.lastCall) < adlib.intervalMs) return false;
  // Timed from the start of the call, so a function that outlasts its period
  // runs again at the first poll after it returns.
  adlib.lastCall = Engine::tickNow();
  const std::string name = adlib.functionName;
  engine.adlibRunning = true;
  const bool stopped = runBetweenStatements(engine, name);
  engine.adlibRunning = false;
  return stopped;
}

}  // namespace wexlar

// The run loop's object-event step: each queued event whose function exists
// runs that function with the event's arguments, one at a time, never nested.
#include <algorithm>
#include <utility>

#include "engine/engine.h"
#include "engine/macros.h"

namespace wexlar {

void Engine::pollObjectEvents() {
  if (objectEventRunning_) return;
  ObjectEventCall call;
  while (state_ != kStateStopping && objectEvents.take(call)) {
    const UserFunction* function = userFunctions.findFunction(call.function);
    if (!function) continue;
    // Parameters beyond the event's arguments take their defaults, or "".
    std::vector<Variant> values(function->params.size());
    for (size_t i = 0; i < values.size(); ++i) {
      const UserParameter& param = function->params[i];
      if (i < call.arguments.size())
        values[i] = std::move(call.arguments[i]);
      else if (param.defaultMacro)
        callMacro(*param.defaultMacro, *this, values[i]);
      else if (param.hasDefault)
        values[i].copyFrom(param.defaultValue);
      else
        values[i].setString({});
    }
    variables.pushScope();
    for (size_t i = 0; i < values.size(); ++i) variables.bindLocal(function->params[i].nameId, std::move(values[i]));
    const int32_t savedState = state_;
    const int32_t savedError = errorCode_;
    state_ = kStateRunning;
    objectEventRunning_ = true;
    Variant result;
    const auto passed = static_cast<int32_t>(std::min(call.arguments.size(), function->params.size()));
    runCalledBody(*function, result, passed);
    objectEventRunning_ = false;
    errorCode_ = savedError;
    if (state_ != kStateStopping) state_ = savedState;
  }
}

}  // namespace wexlar

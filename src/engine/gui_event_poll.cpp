// The run loop's GUI-event step: in OnEvent mode, every waiting GUI event
// (taken from the host, which owns the script's windows) whose function
// exists runs that function, one at a time, never nested.
#include "engine/engine.h"
#include "engine/engine_host.h"

namespace wexlar {

void Engine::pollGuiEvents() {
  if (!options.guiOnEventMode || guiEventRunning_) return;
  GuiEventCall event;
  while (state_ != kStateStopping && host_->takeGuiEvent(event)) {
    if (event.function.empty() || !userFunctions.findFunction(event.function)) continue;
    variables.declare("@GUI_CTRLID", Variant(event.controlId), ScopeMode::Global);
    Variant window, control;
    window.setHandle(event.window);
    control.setHandle(event.control);
    variables.declareMove("@GUI_WINHANDLE", std::move(window), ScopeMode::Global);
    variables.declareMove("@GUI_CTRLHANDLE", std::move(control), ScopeMode::Global);
    const int32_t savedState = state_;
    state_ = kStateRunning;
    guiEventRunning_ = true;
    bool found = false;
    callFunctionByName(event.function, true, found);
    guiEventRunning_ = false;
    if (state_ != kStateStopping) state_ = savedState;
  }
}

}  // namespace wexlar

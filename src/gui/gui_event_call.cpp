/*
 * Moves the oldest queued GUI event out of the process's one manager into the engine's call
 * record, without waiting.
 */
#include "gui/gui_event_call.h"

#include <utility>

#include "gui/gui_manager.h"

namespace wexlar::gui {

bool takeGuiEventCall(GuiEventCall& out) {
  GuiEvent event;
  if (!guiManager().takeEventNoWait(event)) return false;
  out.function = std::move(event.function);
  out.controlId = event.code;
  out.window = event.window;
  out.control = event.control;
  return true;
}

}  // namespace wexlar::gui

#pragma once
// Hands the engine the script windows' events: a host's takeGuiEvent calls
// this, so the engine never reaches into gui/.
#include "engine/engine_host.h"

namespace wexlar::gui {

// Takes the oldest waiting event into `out`, without waiting; false when
// none waits.
bool takeGuiEventCall(GuiEventCall& out);

}  // namespace wexlar::gui

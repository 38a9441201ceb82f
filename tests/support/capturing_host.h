#pragma once
// An engine host for tests: standard output is captured instead of written,
// and the script windows' events reach OnEvent functions as in the runner.
#include <string>
#include <string_view>

#include "engine/engine_host.h"
#include "gui/gui_event_call.h"

namespace wexlar::testing {

class CapturingHost : public EngineHost {
 public:
  void writeOutput(std::string_view text) override { output.append(text); }
  bool takeGuiEvent(GuiEventCall& event) override { return gui::takeGuiEventCall(event); }
  std::string output;
};

}  // namespace wexlar::testing

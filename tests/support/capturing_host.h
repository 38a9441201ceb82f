#pragma once
// An engine host for tests: standard output is captured instead of written.
#include <string>
#include <string_view>

#include "engine/engine_host.h"

namespace wexlar::testing {

class CapturingHost : public EngineHost {
 public:
  void writeOutput(std::string_view text) override { output.append(text); }
  std::string output;
};

}  // namespace wexlar::testing

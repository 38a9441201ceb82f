#pragma once
// An error reporter for tests: records every (number, column) it is given.
#include <utility>
#include <vector>

#include "script/error_reporter.h"

namespace wexlar::testing {

class RecordingReporter : public ErrorReporter {
 public:
  int reportError(ScriptError number, int column) override {
    errors.emplace_back(static_cast<int>(number), column);
    return 1;
  }
  std::vector<std::pair<int, int>> errors;
};

}  // namespace wexlar::testing

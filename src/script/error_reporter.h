#pragma once
// The one way the script layer raises a script error. The engine implements it:
// it shows the message for `number` with a caret under `column` and moves into
// its stopping state. Callers return 1 after reporting and never report twice.
#include "res/script_errors.h"

namespace wexlar {

class ErrorReporter {
 public:
  virtual ~ErrorReporter() = default;
  // `number` names an entry of the message table, `column` a 0-based index into
  // the current line (-1 for none). Returns 1, the failure status callers pass on.
  virtual int reportError(ScriptError number, int column) = 0;
};

}  // namespace wexlar

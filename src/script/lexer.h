#pragma once
// Turns the text of one script line into tokens.
#include <string_view>
#include "script/error_reporter.h"
#include "script/token.h"

namespace wexlar {

// Scans `text` into `out` (cleared first). Returns 0, or reports the error
// through `reporter` and returns 1.
int scanLine(std::string_view text, TokenList& out, ErrorReporter& reporter);

}  // namespace wexlar

#pragma once
// Turns the text of one script line into tokens.
#include <memory>
#include <string_view>
#include "script/error_reporter.h"
#include "script/token.h"
#include "script/token_cache.h"

namespace wexlar {

// Error numbers the lexer reports.
inline constexpr int kErrorUnableToParseLine = 106;
inline constexpr int kErrorStringMissingQuote = 156;
inline constexpr int kErrorBadVariableOrMacro = 158;

// Tokenizes line `lineIndex` whose text is `text`. Returns 0 and sets `out`
// to the line's tokens (always ending with exactly one EndOfLine), or reports
// the error through `reporter` and returns 1 (`out` is then reset).
// A cached line is handed out as the shared list, without copying. A line
// scanned to its end is stored in the cache; a line that ends at a `;`
// comment, and a failed scan, store nothing.
int tokenizeLine(int lineIndex, std::string_view text, std::shared_ptr<const TokenList>& out,
                 TokenCache& cache, ErrorReporter& reporter);

// Scans `text` into `out` (cleared first) without any cache. Returns 0 or 1
// as above; `endedAtComment` (if given) tells whether a `;` ended the scan.
int scanLine(std::string_view text, TokenList& out, ErrorReporter& reporter,
             bool* endedAtComment = nullptr);

}  // namespace wexlar

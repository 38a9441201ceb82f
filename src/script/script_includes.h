#pragma once
// Assembles a script text from its source files, as the packer stores it and
// as the runner reads a script file directly: `#include "file"` (relative to
// the including file) and `#include <file>` (searched in the include
// directories) are replaced by the named file's text. Directives are found
// the way the loader reads the text (line ends, trimming, '_' continuation,
// comment blocks), so a directive inside a comment block or on a continued
// line is left alone. Include cycles are refused.
#include <cstdint>
#include <string>
#include <vector>

namespace wexlar {

struct LineSource {
  uint32_t fileIndex;   // index into ExpandedScript::files
  uint32_t lineNumber;  // 1-based line in that file
};

// A line as the loader will store it (continuations joined, directives and
// comment blocks dropped), with where it starts.
struct LogicalLine {
  std::string text;
  LineSource origin;
};

struct ExpandedScript {
  std::string text;                       // the assembled script
  std::vector<std::string> files;         // absolute paths of every source file used
  std::vector<LineSource> lines;          // one per line of `text` (line ends CR LF, CR, LF)
  std::vector<LogicalLine> logicalLines;
};

// False with a message naming the file and line on failure.
bool expandScript(const std::string& scriptPath, const std::vector<std::string>& includeDirs,
                  ExpandedScript& out, std::string& error);

// The script's own 4095-character line limit.
inline constexpr std::size_t kMaxScriptLineLength = 4095;
// The largest assembled script accepted (guards against include explosions).
inline constexpr std::size_t kMaxExpandedSize = 256u * 1024u * 1024u;

}  // namespace wexlar

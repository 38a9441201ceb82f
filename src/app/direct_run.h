#pragma once
// A runner that carries no script runs a script file named on its command
// line: [/ErrorStdOut] [/Include DIR]... SCRIPT [ARG...]. The switches come
// before the script's name, so every argument after it is the script's own.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace wexlar {

struct DirectRun {
  std::vector<std::string> includeDirs;  // searched by #include <file>, in order
  std::string script;                    // the script file as named
  std::size_t scriptIndex = 0;           // its position among the arguments
};

// Reads the arguments from position `first` on (after any /ErrorStdOut);
// none when no script is named.
std::optional<DirectRun> findDirectRun(const CommandLine& line, std::size_t first);

}  // namespace wexlar

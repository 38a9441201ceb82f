#pragma once
// The runner's /inspect switch: prints windows as JSON on standard output
// instead of running a script.
#include <optional>
#include <string_view>

namespace wexlar {

// With /inspect first on the command line: prints the top-level windows, or
// with a title (and text) after it that window's controls, and gives the exit
// code (1 when no window matches). None for any other command line.
std::optional<int> runInspectSwitch(std::string_view commandLine);

}  // namespace wexlar

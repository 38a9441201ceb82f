#pragma once
// The launcher's command line: [--box-wait SECONDS] HEX-COMMAND-LINE.
#include <windows.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace launcher {

struct LaunchOptions {
  // Set on a display nobody sees: boxes still up after this long are closed.
  std::optional<DWORD> boxWaitMs;
  std::string commandLine;
};

// The options the arguments (after the program name) spell; none when they are
// not a valid launcher command line.
std::optional<LaunchOptions> parseLaunchArguments(std::span<const std::string_view> arguments);

}  // namespace launcher

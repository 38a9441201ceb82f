/*
 * Accepts either one hex argument or --box-wait, a number of seconds and the hex argument,
 * decoding the last argument into the command line to run.
 */
#include "launch_options.h"

#include <charconv>

#include "hex_text.h"

namespace launcher {

namespace {
// One day; it keeps seconds * 1000 within a DWORD (86,400,000 ms at most).
constexpr DWORD kMaxBoxWaitSeconds = 24 * 60 * 60;
}  // namespace

std::optional<LaunchOptions> parseLaunchArguments(std::span<const std::string_view> arguments) {
  LaunchOptions options;
  if (arguments.size() == 3 && arguments[0] == "--box-wait") {
    std::string_view digits = arguments[1];
    DWORD seconds = 0;
    // A sign, blank or trailing character fails these tests, so "30s" and "-1" are refused; "30"
    // gives 30000 ms.
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), seconds);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        seconds > kMaxBoxWaitSeconds) {
      return std::nullopt;
    }
    options.boxWaitMs = seconds * 1000;
  } else if (arguments.size() != 1) {
    return std::nullopt;
  }
  auto commandLine = decodeHex(arguments.back());
  // An empty command line is refused, not only undecodable hex.
  if (!commandLine || commandLine->empty()) return std::nullopt;
  options.commandLine = std::move(*commandLine);
  return options;
}

}  // namespace launcher

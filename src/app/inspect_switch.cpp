/*
 * Handles /inspect before any script setup: splits the command line itself, prints JSON of all
 * top-level windows or of one window's controls, and reports an exit code.
 */
#include "app/inspect_switch.h"

#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "platform/ascii.h"
#include "win/window_inspector.h"

namespace wexlar {

std::optional<int> runInspectSwitch(std::string_view commandLine) {
  CommandLine arguments;
  arguments.split(commandLine);
  if (!arguments.hasNext() || !equalsNoCase(arguments.arguments()[0], "/inspect")) return std::nullopt;
  arguments.next();
  std::string json;
  if (!arguments.hasNext()) {
    json = describeTopLevelWindows();
  } else {
    // next gives empty text when no argument is left, so a title given alone is matched with empty
    // text.
    const std::string title = arguments.next();
    const std::string text = arguments.next();
    const auto described = describeWindowControls(title, text);
    if (!described) {
      std::fprintf(stderr, "No window matches \"%s\".\n", title.c_str());
      return 1;
    }
    json = *described;
  }
  json += '\n';
  std::fwrite(json.data(), 1, json.size(), stdout);
  std::fflush(stdout);
  return 0;
}

}  // namespace wexlar

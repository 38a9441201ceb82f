/*
 * Collects the leading /Include DIR pairs from position first, then takes the next argument as the
 * script.
 */
#include "app/direct_run.h"

#include "platform/ascii.h"

namespace wexlar {

std::optional<DirectRun> findDirectRun(const CommandLine& line, std::size_t first) {
  const std::vector<std::string>& args = line.arguments();
  DirectRun run;
  std::size_t i = first;
  while (i + 1 < args.size() && equalsNoCase(args[i], "/Include")) {
    run.includeDirs.push_back(args[i + 1]);
    i += 2;
  }
  // A trailing /Include with no directory after it counts as no script.
  if (i >= args.size() || equalsNoCase(args[i], "/Include")) return std::nullopt;
  run.script = args[i];
  run.scriptIndex = i;
  return run;
}

}  // namespace wexlar

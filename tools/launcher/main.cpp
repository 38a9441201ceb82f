// wexlar-launch [--box-wait SECONDS] HEX
// Runs the Windows command line whose bytes HEX spells, with this process's
// standard handles, and returns the program's exit code (all 32 bits of it) as
// soon as the program ends. The program ends with the launcher, however that
// ends; programs it started stay. Boxes: see message_box_watch.h; a script-error
// box fails the run (exit code 1 if the program gave 0). A crash (an unhandled
// exception) is reported on standard error. The launcher's own failures: 2 for
// a bad command line, 127 when the program cannot be started.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "child_process.h"
#include "crash_report.h"
#include "launch_options.h"
#include "message_box_watch.h"

namespace {

constexpr DWORD kPollMs = 50;  // cheap enough to cost nothing, quick enough to notice a box
// The first look (which loads user32, a cost the program's own start would
// share) waits this long: most quick programs are gone by then, and a
// script-error box waits no longer than that to be closed.
constexpr DWORD kFirstLookMs = 500;

int usage() {
  launcher::writeError("usage: wexlar-launch [--box-wait SECONDS] HEX-COMMAND-LINE\n");
  return 2;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  std::vector<std::string_view> arguments(__argv + 1, __argv + __argc);
  auto options = launcher::parseLaunchArguments(arguments);
  if (!options) return usage();

  auto child = launcher::startChild(options->commandLine);
  if (!child.process) {
    launcher::writeError("wexlar-launch: cannot start " + options->commandLine + " (error " +
                         std::to_string(GetLastError()) + ")\n");
    return 127;
  }
  launcher::MessageBoxWatch watch(child.id, options->boxWaitMs);
  DWORD wait = kFirstLookMs;
  while (WaitForSingleObject(child.process.get(), wait) == WAIT_TIMEOUT) {
    watch.look();
    wait = kPollMs;
  }

  DWORD exitCode = 1;
  GetExitCodeProcess(child.process.get(), &exitCode);
  if (auto crash = launcher::crashReport(exitCode)) launcher::writeError("wexlar-launch: " + *crash + "\n");
  if (watch.sawErrorBox() && exitCode == 0) exitCode = 1;
  return static_cast<int>(exitCode);
}

// wexlar-launch [--close-boxes] HEX
// Runs the Windows command line whose bytes HEX spells, with this process's
// standard handles, and returns the program's exit code (all 32 bits of it).
// With --close-boxes every dialog box the program shows is reported on standard
// error and closed, and the launcher then fails: with the program's exit code if
// that is not 0, else with 1. The launcher's own failures: 2 for a bad command
// line, 127 when the program cannot be started.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "child_process.h"
#include "hex_text.h"
#include "message_box_watch.h"

namespace {

constexpr DWORD kPollMs = 50;  // cheap enough to cost nothing, quick enough to notice a box

int usage() {
  launcher::writeError("usage: wexlar-launch [--close-boxes] HEX-COMMAND-LINE\n");
  return 2;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  int argc = __argc;
  char** argv = __argv;
  bool closeBoxes = argc == 3 && std::string_view(argv[1]) == "--close-boxes";
  if (argc != 2 && !closeBoxes) return usage();
  auto commandLine = launcher::decodeHex(argv[argc - 1]);
  if (!commandLine || commandLine->empty()) return usage();

  auto child = launcher::startChild(*commandLine);
  if (!child.process) {
    launcher::writeError("wexlar-launch: cannot start " + *commandLine + " (error " +
                         std::to_string(GetLastError()) + ")\n");
    return 127;
  }
  launcher::MessageBoxWatch watch(child.id);
  DWORD wait = closeBoxes ? kPollMs : INFINITE;
  while (WaitForSingleObject(child.process.get(), wait) == WAIT_TIMEOUT) watch.closeBoxes();

  DWORD exitCode = 1;
  GetExitCodeProcess(child.process.get(), &exitCode);
  if (watch.sawBox() && exitCode == 0) exitCode = 1;
  return static_cast<int>(exitCode);
}

// The runner's entry point: binds the built-ins, builds the process-wide
// objects in order, lowers the foreground lock time-out so scripts may bring
// windows forward, and runs.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <new>

#include "app/application.h"
#include "app/builtin_families.h"
#include "app/inspect_switch.h"
#include "engine/application_state.h"
#include "engine/engine.h"
#include "platform/os_version.h"
#include "script/script_lines.h"


namespace {

void outOfMemory() {
  MessageBoxA(nullptr, "Error allocating memory.", "Wexlar", MB_ICONERROR);
  ExitProcess(1);
}

// The systems of major version 5 refuse SetForegroundWindow from a background
// process unless the lock time-out is 0; later systems keep their own rules.
struct ForegroundLockRelease {
  bool changed = false;
  DWORD saved = 0;
  ForegroundLockRelease() {
    if (wexlar::osVersion().major != 5) return;
    if (SystemParametersInfoA(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &saved, 0)) {
      changed = SystemParametersInfoA(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, nullptr, SPIF_SENDCHANGE) != FALSE;
    }
  }
  ~ForegroundLockRelease() {
    if (changed) {
      SystemParametersInfoA(SPI_SETFOREGROUNDLOCKTIMEOUT, 0,
                            reinterpret_cast<PVOID>(static_cast<uintptr_t>(saved)), SPIF_SENDCHANGE);
    }
  }
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  std::set_new_handler(outOfMemory);
  // Scripts write standard output byte for byte: no LF to CR LF translation.
  _setmode(_fileno(stdout), _O_BINARY);
  if (const auto inspected = wexlar::runInspectSwitch(commandLine ? commandLine : "")) return *inspected;

  wexlar::registerBuiltins();
  wexlar::ApplicationState state;
  wexlar::ScriptLines lines;
  wexlar::Engine engine(lines, state);
  wexlar::Application app(state, lines, engine);

  ForegroundLockRelease foregroundLock;
  return app.run(instance, commandLine ? commandLine : "");
}

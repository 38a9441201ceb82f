// BlockInput, looked up at run time: a system without it simply has no block.
// A block held at the script's end is released by the engine's script-end
// releases (errors, Exit, the end, the tray's Exit) and, for an end that skips
// them, by the guard's destructor at process exit; the system itself also
// drops a block when the blocking thread ends.
#include "win/input_block.h"

#include <windows.h>

#include <atomic>

#include "engine/script_end_release.h"
#include "platform/kernel_handles.h"

namespace wexlar {

namespace {

using BlockInputFunction = BOOL(WINAPI*)(BOOL);

bool callBlockInput(bool blocked) {
  UniqueModule user32(LoadLibraryA("user32.dll"));
  if (!user32) return false;
  auto function = reinterpret_cast<BlockInputFunction>(
      reinterpret_cast<void*>(GetProcAddress(user32.get(), "BlockInput")));
  return function && function(blocked ? TRUE : FALSE);
}

// Owns the script's block: unblocks on release and at process exit.
struct ScriptInputBlock {
  std::atomic<bool> held = false;  // read by watchers on other threads
  void release() {
    if (held.exchange(false)) callBlockInput(false);
  }
  ~ScriptInputBlock() { release(); }
};

ScriptInputBlock& scriptBlock() {
  static ScriptInputBlock block;
  return block;
}

void releaseScriptBlock() { scriptBlock().release(); }

}  // namespace

bool setInputBlocked(bool blocked) {
  const bool done = callBlockInput(blocked);
  ScriptInputBlock& block = scriptBlock();
  if (blocked) {
    // Even a refused block is recorded, so the release is never missed.
    block.held = true;
    releaseWhenScriptEnds(&releaseScriptBlock);
  } else {
    block.held = false;
  }
  return done;
}

bool inputBlockedByScript() { return scriptBlock().held; }

}  // namespace wexlar

// The run loop, its poll of pending services, the wait pattern of waiting
// built-ins, nested runs of function bodies, and the exit sequence.
#include <windows.h>

#include "engine/engine.h"

namespace wexlar {

namespace {

// While lines run, the clock is read every this many lines and the queue is
// looked at only when the millisecond clock has moved since the last look:
// an empty queue then costs no system call per line, and messages still wait
// at most a clock tick. Waits pump on every turn.
constexpr uint32_t kLinesPerClockCheck = 32;

}  // namespace

void Engine::pumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      quitReceived = true;
      state = kStateStopping;
      return;
    }
    if (hooks.isDialogMessage && hooks.isDialogMessage(*this, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

int Engine::run(int startLine) {
  if (depth >= kMaxDepth) {
    reportError(154, -1);
    return 1;
  }
  ++depth;
  if (depth == 1 && userFunctions.findUpper("ONWEXLARSTART"))
    callFunctionByName("ONWEXLARSTART", false);

  returnFlag = false;
  int next = startLine;
  while (!quitReceived && !returnFlag) {
    if (state != kStateRunning) {
      pumpMessages();
    } else if (pumpCountdown_-- == 0) {
      pumpCountdown_ = kLinesPerClockCheck;
      const uint32_t tick = GetTickCount();
      if (tick != lastPumpTick_) {
        lastPumpTick_ = tick;
        pumpMessages();
      }
    }
    if (app.exitRequested) {
      app.exitRequested = false;
      app.paused = false;
      app.exitMethod = 2;
      state = kStateStopping;
    }
    if (state == kStateStopping) break;
    if (poll()) continue;

    currentLine = next++;
    const TokenList* tokens = lineTokens(currentLine);
    if (!tokens) {
      // Past the end of the script (or a line that cannot be read).
      state = kStateStopping;
      continue;
    }
    ++linesExecuted;
    executeStatement(TokenView{*tokens}, 0, next);
  }
  returnFlag = false;
  if (depth > 1) {
    --depth;
    return 0;
  }
  runExitSequence();
  --depth;
  return 0;
}

bool Engine::poll() {
  // 1. One queued hotkey.
  if (app.hotkeyWritePos != hotkeyReadPos) {
    if (hooks.pollHotkeys) {
      if (hooks.pollHotkeys(*this)) return true;
    } else {
      hotkeyReadPos = (hotkeyReadPos + 1) % ApplicationState::kHotkeyRingSize;
    }
  }
  // 2. Pause.
  if (app.paused) {
    Sleep(10);
    return true;
  }
  // 3. Adlib.
  if (hooks.pollAdlib && hooks.pollAdlib(*this)) return true;
  // 4. GUI events.
  if (options.guiOnEventMode && !guiEventRunning && hooks.pollGuiEvents &&
      hooks.pollGuiEvents(*this))
    return true;
  // 5..7. Wait states.
  switch (state) {
    case kStateRunning:
      return false;
    case kStateSleeping:
      Sleep(10);
      if (waitTimeout != 0 && elapsedMs(waitStart) >= waitTimeout) {
        state = kStateRunning;
        returnFlag = true;
      }
      return true;
    default:
      if (state > kStateStopping && state < kStateCount && hooks.waitPollers[state]) {
        hooks.waitPollers[state](*this);
      } else {
        // No service polls this state: end the wait rather than spin for ever.
        state = kStateRunning;
        returnFlag = true;
      }
      return true;
  }
}

int Engine::waitFor(int32_t waitState, Variant& result, int32_t defaultResult) {
  Variant saved = std::move(returnValue);
  returnValue.setInt32(defaultResult);
  state = waitState;
  const int status = run(0);
  result = std::move(returnValue);
  returnValue = std::move(saved);
  return status;
}

int Engine::runBody(int firstLine, bool newScope, bool restoreError, Variant* result,
                    int32_t initialReturn) {
  const int32_t savedLine = currentLine;
  const size_t savedBlocks = blocks.size();
  const uint32_t savedTimeout = waitTimeout;
  const uint32_t savedStart = waitStart;
  const int32_t savedError = errorCode;
  std::shared_ptr<void> savedSearch;
  if (hooks.saveSearchState) savedSearch = hooks.saveSearchState();
  Variant savedReturn = std::move(returnValue);
  returnValue.setInt32(initialReturn);

  if (newScope) variables.pushScope();
  const int status = run(firstLine);
  if (newScope) variables.popScope();

  if (result) *result = std::move(returnValue);
  returnValue = std::move(savedReturn);
  while (blocks.size() > savedBlocks) blocks.pop_back();
  currentLine = savedLine;
  waitTimeout = savedTimeout;
  waitStart = savedStart;
  if (hooks.restoreSearchState) hooks.restoreSearchState(savedSearch);
  if (restoreError) errorCode = savedError;
  return status;
}

bool Engine::callFunctionByName(std::string_view name, bool restoreError, Variant* result,
                                int32_t initialReturn) {
  const UserFunction* function = userFunctions.findFunction(name);
  if (!function) return false;
  runBody(function->funcLine + 1, true, restoreError, result, initialReturn);
  return true;
}

void Engine::runExitSequence() {
  app.exiting = true;
  while (inetGetActive) Sleep(10);
  if (hooks.destroyGuiWindows) hooks.destroyGuiWindows(*this);
  if (quitReceived) return;

  if (userFunctions.findFunction(options.onExitFunc)) {
    variables.declare("@EXITCODE", Variant(app.exitCode), ScopeMode::Global);
    variables.declare("@EXITMETHOD", Variant(app.exitMethod), ScopeMode::Global);
    state = kStateRunning;
    callFunctionByName(options.onExitFunc, false);
    state = kStateStopping;
  }

  if (hooks.destroyMainWindow) {
    hooks.destroyMainWindow(*this);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

}  // namespace wexlar

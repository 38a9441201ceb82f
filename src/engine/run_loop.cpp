// The run loop, its poll of pending services, the wait pattern of waiting
// built-ins, nested runs of function bodies, and the exit sequence.
#include <new>
#include <stdexcept>
#include <utility>

#include "engine/engine.h"
#include "engine/line_dispatch.h"
#include "engine/script_end_release.h"
#include "platform/message_pump.h"
#include "platform/scope_exit.h"
#include "platform/system_clock.h"

namespace wexlar {

namespace {

// While lines run, the clock is read every this many lines and the queue is
// looked at only when the millisecond clock has moved since the last look:
// an empty queue then costs no system call per line, and messages still wait
// at most a clock tick. Waits pump on every turn.
constexpr uint32_t kLinesPerClockCheck = 32;

}  // namespace

void Engine::pumpMessages() {
  const MessageFilter offerToHost = [](void* host, tagMSG& msg) {
    return static_cast<EngineHost*>(host)->filterMessage(msg);
  };
  if (dispatchWaitingMessages(offerToHost, host_)) {
    quitReceived_ = true;
    state_ = kStateStopping;
  }
}

// A value too big for the memory there is (a string doubled past 4 GB, an
// array past what can be allocated) ends the script with an error on its
// line; the values the line had not finished stay as they were.
[[gnu::always_inline]] inline int Engine::executeLineGuarded(const CompiledLine& line, int& next) {
  try {
    return executeLine(line, next);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  return reportError(ScriptError::OutOfMemory, -1);
}

// The lines from `startLine` until the body returns, the script stops or
// quits; 1 when a line stopped on a script error. Inlined into run() and
// runCalledBody(), so a user-function call costs one nesting of calls.
[[gnu::always_inline]] inline int Engine::runLines(int startLine) {
  returnFlag_ = false;
  int status = 0;
  int next = startLine;
  while (!quitReceived_ && !returnFlag_) {
    if (state_ != kStateRunning) {
      pumpMessages();
    } else if (pumpCountdown_-- == 0) {
      pumpCountdown_ = kLinesPerClockCheck;
      if (linesExecuted_ >= lineLimit) state_ = kStateStopping;
      const uint32_t tick = tickCount();
      if (tick != lastPumpTick_) {
        lastPumpTick_ = tick;
        pumpMessages();
      }
    }
    if (app.exitRequested) {
      app.exitRequested = false;
      app.paused = false;
      app.exitMethod = 2;
      state_ = kStateStopping;
    }
    if (state_ == kStateStopping) break;
    if (pollNeeded() && poll()) continue;

    currentLine_ = next++;
    const CompiledLine* line = compiledLine(currentLine_);
    if (!line) {
      // Past the end of the script, or a line the lexer refused (reported).
      if (state_ == kStateStopping) status = 1;
      state_ = kStateStopping;
      continue;
    }
    ++linesExecuted_;
    if (executeLineGuarded(*line, next) != 0) status = 1;
  }
  returnFlag_ = false;
  return status;
}

int Engine::run(int startLine) {
  if (depth_ >= kMaxDepth) return reportError(ScriptError::RecursionLimit, -1);
  ++depth_;
  if (depth_ == 1) {
    bool found = false;
    callFunctionByName("ONWEXLARSTART", false, found);
  }

  const int status = runLines(startLine);
  if (depth_ > 1) {
    --depth_;
    return status;
  }
  runExitSequence();
  --depth_;
  return status;
}

bool Engine::runBetweenStatements(const std::string& name) {
  const int32_t savedState = state_;
  state_ = kStateRunning;
  bool found = false;
  callFunctionByName(name, true, found);
  if (state_ == kStateStopping) return true;
  state_ = savedState;
  return false;
}

bool Engine::poll() {
  // 1. One queued hotkey.
  if (app.hotkeyWritePos != hotkeyReadPos_ && pollHotkeys(*this)) return true;
  // 2. Pause.
  if (app.paused) {
    sleepMs(10);
    return true;
  }
  // 3. The Adlib function, when due.
  if (adlib.enabled && pollAdlib(*this)) return true;
  // 4. GUI OnEvent functions. One that ended the script ends the wait too:
  // the wait's own end must not set the state back to running.
  pollGuiEvents();
  // 5. Events of objects.
  if (objectEvents.waiting()) pollObjectEvents();
  if (state_ == kStateStopping) return true;
  // 6. The wait in progress, if any.
  return state_ != kStateRunning && pollWait();
}

bool Engine::pollWait() {
  sleepMs(10);
  const WaitCondition* condition = wait_.condition;
  if (!condition) {
    // Nothing to wait for: end the wait rather than spin for ever.
    state_ = kStateRunning;
    returnFlag_ = true;
    return true;
  }
  if (condition->timeoutMs != 0 && elapsedMs(wait_.start) >= condition->timeoutMs) {
    if (condition->timeoutResultZero) returnSlot_->setInt32(0);
    state_ = kStateRunning;
    returnFlag_ = true;
    return true;
  }
  if (condition->holds && condition->holds(condition->context, *returnSlot_)) {
    state_ = kStateRunning;
    returnFlag_ = true;
    preciseSleep(condition->pauseAfterMs);
  }
  return true;
}

int Engine::waitFor(const WaitCondition& condition, Variant& result, int32_t defaultResult) {
  // The wait's result is kept in its own value while the wait runs: pollWait
  // writes it through the return slot, which a function started meanwhile
  // (a hotkey, Adlib) points elsewhere only until it ends.
  Variant waitResult(defaultResult);
  Variant* const outerSlot = returnSlot_;
  returnSlot_ = &waitResult;
  const PendingWait outer = wait_;
  wait_ = PendingWait{&condition, tickNow()};
  state_ = condition.state;
  const int status = run(0);
  wait_ = outer;
  returnSlot_ = outerSlot;
  result = std::move(waitResult);
  return status;
}

[[gnu::always_inline]] inline void Engine::enterBody(BodySave& save, Variant& result,
                                                    int32_t initialReturn) {
  save.line = currentLine_;
  save.blocks = blocks_.size();
  save.blockFloor = blockFloor_;
  blockFloor_ = save.blocks;
  // The window-search state is saved only once the body first reaches for
  // it (see touchSearch): most functions never do.
  save.searchSlot = searchDepth_++;
  if (save.searchSlot == searchSaves_.size()) searchSaves_.emplace_back();
  searchSaves_[save.searchSlot].saved = false;
  save.returnSlot = returnSlot_;
  result.setInt32(initialReturn);
  returnSlot_ = &result;
}

[[gnu::always_inline]] inline void Engine::leaveBody(const BodySave& save) {
  returnSlot_ = save.returnSlot;
  while (blocks_.size() > save.blocks) blocks_.pop_back();
  blockFloor_ = save.blockFloor;
  currentLine_ = save.line;
  --searchDepth_;
  if (SearchSave& slot = searchSaves_[save.searchSlot]; slot.saved) {
    search = std::move(slot.state);
    slot.saved = false;
  }
}

int Engine::runBody(int firstLine, bool newScope, bool restoreError, Variant* result,
                    int32_t initialReturn) {
  const int32_t savedError = errorCode_, savedExtended = extendedCode_;
  Variant unread;
  BodySave save;
  enterBody(save, result ? *result : unread, initialReturn);
  if (newScope) variables.pushScope();
  const int status = run(firstLine);
  if (newScope) variables.popScope();
  leaveBody(save);
  if (restoreError) {
    errorCode_ = savedError;
    extendedCode_ = savedExtended;
  }
  return status;
}

int Engine::runCalledBody(const UserFunction& function, Variant& result, int32_t passed) {
  // A call from a running line (never the outermost run, so no start or
  // exit functions), without a nested run(). The parameters are already
  // bound in the local scope just pushed, which goes when the body ends.
  if (depth_ >= kMaxDepth) {
    reportError(ScriptError::RecursionLimit, -1);
    variables.popScope();
    return 1;
  }
  ++depth_;
  BodySave save;
  enterBody(save, result, 0);
  const int32_t callerPassed = numParams_;
  numParams_ = passed;
  const int status = runLines(function.funcLine + 1);
  numParams_ = callerPassed;
  --depth_;
  leaveBody(save);
  variables.popScope();
  return status;
}

int Engine::callFunctionByName(std::string_view name, bool restoreError, bool& found,
                               Variant* result, int32_t initialReturn) {
  const UserFunction* function = userFunctions.findFunction(name);
  found = function != nullptr;
  if (!function) return 0;
  // Called without arguments (a start or exit function, a hotkey's, Call).
  const int32_t callerPassed = std::exchange(numParams_, 0);
  const int status = runBody(function->funcLine + 1, true, restoreError, result, initialReturn);
  numParams_ = callerPassed;
  return status;
}

void Engine::runExitSequence() {
  app.exiting = true;
  // Whatever the script (or its exit function) still holds goes back on
  // every way out of here.
  const ScopeExit releaseOnReturn(&runScriptEndReleases);
  families.scriptEnding();  // a background download ends with the program
  host_->destroyScriptWindows();
  if (quitReceived_) return;

  if (userFunctions.findFunction(options.onExitFunc)) {
    variables.declare("@EXITCODE", Variant(app.exitCode), ScopeMode::Global);
    variables.declare("@EXITMETHOD", Variant(app.exitMethod), ScopeMode::Global);
    state_ = kStateRunning;
    bool found = false;
    callFunctionByName(options.onExitFunc, false, found);
    state_ = kStateStopping;
  }

  if (host_->closeMainWindow()) dispatchUntilQuit();
}

}  // namespace wexlar

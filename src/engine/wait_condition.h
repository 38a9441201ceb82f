#pragma once
// What a waiting built-in hands to the run loop: the condition it waits for,
// its time-out and the pause after it holds. The loop tests it once per idle
// turn, after the turn's 10 ms sleep, and ends the wait when it holds or the
// time runs out.
#include <cstdint>

#include "engine/run_state.h"

namespace wexlar {

class Variant;

struct WaitCondition {
  // The run state while waiting (Sleep, a window wait, a process wait).
  EngineState state = kStateSleeping;
  // True when the wait is over; it may set the wait's result. Unset: only the
  // time-out ends the wait (Sleep).
  bool (*holds)(void* context, Variant& result) = nullptr;
  void* context = nullptr;
  uint32_t timeoutMs = 0;      // 0 waits for ever
  bool timeoutResultZero = true;  // a time-out makes the result Int32 0 (Sleep keeps its own)
  int32_t pauseAfterMs = 0;    // preciseSleep after the condition held
};

}  // namespace wexlar

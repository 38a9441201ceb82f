#pragma once
// The engine's run states: running, stopping, and what a wait is waiting for.

#include <cstdint>

namespace wexlar {

enum EngineState : int32_t {
  kStateRunning = 0,
  kStateStopping = 1,
  kStateSleeping = 2,
  kStateWinWait = 3,
  kStateWinWaitClose = 4,
  kStateWinWaitActive = 5,
  kStateWinWaitNotActive = 6,
  kStateRunWait = 7,
  kStateProcessWait = 8,
  kStateProcessWaitClose = 9,
};

}  // namespace wexlar

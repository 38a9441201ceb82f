#pragma once
// The clocks and pauses the interpreter runs by.
#include <cstdint>

namespace wexlar {

// Milliseconds since the system started, wrapping at 2^32 (the cheap clock
// the run loop reads between lines).
uint32_t tickCount() noexcept;
// The multimedia millisecond clock (waits and timers measure by it); wraps too.
uint32_t millisecondClock() noexcept;
// A plain sleep; 0 gives the rest of the time slice away.
void sleepMs(uint32_t ms) noexcept;
// A plain sleep for 0 and for long delays, a loop of zero-length sleeps on
// the high-resolution counter for short ones (exact to the millisecond); a
// negative time returns at once.
void preciseSleep(int32_t ms) noexcept;
// The millisecond part of the local time now.
uint32_t localTimeMilliseconds() noexcept;

}  // namespace wexlar

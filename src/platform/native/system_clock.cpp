// The clocks and pauses on a POSIX host: one monotonic clock serves as both
// millisecond clocks.
#include "platform/system_clock.h"

#include <chrono>
#include <thread>

namespace wexlar {

namespace {

uint32_t monotonicMs() noexcept {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

}  // namespace

uint32_t tickCount() noexcept { return monotonicMs(); }

uint32_t millisecondClock() noexcept { return monotonicMs(); }

void sleepMs(uint32_t ms) noexcept {
  if (ms == 0) {
    std::this_thread::yield();
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

void preciseSleep(int32_t ms) noexcept {
  if (ms >= 0) sleepMs(static_cast<uint32_t>(ms));
}

uint32_t localTimeMilliseconds() noexcept {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count() % 1000);
}

}  // namespace wexlar

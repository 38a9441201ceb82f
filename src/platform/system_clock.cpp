/*
 * Thin wrappers over the system tick, multimedia and local-time clocks and over Sleep;
 * preciseSleep alone adds logic, spinning on the performance counter for short waits.
 */
#include "platform/system_clock.h"

#include <windows.h>
#include <mmsystem.h>

#include "platform/os_version.h"

namespace wexlar {

uint32_t tickCount() noexcept { return GetTickCount(); }

uint32_t millisecondClock() noexcept { return timeGetTime(); }

void sleepMs(uint32_t ms) noexcept { Sleep(ms); }

void preciseSleep(int32_t ms) noexcept {
  if (ms < 0) return;
  const int32_t threshold = osVersion().is9x ? 55 : 10;
  LARGE_INTEGER frequency, start, now;
  // Below the threshold it spins: 5 ms on a non-9x system (threshold 10) loops Sleep(0) until the
  // counter shows 5 ms elapsed.
  if (ms == 0 || ms >= threshold || !QueryPerformanceFrequency(&frequency) ||
      !QueryPerformanceCounter(&start)) {
    Sleep(static_cast<DWORD>(ms));
    return;
  }
  do {
    Sleep(0);
    QueryPerformanceCounter(&now);
  } while ((now.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart < ms);
}

uint32_t localTimeMilliseconds() noexcept {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return now.wMilliseconds;
}

}  // namespace wexlar

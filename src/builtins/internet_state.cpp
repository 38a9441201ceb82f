/*
 * Stops or awaits the background download by polling the shared progress every 10 ms.
 */
#include "builtins/internet_state.h"

namespace wexlar {

void InternetState::stopDownload() {
  progress->stopRequested = true;
  // Taking the handle out means the thread will not close it again.
  if (HINTERNET handle = progress->readHandle.exchange(nullptr)) InternetCloseHandle(handle);
  const DWORD start = GetTickCount();
  while (progress->active && GetTickCount() - start < kStopWaitMs) Sleep(10);
  thread.reset();
}

void InternetState::waitForDownload() const {
  while (progress->active) Sleep(10);
}

}  // namespace wexlar

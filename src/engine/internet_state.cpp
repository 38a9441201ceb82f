#include "engine/internet_state.h"

namespace wexlar {

void InternetState::stopDownload() {
  stopRequested = true;
  if (HINTERNET handle = readHandle.exchange(nullptr)) InternetCloseHandle(handle);
  waitForDownload();
  if (thread) WaitForSingleObject(thread.get(), INFINITE);  // it has only its return left
  thread.reset();
}

void InternetState::waitForDownload() const {
  while (active) Sleep(10);
}

}  // namespace wexlar

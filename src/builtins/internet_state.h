#pragma once
// The interpreter's internet state: the proxy settings for HTTP and FTP and
// the one download that may run on its own thread.
#include <windows.h>
#include <wininet.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/family_state.h"
#include "platform/kernel_handles.h"
#include "platform/protected_secret.h"

namespace wexlar {

struct ProxySetting {
  int32_t mode = 0;  // 0 the system's configuration, 1 direct, 2 the named proxy
  std::string proxy;  // host or host:port
  std::string user;
  ProtectedSecret password;
};

// What the download thread shares with the script's thread. The thread
// writes `bytesRead` and clears `active` as its very last action; the
// script's thread reads them and asks for the stop. Both sides own it, so a
// thread still waiting in a read when the program ends refers to nothing
// freed.
struct DownloadProgress {
  std::atomic<bool> active{false};         // a download thread is running
  std::atomic<int32_t> bytesRead{-1};      // -1 before the first download and after a failed one
  std::atomic<bool> stopRequested{false};  // the program is ending: downloads stop
  // The handle the download reads from. Whoever takes it out closes it: the
  // thread when it finishes, or the stop request, which so cancels a read
  // that waits on a silent server (where the library allows it).
  std::atomic<HINTERNET> readHandle{nullptr};
};

class InternetState {
 public:
  static constexpr FamilyStateSlot kSlot = FamilyStateSlot::Internet;

  // How long the program's end waits for a download to notice the stop
  // request. A read blocked on a silent server may not end when its handle
  // closes; the process ends without it.
  static constexpr DWORD kStopWaitMs = 2000;

  InternetState() = default;
  ~InternetState() { stopDownload(); }
  InternetState(const InternetState&) = delete;
  InternetState& operator=(const InternetState&) = delete;

  ProxySetting http, ftp;
  const std::shared_ptr<DownloadProgress> progress = std::make_shared<DownloadProgress>();
  UniqueHandle thread;

  bool downloading() const noexcept { return progress->active; }
  // Asks a running download to stop and waits for it, up to kStopWaitMs.
  void stopDownload();
  // The script ends: a background download ends with it.
  void scriptEnding() { stopDownload(); }
  // Waits, without pumping messages, until no download runs.
  void waitForDownload() const;
};

}  // namespace wexlar

#pragma once
// The interpreter's internet state: the proxy settings for HTTP and FTP and
// the one download that may run on its own thread. The thread writes
// `bytesRead` and clears `active` as its very last action; the script's
// thread only reads them, and asks the download to stop at exit.
#include <windows.h>
#include <wininet.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/kernel_handles.h"
#include "platform/protected_secret.h"

namespace wexlar {

struct ProxySetting {
  int32_t mode = 0;  // 0 the system's configuration, 1 direct, 2 the named proxy
  std::string proxy;  // host or host:port
  std::string user;
  ProtectedSecret password;
};

class InternetState {
 public:
  InternetState() = default;
  // No download thread outlives the state it reports to.
  ~InternetState() { stopDownload(); }
  InternetState(const InternetState&) = delete;
  InternetState& operator=(const InternetState&) = delete;

  ProxySetting http, ftp;

  std::atomic<bool> active{false};         // a download thread is running
  std::atomic<int32_t> bytesRead{-1};      // -1 before the first download and after a failed one
  std::atomic<bool> stopRequested{false};  // the program is ending: downloads stop
  // The handle the download reads from. Whoever takes it out closes it: the
  // thread when it finishes, or stopDownload, which so ends a read that
  // waits on a stalled server.
  std::atomic<HINTERNET> readHandle{nullptr};
  UniqueHandle thread;

  // Asks a running download to stop and waits until its thread is done.
  void stopDownload();
  // Waits, without pumping messages, until no download runs.
  void waitForDownload() const;
};

}  // namespace wexlar

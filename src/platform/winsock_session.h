#pragma once
// The socket layer for the life of one owner: started on construction,
// cleaned up on destruction when the start succeeded (each start counts once
// with the system, so owners may overlap).
#include <winsock2.h>

namespace wexlar {

class WinsockSession {
 public:
  explicit WinsockSession(WORD version = MAKEWORD(1, 1)) noexcept {
    WSADATA data;
    started_ = WSAStartup(version, &data) == 0;
  }
  ~WinsockSession() {
    if (started_) WSACleanup();
  }
  WinsockSession(const WinsockSession&) = delete;
  WinsockSession& operator=(const WinsockSession&) = delete;

  explicit operator bool() const noexcept { return started_; }

 private:
  bool started_ = false;
};

}  // namespace wexlar

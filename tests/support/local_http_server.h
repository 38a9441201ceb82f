#pragma once
// A small HTTP server for the download tests, listening on 127.0.0.1 on a
// free port, one thread per connection. It serves the files it was given,
// answers 404 for anything else, and on its stall path sends the headers and
// a first part of a large body, then goes silent until it is stopped (or
// for at most a minute, so a client that never gives up cannot hang a test).
// The file given for its pause path is sent in two halves a second apart.
// It also answers requests made to it as a proxy (an absolute URL as the
// request target) and records every request target it saw.
#include <winsock2.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace wexlar::testing {

class LocalHttpServer {
 public:
  static constexpr std::string_view kStallPath = "/stall";
  static constexpr std::size_t kStallSentBytes = 4096;  // what the stall path sends before going silent
  static constexpr std::string_view kPausePath = "/pause";

  LocalHttpServer();
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // Ends every stall and connection and stops listening (also done on
  // destruction).
  void stop();

  bool listening() const noexcept { return listener_ != INVALID_SOCKET; }
  uint16_t port() const noexcept { return port_; }
  // "http://127.0.0.1:<port><path>"
  std::string url(std::string_view path) const;
  void addFile(std::string path, std::string body);
  std::vector<std::string> requestTargets() const;

 private:
  void acceptLoop();
  void serve(SOCKET client);
  void stall(SOCKET client);
  // Waits up to `time` or until the server stops; false when it stopped.
  bool pause(std::chrono::milliseconds time);

  SOCKET listener_ = INVALID_SOCKET;
  uint16_t port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
  std::map<std::string, std::string, std::less<>> files_;
  std::vector<std::string> targets_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

// A port on 127.0.0.1 where nothing listens (bound once, then released).
uint16_t closedLocalPort();

}  // namespace wexlar::testing

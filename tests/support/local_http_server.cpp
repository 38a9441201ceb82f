/*
 * Runs a loopback HTTP server on a port the system picks. The constructor binds and listens, then
 * an acceptor thread polls the listener and starts one thread per connection, each running serve
 * once and closing. mutex_ guards the file table, recorded targets, connection list and stopping_;
 * stop sets the flag, wakes paused connections through stopped_, and joins the acceptor before the
 * connection threads.
 */
#include "support/local_http_server.h"

#include <ws2tcpip.h>

namespace wexlar::testing {

namespace {

constexpr auto kLongestStall = std::chrono::minutes(1);

bool sendAll(SOCKET socket, std::string_view data) {
  while (!data.empty()) {
    const int sent = send(socket, data.data(), static_cast<int>(data.size()), 0);
    // A send may take only part of the data; a return of 0 or less ends the loop.
    if (sent <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// The request head (up to the blank line), or empty when the client left.
std::string readRequestHead(SOCKET socket) {
  std::string head;
  char buffer[1024];
  // Stops at the blank line or after 64 KiB; body bytes read along with the head are ignored.
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
    const int got = recv(socket, buffer, sizeof buffer, 0);
    if (got <= 0) return {};
    head.append(buffer, static_cast<std::size_t>(got));
  }
  return head;
}

// The path of a request target, also when it is an absolute URL (a request
// made to a proxy).
std::string pathOf(std::string_view target) {
  if (const auto scheme = target.find("://"); scheme != std::string_view::npos) {
    const auto slash = target.find('/', scheme + 3);
    return slash == std::string_view::npos ? "/" : std::string(target.substr(slash));
  }
  return std::string(target);
}

std::string responseHead(std::string_view status, std::size_t length) {
  return "HTTP/1.1 " + std::string(status) + "\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
         std::to_string(length) + "\r\nConnection: close\r\n\r\n";
}

}  // namespace

LocalHttpServer::LocalHttpServer() {
  listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (listener_ == INVALID_SOCKET) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // Port 0 lets bind pick a free port, which getsockname reads back.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int size = sizeof address;
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, SOMAXCONN) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    closesocket(listener_);
    // On failure listening() is false and no acceptor thread starts.
    listener_ = INVALID_SOCKET;
    return;
  }
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { acceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() { stop(); }

void LocalHttpServer::stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stopped_.notify_all();
  if (acceptor_.joinable()) acceptor_.join();
  // Joined without the lock because the acceptor, the only thread that adds to the list, has
  // ended.
  for (std::thread& connection : connections_) connection.join();
  connections_.clear();
  if (listener_ != INVALID_SOCKET) closesocket(listener_);
  listener_ = INVALID_SOCKET;
}

std::string LocalHttpServer::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void LocalHttpServer::addFile(std::string path, std::string body) {
  const std::lock_guard lock(mutex_);
  files_[std::move(path)] = std::move(body);
}

std::vector<std::string> LocalHttpServer::requestTargets() const {
  const std::lock_guard lock(mutex_);
  return targets_;
}

// Polls for connections so the loop sees the stop request within 50 ms.
void LocalHttpServer::acceptLoop() {
  for (;;) {
    {
      const std::lock_guard lock(mutex_);
      if (stopping_) return;
    }
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(listener_, &ready);
    timeval wait{0, 50000};
    if (select(0, &ready, nullptr, nullptr, &wait) <= 0) continue;
    const SOCKET client = accept(listener_, nullptr, nullptr);
    if (client == INVALID_SOCKET) continue;
    const std::lock_guard lock(mutex_);
    connections_.emplace_back([this, client] { serve(client); });
  }
}

void LocalHttpServer::serve(SOCKET client) {
  const std::string head = readRequestHead(client);
  const auto firstSpace = head.find(' ');
  // "GET /a.bin HTTP/1.1" gives "/a.bin"; a head without two spaces, such as the empty head of a
  // client that left, gets no answer.
  const auto secondSpace = head.find(' ', firstSpace + 1);
  if (firstSpace != std::string::npos && secondSpace != std::string::npos) {
    const std::string target = head.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    const std::string path = pathOf(target);
    std::string response;
    std::size_t head = 0;
    {
      const std::lock_guard lock(mutex_);
      targets_.push_back(target);
      if (const auto file = files_.find(path); file != files_.end()) {
        response = responseHead("200 OK", file->second.size());
        head = response.size();
        response += file->second;
      }
    }
    // The stall path answers without any added file; the pause path needs one, otherwise it gets
    // the 404.
    if (path == kStallPath) {
      stall(client);
    } else if (path == kPausePath && !response.empty()) {
      // Only the body is halved: an 80-byte head and 1000-byte body split at 580.
      const std::size_t half = head + (response.size() - head) / 2;
      if (sendAll(client, std::string_view(response).substr(0, half)) && pause(std::chrono::seconds(1)))
        sendAll(client, std::string_view(response).substr(half));
    } else if (response.empty()) {
      constexpr std::string_view kMissing = "no such file";
      sendAll(client, responseHead("404 Not Found", kMissing.size()) + std::string(kMissing));
    } else {
      sendAll(client, response);
    }
  }
  shutdown(client, SD_SEND);
  closesocket(client);
}

void LocalHttpServer::stall(SOCKET client) {
  // The header announces 1000 times what is sent (4,096,000 against 4096), so the client keeps
  // waiting.
  if (!sendAll(client, responseHead("200 OK", kStallSentBytes * 1000) + std::string(kStallSentBytes, 's'))) return;
  pause(kLongestStall);
}

bool LocalHttpServer::pause(std::chrono::milliseconds time) {
  std::unique_lock lock(mutex_);
  // The predicate reports stopping_, so a stop, even one before the call, gives false at once.
  return !stopped_.wait_for(lock, time, [this] { return stopping_; });
}

uint16_t closedLocalPort() {
  const SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int size = sizeof address;
  // Binding port 0 takes a free port; closing releases it with nothing listening there.
  bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
  closesocket(probe);
  return ntohs(address.sin_port);
}

}  // namespace wexlar::testing

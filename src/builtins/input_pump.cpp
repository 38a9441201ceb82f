#include "builtins/input_pump.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace wexlar {

// Shared by the script and the reading thread, which keeps it alive while it
// waits on a read that may outlast the script.
struct InputPump::Shared {
  std::mutex lock;
  std::condition_variable taken;  // the script made room
  std::string data;
  bool ended = false;
  std::size_t holdLimit = 0;
  HANDLE source = nullptr;
};

namespace {

void pumpInput(std::shared_ptr<InputPump::Shared> shared) {
  std::string piece(64 * 1024, '\0');
  for (;;) {
    DWORD got = 0;
    const bool read = ReadFile(shared->source, piece.data(), static_cast<DWORD>(piece.size()), &got, nullptr);
    std::unique_lock<std::mutex> hold(shared->lock);
    if (!read || got == 0) {
      shared->ended = true;
      return;
    }
    shared->data.append(piece, 0, got);
    // A script that does not read does not make the pump hold everything.
    shared->taken.wait(hold, [&] { return shared->data.size() < shared->holdLimit; });
  }
}

}  // namespace

bool InputPump::start(HANDLE source, std::size_t holdLimit) {
  auto shared = std::make_shared<Shared>();
  shared->source = source;
  shared->holdLimit = holdLimit;
  try {
    std::thread(&pumpInput, shared).detach();
  } catch (const std::system_error&) {
    return false;
  }
  shared_ = std::move(shared);
  return true;
}

std::string InputPump::take(bool peek, std::size_t limit, bool& ended) {
  std::string out;
  {
    const std::lock_guard<std::mutex> hold(shared_->lock);
    const std::size_t count = std::min(limit, shared_->data.size());
    out.assign(shared_->data, 0, count);
    if (!peek) shared_->data.erase(0, count);
    ended = shared_->ended && shared_->data.empty() && out.empty();
  }
  shared_->taken.notify_one();
  return out;
}

}  // namespace wexlar

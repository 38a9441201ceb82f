#pragma once
// A reader of a pipe the system cannot look into (under Wine, a Unix pipe
// given as standard input): a thread of its own waits on the reads and keeps
// what comes, so that the script takes it without ever waiting itself.
#include <cstddef>
#include <memory>
#include <string>

#include <windows.h>

namespace wexlar {

class InputPump {
 public:
  // Starts reading `source` (not owned: it must outlive the process's use of
  // it, as a standard handle does); false when no thread could be started.
  bool start(HANDLE source, std::size_t holdLimit);
  bool started() const noexcept { return shared_ != nullptr; }
  // What has come so far, at most `limit` bytes; with `peek` it stays.
  // `ended`: the source is over and nothing is left.
  std::string take(bool peek, std::size_t limit, bool& ended);

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace wexlar

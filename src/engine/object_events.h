#pragma once
// Calls of script functions that objects' events ask for. An event arrives
// inside a system call, where the script must not run: the object built-ins
// queue it here, and the run loop's poll makes the calls, one at a time and
// never nested.
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/variant.h"

namespace wexlar {

struct ObjectEventCall {
  std::string function;          // the user function's name
  std::vector<Variant> arguments;  // the event's arguments, in order
};

class ObjectEventQueue {
 public:
  void push(ObjectEventCall call) {
    calls_.push_back(std::move(call));
    waiting_ = true;
  }
  // Whether a call is queued (read by the run loop before every line).
  bool waiting() const noexcept { return waiting_; }
  bool take(ObjectEventCall& call) {
    if (calls_.empty()) return false;
    call = std::move(calls_.front());
    calls_.pop_front();
    waiting_ = !calls_.empty();
    return true;
  }
  void clear() noexcept {
    calls_.clear();
    waiting_ = false;
  }

 private:
  std::deque<ObjectEventCall> calls_;
  bool waiting_ = false;
};

}  // namespace wexlar

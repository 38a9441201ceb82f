#pragma once
// ScopeExit: runs its action when the scope it guards is left, however it is
// left. For a one-off clean-up that has no resource of its own to own.
#include <utility>

namespace wexlar {

template <class Action>
class [[nodiscard]] ScopeExit {
 public:
  explicit ScopeExit(Action action) : action_(std::move(action)) {}
  ~ScopeExit() { action_(); }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  Action action_;
};

}  // namespace wexlar

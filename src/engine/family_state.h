#pragma once
// State a family of built-ins keeps from call to call for the whole run (the
// script's open files, the download running on its own): the family makes it
// at its first use and alone knows its type; the engine owns it, tells it
// when the script ends and destroys it with itself.
#include <array>
#include <cstddef>
#include <memory>

namespace wexlar {

class Engine;

// One slot for each family that keeps state; a state type names its slot
// as `static constexpr FamilyStateSlot kSlot`.
enum class FamilyStateSlot : std::size_t { Files, Internet, Count };

class FamilyStates {
 public:
  // T's state, made on first use.
  template <class T>
  T& get() {
    Entry& entry = entries_[index<T>()];
    if (!entry.state) {
      if constexpr (requires(T& state) { state.scriptEnding(); })
        entry.scriptEnding = [](void* state) { static_cast<T*>(state)->scriptEnding(); };
      if constexpr (requires(T& state) { state.flushWrites(); })
        entry.flushWrites = [](void* state) { static_cast<T*>(state)->flushWrites(); };
      entry.state = std::make_shared<T>();
    }
    return *static_cast<T*>(entry.state.get());
  }
  // T's state, or nullptr while its family has not made it.
  template <class T>
  const T* find() const {
    return static_cast<const T*>(entries_[index<T>()].state.get());
  }
  // Data a family gathers before it reaches the system (writes buffered in
  // the script's file handles): the family marks it, and the engine has it
  // flushed before any built-in that may look at the system, or let another
  // program look.
  void markPendingWrites() noexcept { pendingWrites_ = true; }
  bool hasPendingWrites() const noexcept { return pendingWrites_; }
  void flushWrites() {
    pendingWrites_ = false;
    for (Entry& entry : entries_) {
      if (entry.state && entry.flushWrites) entry.flushWrites(entry.state.get());
    }
  }
  // The exit sequence's start: each state that has work of its own running
  // (a download) ends it.
  void scriptEnding() {
    for (Entry& entry : entries_) {
      if (entry.state && entry.scriptEnding) entry.scriptEnding(entry.state.get());
    }
  }

 private:
  template <class T>
  static constexpr std::size_t index() {
    return static_cast<std::size_t>(T::kSlot);
  }
  struct Entry {
    std::shared_ptr<void> state;  // destroys the state as what it was made
    void (*scriptEnding)(void*) = nullptr;
    void (*flushWrites)(void*) = nullptr;
  };
  // Destroyed from the last slot to the first.
  std::array<Entry, static_cast<std::size_t>(FamilyStateSlot::Count)> entries_{};
  bool pendingWrites_ = false;
};

// The engine's family states, for a macro that reads one.
const FamilyStates& familyStatesOf(const Engine& engine);

}  // namespace wexlar

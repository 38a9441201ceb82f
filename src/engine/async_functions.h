#pragma once
// The script functions that run between statements: hotkeys bound to user
// functions and the periodic Adlib function, with the pollers the run loop
// calls before each line and on every turn of a wait.
#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace wexlar {

class Engine;

struct HotkeyEntry {
  int32_t keyCode = 0;  // virtual key * 65536 + modifier bits
  std::string functionName;
};

// 64 slots; a slot's index is its hotkey's id with the system. The table
// unregisters what it still holds when it goes.
class HotkeyTable {
 public:
  static constexpr int kSlots = 64;

  HotkeyTable() = default;
  ~HotkeyTable();
  HotkeyTable(const HotkeyTable&) = delete;
  HotkeyTable& operator=(const HotkeyTable&) = delete;

  // The slot holding `keyCode`, or -1.
  int find(int32_t keyCode) const noexcept;
  // The first empty slot, or -1.
  int freeSlot() const noexcept;
  std::optional<HotkeyEntry>& slot(int id) noexcept { return slots_[static_cast<size_t>(id)]; }
  // Registers `entry` under slot `id` with `window` (nullptr: the thread);
  // false, leaving the slot empty, when the system refuses the combination.
  bool bind(int id, HWND window, HotkeyEntry entry, UINT modifiers, UINT virtualKey);
  void unbind(int id);

 private:
  std::array<std::optional<HotkeyEntry>, kSlots> slots_;
  HWND window_ = nullptr;
};

struct AdlibState {
  bool enabled = false;
  std::string functionName;
  uint32_t intervalMs = 250;
  uint32_t lastCall = 0;  // tick of the last call, or of enabling
};

// Runs the user function of one queued hotkey press; true when it ran one.
bool pollHotkeys(Engine& engine);
// Runs the Adlib function when its period has passed; true when the function
// stopped the script.
bool pollAdlib(Engine& engine);

}  // namespace wexlar

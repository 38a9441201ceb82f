#pragma once
// The script's hotkey table: 64 slots, a slot's index being its hotkey's id
// with the system. The table unregisters what it still holds when it goes.
#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/hotkey_bindings.h"

namespace wexlar {

struct HotkeyEntry {
  int32_t keyCode = 0;  // virtual key * 65536 + modifier bits
  std::string functionName;
};

class HotkeyTable final : public HotkeyBindings {
 public:
  static constexpr int kSlots = 64;

  HotkeyTable() = default;
  ~HotkeyTable() override;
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

  const std::string* boundFunction(int32_t id) const noexcept override;

 private:
  std::array<std::optional<HotkeyEntry>, kSlots> slots_;
  HWND window_ = nullptr;
};

}  // namespace wexlar

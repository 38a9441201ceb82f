#include "win/hotkey_table.h"

#include <utility>

namespace wexlar {

HotkeyTable::~HotkeyTable() {
  for (int id = 0; id < kSlots; ++id) unbind(id);
}

int HotkeyTable::find(int32_t keyCode) const noexcept {
  for (int id = 0; id < kSlots; ++id)
    if (slots_[static_cast<size_t>(id)] && slots_[static_cast<size_t>(id)]->keyCode == keyCode) return id;
  return -1;
}

int HotkeyTable::freeSlot() const noexcept {
  for (int id = 0; id < kSlots; ++id)
    if (!slots_[static_cast<size_t>(id)]) return id;
  return -1;
}

bool HotkeyTable::bind(int id, HWND window, HotkeyEntry entry, UINT modifiers, UINT virtualKey) {
  // Every hotkey of one table belongs to the window of its first binding.
  if (!window_) window_ = window;
  if (!RegisterHotKey(window_, id, modifiers, virtualKey)) return false;
  slot(id) = std::move(entry);
  return true;
}

void HotkeyTable::unbind(int id) {
  if (!slot(id)) return;
  UnregisterHotKey(window_, id);
  slot(id).reset();
}

const std::string* HotkeyTable::boundFunction(int32_t id) const noexcept {
  if (id < 0 || id >= kSlots) return nullptr;
  const std::optional<HotkeyEntry>& entry = slots_[static_cast<size_t>(id)];
  return entry ? &entry->functionName : nullptr;
}

}  // namespace wexlar

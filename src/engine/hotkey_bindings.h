#pragma once
// The script's hotkeys as the run loop sees them: a pressed hotkey's id names
// the user function to run. The table behind it (binding keys with the
// system) belongs to the hotkey built-ins.
#include <cstdint>
#include <string>

namespace wexlar {

class HotkeyBindings {
 public:
  virtual ~HotkeyBindings() = default;

  // The function bound to hotkey `id` now; nullptr when none is (it was
  // unbound since the press).
  virtual const std::string* boundFunction(int32_t id) const noexcept = 0;
};

}  // namespace wexlar

#pragma once
// Reading the key syntax: the inside of one brace group ("ENTER 3",
// "a down", "CAPSLOCK on") and a hotkey definition ("^!a", "#{F5}").
// Character-to-key lookups come from the caller, so the rules are the same
// under every keyboard layout and can be checked without one.
#include <cstdint>
#include <optional>
#include <string_view>

namespace wexlar {

enum class GroupAction : uint8_t { Tap, Down, Up, On, Off };

struct KeyGroup {
  std::string_view name;
  GroupAction action = GroupAction::Tap;
  int32_t count = 1;               // taps, at least 1
  std::string_view argument;       // the text after the name (ASC's digits)
};

// Splits a group at its first space: the name, then (after further blanks)
// "up", "down", "on", "off" or a repeat count (leading digits; none or 0 is 1).
KeyGroup parseKeyGroup(std::string_view group) noexcept;

// What VkKeyScanA gives for a character: the virtual key in the low byte and
// the shift state (1 Shift, 2 Ctrl, 4 Alt) in the high byte; -1 when the
// layout has no key for it.
using CharacterKeyLookup = int16_t (*)(char c);

// Hotkey modifier bits, as RegisterHotKey takes them.
enum HotkeyModifier : uint32_t { kHotkeyAlt = 1, kHotkeyCtrl = 2, kHotkeyShift = 4, kHotkeyWin = 8 };

struct Hotkey {
  uint8_t virtualKey = 0;
  uint32_t modifiers = 0;
  // The table's identity of the combination: key * 65536 + modifiers.
  int32_t keyCode() const noexcept { return static_cast<int32_t>(virtualKey) * 65536 + static_cast<int32_t>(modifiers); }
};

// Modifier characters (! Alt, # Win, + Shift, ^ Ctrl) then one key: a brace
// name of an ordinary key or a character. Empty when the text names no key,
// a special name, or a letter without Ctrl, Alt or Win.
std::optional<Hotkey> parseHotkey(std::string_view text, CharacterKeyLookup lookup) noexcept;

// The hot key a shell shortcut stores for a hotkey text, as IShellLink's
// SetHotkey takes it: the virtual key in the low byte, the HOTKEYF_ bits in
// the high byte. A shortcut always holds Ctrl and Alt, and Shift when the
// text asks for it; Win cannot be stored. Empty when the text is no hotkey.
std::optional<uint16_t> parseShortcutHotkey(std::string_view text, CharacterKeyLookup lookup) noexcept;

}  // namespace wexlar

#pragma once
// The key vocabulary shared by the key sender and the hotkey parser: the
// brace names with their virtual keys or special actions, the keys that
// carry the extended-key flag, and how a Windows-1252 character that the
// keyboard layout cannot type is typed instead (dead-key composition or an
// Alt+numeric-keypad code).
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace wexlar {

// What a special brace name does instead of tapping one virtual key.
enum class KeyAction : uint8_t {
  CtrlDown = 0, CtrlUp, AltDown, AltUp, ShiftDown, ShiftUp,
  LWinDown, LWinUp, RWinDown, RWinUp, Asc, NumpadEnter, Alt,
};

struct KeyName {
  std::string_view name;
  bool special;   // value is a KeyAction, else a virtual-key code
  uint8_t value;
};

// The brace names in lookup order (aliases adjacent, the first equal wins).
std::span<const KeyName> keyNameTable() noexcept;
// The entry whose name equals `name` without regard to case, or nullptr.
const KeyName* findKeyName(std::string_view name) noexcept;

// Whether the key is sent with the extended-key flag (navigation block,
// Win and applications keys, keypad divide, right Ctrl and Alt, the
// browser, volume, media and launch keys).
bool isExtendedKey(uint8_t virtualKey) noexcept;

// Whether a window that translates the key's key-down may make a character
// of it (letters, digits, punctuation, the keypad, Space, Backspace, Tab,
// Enter, Escape); false for the keys a control acts on at their key-down
// (navigation, Insert and Delete, function keys, modifiers, locks).
bool keyMayMakeCharacter(uint8_t virtualKey) noexcept;

// For a character from 0x80 to 0xFF: 0 cannot be typed; 32..127 a dead key
// (its index in the dead-key row is the value / 16) followed by a letter (the
// value % 16 in deadKeyLetter); anything else the Alt+numeric-keypad code.
uint8_t unmappedCharacterCode(unsigned char c) noexcept;
// The letter row of compositions: " aAeEiIoOuUyYnN ".
char deadKeyLetter(int index) noexcept;

// The dead keys of the active layout, indexed 0..7; a space means none.
using DeadKeyRow = std::array<char, 8>;
// Built from the layout's name (eight hexadecimal digits) and whether the
// layout has a key for a character: English layouts ("…09") use none, German
// ones ("…07") have no tilde dead key.
DeadKeyRow makeDeadKeyRow(std::string_view layoutName, bool (*layoutHasKey)(char)) noexcept;

}  // namespace wexlar

#include "win/key_syntax.h"

#include "platform/ascii.h"
#include "win/key_names.h"

namespace wexlar {

KeyGroup parseKeyGroup(std::string_view group) noexcept {
  KeyGroup result;
  const size_t space = group.find(' ');
  if (space == std::string_view::npos) {
    result.name = group;
    return result;
  }
  result.name = group.substr(0, space);
  std::string_view rest = group.substr(space);
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  result.argument = rest;
  if (equalsNoCase(rest, "down")) {
    result.action = GroupAction::Down;
  } else if (equalsNoCase(rest, "up")) {
    result.action = GroupAction::Up;
  } else if (equalsNoCase(rest, "on")) {
    result.action = GroupAction::On;
  } else if (equalsNoCase(rest, "off")) {
    result.action = GroupAction::Off;
  } else {
    int32_t count = 0;
    for (char c : rest) {
      if (c < '0' || c > '9') break;
      count = count > 99999999 ? count : count * 10 + (c - '0');
    }
    result.count = count > 0 ? count : 1;
  }
  return result;
}

std::optional<Hotkey> parseHotkey(std::string_view text, CharacterKeyLookup lookup) noexcept {
  Hotkey hotkey;
  size_t pos = 0;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c == '!') hotkey.modifiers |= kHotkeyAlt;
    else if (c == '#') hotkey.modifiers |= kHotkeyWin;
    else if (c == '+') hotkey.modifiers |= kHotkeyShift;
    else if (c == '^') hotkey.modifiers |= kHotkeyCtrl;
    else break;
  }
  if (pos == text.size()) return std::nullopt;

  if (text[pos] == '{') {
    const size_t close = text.find('}', pos + 1);
    if (close == std::string_view::npos) return std::nullopt;
    const KeyName* entry = findKeyName(text.substr(pos + 1, close - pos - 1));
    if (!entry || entry->special) return std::nullopt;
    hotkey.virtualKey = entry->value;
  } else {
    const int16_t key = lookup(text[pos]);
    if (key == -1) return std::nullopt;
    hotkey.virtualKey = static_cast<uint8_t>(key & 0xFF);
    const int shiftState = (key >> 8) & 0xFF;
    if (shiftState & 1) hotkey.modifiers |= kHotkeyShift;
    if (shiftState & 2) hotkey.modifiers |= kHotkeyCtrl;
    if (shiftState & 4) hotkey.modifiers |= kHotkeyAlt;
  }

  const bool letter = hotkey.virtualKey >= 'A' && hotkey.virtualKey <= 'Z';
  if (letter && !(hotkey.modifiers & (kHotkeyCtrl | kHotkeyAlt | kHotkeyWin))) return std::nullopt;
  return hotkey;
}

std::optional<uint16_t> parseShortcutHotkey(std::string_view text, CharacterKeyLookup lookup) noexcept {
  const std::optional<Hotkey> hotkey = parseHotkey(text, lookup);
  if (!hotkey) return std::nullopt;
  // The shell's HOTKEYF_SHIFT, HOTKEYF_CONTROL and HOTKEYF_ALT.
  constexpr uint16_t kShift = 0x01, kControl = 0x02, kAlt = 0x04;
  const uint16_t modifiers = kControl | kAlt | ((hotkey->modifiers & kHotkeyShift) ? kShift : 0);
  return static_cast<uint16_t>(modifiers << 8 | hotkey->virtualKey);
}

}  // namespace wexlar

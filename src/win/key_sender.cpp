#include "win/key_sender.h"

#include <cstdio>

#include "win/key_syntax.h"

namespace wexlar {

namespace {

constexpr uint8_t kShift = 16, kCtrl = 17, kAlt = 18, kLWin = 91, kRWin = 92, kCapsLock = 20;
constexpr uint32_t kKeyDown = 0x100, kKeyUpMessage = 0x101, kSysKeyDown = 0x104, kSysKeyUp = 0x105;
constexpr uint32_t kInjectExtended = 1, kInjectUp = 2;
constexpr uint32_t kExtendedBit = 1u << 24, kContextBit = 1u << 29, kReleaseBits = 3u << 30;

// The modifier keys with their pending and held bits, in the order the
// key state is cleared of keys the script does not hold.
struct ModifierKey {
  uint8_t virtualKey;
  uint32_t pending;
  uint32_t held;
};
constexpr ModifierKey kCtrlKey{kCtrl, kCtrlPending, kCtrlHeld};
constexpr ModifierKey kAltKey{kAlt, kAltPending, kAltHeld};
constexpr ModifierKey kShiftKey{kShift, kShiftPending, kShiftHeld};
constexpr ModifierKey kWinKey{kLWin, kWinPending, kLWinHeld};

uint32_t keyLParam(uint8_t scan) { return 1u | (static_cast<uint32_t>(scan) << 16); }

bool isLockKey(uint8_t vk) { return vk == kCapsLock || vk == 144 || vk == 145; }

}  // namespace

void KeySender::send(std::string_view text, bool raw) {
  const bool restoreCaps = settings_.capsLockMode;
  const bool capsWasOn = restoreCaps && setToggleKey(kCapsLock, false);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!raw) {
      if (c == '!') { state_.modifiers |= kAltPending; continue; }
      if (c == '+') { state_.modifiers |= kShiftPending; continue; }
      if (c == '^') { state_.modifiers |= kCtrlPending; continue; }
      if (c == '#') { state_.modifiers |= kWinPending; continue; }
      if (c == '{') {
        const size_t close = text.find('}', i + 1);
        if (close != std::string_view::npos) {
          sendKeyName(text.substr(i + 1, close - i - 1));
          endKey();
          i = close;
          continue;
        }
      }
    }
    sendChar(c, 1);
    endKey();
  }
  if (restoreCaps) setToggleKey(kCapsLock, capsWasOn);
  if (out_.hasTarget()) out_.settle();
}

void KeySender::sendChar(char c, int32_t count) {
  const int16_t key = out_.characterKey(c);
  if (key == -1) {
    const auto code = static_cast<unsigned char>(c);
    if (code >= 0x80) {
      sendUnmapped(code);
    } else {
      // A plain character the layout has no key for (some X keyboard maps
      // lack the parentheses): typed as itself, once per count.
      for (int32_t n = 0; n < count; ++n) {
        out_.typeCharacter(c);
        out_.pause(settings_.keyDelay);
      }
    }
    return;
  }
  prepareModifiers((key >> 8) & 0xFF);
  pressModifiers();
  for (int32_t n = 0; n < count; ++n) tapKey(static_cast<uint8_t>(key & 0xFF), false);
  releaseModifiers();
}

void KeySender::sendVirtualKey(uint8_t virtualKey, int32_t count, bool extended) {
  prepareModifiers(0);
  pressModifiers();
  for (int32_t n = 0; n < count; ++n) tapKey(virtualKey, extended);
  releaseModifiers();
}

void KeySender::sendUnmapped(unsigned char c) {
  const uint8_t code = unmappedCharacterCode(c);
  if (code == 0) return;
  if (code >= 32 && code <= 127) {
    const char dead = state_.deadKeys[code / 16];
    if (dead != ' ') {
      sendChar(dead, 1);
      endKey();
    }
    sendChar(deadKeyLetter(code % 16), 1);
  } else {
    char group[16];
    std::snprintf(group, sizeof group, "ASC %d", code);
    sendKeyName(group);
  }
  endKey();
}

void KeySender::sendKeyName(std::string_view text) {
  const KeyGroup group = parseKeyGroup(text);
  const KeyName* entry = findKeyName(group.name);
  if (!entry) {
    // Not a key name: its first character, typed or pressed as a bare key.
    if (group.name.empty()) return;
    const char c = group.name.front();
    if (group.action == GroupAction::Down || group.action == GroupAction::Up) {
      const int16_t key = out_.characterKey(c);
      if (key == -1) return;
      keyEvent(static_cast<uint8_t>(key & 0xFF), false, group.action == GroupAction::Up);
    } else {
      sendChar(c, group.count);
    }
    return;
  }
  if (entry->special) {
    specialAction(static_cast<KeyAction>(entry->value), group);
    return;
  }
  switch (group.action) {
    case GroupAction::Down: keyDown(entry->value, false); break;
    case GroupAction::Up: keyUp(entry->value, false); break;
    case GroupAction::On: setToggleKey(entry->value, true); break;
    case GroupAction::Off: setToggleKey(entry->value, false); break;
    case GroupAction::Tap: sendVirtualKey(entry->value, group.count, false); break;
  }
}

void KeySender::specialAction(KeyAction action, const KeyGroup& group) {
  // The held-key actions: press when not held yet, release when held.
  const auto hold = [this](uint32_t held, uint8_t vk, uint32_t alsoSet) {
    if (has(held)) return;
    state_.modifiers |= held | alsoSet;
    keyDown(vk, false);
  };
  const auto release = [this](uint32_t held, uint8_t vk, uint32_t alsoSet) {
    if (!has(held)) return;
    state_.modifiers = (state_.modifiers & ~held) | alsoSet;
    keyUp(vk, false);
  };
  switch (action) {
    case KeyAction::CtrlDown: hold(kCtrlHeld, kCtrl, 0); break;
    case KeyAction::CtrlUp: release(kCtrlHeld, kCtrl, 0); break;
    case KeyAction::AltDown: hold(kAltHeld, kAlt, kAltPending); break;
    case KeyAction::AltUp: release(kAltHeld, kAlt, kAltPending); break;
    case KeyAction::ShiftDown: hold(kShiftHeld, kShift, 0); break;
    case KeyAction::ShiftUp: release(kShiftHeld, kShift, 0); break;
    case KeyAction::LWinDown: hold(kLWinHeld, kLWin, 0); break;
    case KeyAction::LWinUp: release(kLWinHeld, kLWin, 0); break;
    case KeyAction::RWinDown: hold(kRWinHeld, kRWin, 0); break;
    case KeyAction::RWinUp: release(kRWinHeld, kRWin, 0); break;
    case KeyAction::Asc: {
      // Alt held while the digits go in on the numeric keypad; Alt always
      // goes to the system input stream, which composes the character.
      const bool altHeld = has(kAltHeld);
      if (!altHeld) {
        out_.inject(kAlt, out_.scanCode(kAlt), 0);
        out_.pause(settings_.keyDownDelay);
      }
      for (char d : group.argument)
        if (d >= '0' && d <= '9') tapKey(static_cast<uint8_t>(d + 48), false);
      if (!altHeld) {
        out_.inject(kAlt, out_.scanCode(kAlt), kInjectUp);
        out_.pause(settings_.keyDelay);
      }
      break;
    }
    case KeyAction::NumpadEnter:
      if (group.action == GroupAction::Down) keyDown(13, true);
      else if (group.action == GroupAction::Up) keyUp(13, true);
      else tapKey(13, true);
      break;
    case KeyAction::Alt:
      if (has(kAltHeld)) break;
      state_.modifiers |= kAltPending;
      if (group.action == GroupAction::Down) keyDown(kAlt, false);
      else if (group.action == GroupAction::Up) keyUp(kAlt, false);
      else tapKey(kAlt, false);
      break;
  }
}

void KeySender::tapKey(uint8_t virtualKey, bool extended) {
  keyDown(virtualKey, extended);
  out_.pause(settings_.keyDownDelay);
  keyUp(virtualKey, extended);
  out_.pause(settings_.keyDelay);
}

void KeySender::keyEvent(uint8_t vk, bool extended, bool up) {
  const uint8_t scan = out_.scanCode(vk);
  extended = extended || isExtendedKey(vk);
  if (out_.hasTarget() && !isLockKey(vk)) {
    uint32_t lParam = keyLParam(scan) | (extended ? kExtendedBit : 0) | (up ? kReleaseBits : 0);
    uint32_t message = up ? kKeyUpMessage : kKeyDown;
    if (has(kAltPending) && !has(kCtrlPending)) {
      message = up ? kSysKeyUp : kSysKeyDown;
      lParam |= kContextBit;
    }
    out_.post(message, vk, lParam);
    return;
  }
  out_.inject(vk, scan, (extended ? kInjectExtended : 0) | (up ? kInjectUp : 0));
}

bool KeySender::setToggleKey(uint8_t virtualKey, bool on) {
  const bool was = out_.isToggled(virtualKey);
  if (was == on) return was;
  const uint8_t scan = out_.scanCode(virtualKey);
  out_.inject(virtualKey, scan, 0);
  out_.pause(settings_.keyDownDelay);
  out_.inject(virtualKey, scan, kInjectUp);
  out_.pause(settings_.keyDelay);
  return was;
}

void KeySender::prepareModifiers(int shiftState) {
  if (shiftState & 1) state_.modifiers |= kShiftPending;
  if (shiftState & 2) state_.modifiers |= kCtrlPending;
  if (shiftState & 4) state_.modifiers |= kAltPending;
  // A modifier the script holds is not pressed again.
  for (const ModifierKey& key : {kCtrlKey, kAltKey, kShiftKey, kWinKey})
    if (has(key.held)) state_.modifiers &= ~key.pending;

  if (out_.hasTarget()) {
    // The shared key state shows exactly the modifiers the script holds
    // ({SHIFTDOWN} and the like posted only their key-down).
    std::array<uint8_t, 256> keys{};
    out_.readKeyState(keys);
    bool changed = false;
    for (const ModifierKey& key : {kCtrlKey, kAltKey, kShiftKey, kWinKey}) {
      const uint8_t wanted = has(key.held) ? 0x80 : 0;
      if ((keys[key.virtualKey] & 0x80) == wanted) continue;
      keys[key.virtualKey] = wanted;
      changed = true;
    }
    if (changed) {
      // Keys posted before are translated with the key state of their own
      // time: the target takes them before the state changes.
      out_.settle();
      out_.writeKeyState(keys);
    }
    return;
  }
  // Lift modifiers the user (or a hotkey) still holds, so they do not combine
  // with the synthetic keys.
  for (const ModifierKey& key : {kCtrlKey, kAltKey, kShiftKey, kWinKey}) {
    if (out_.isDown(key.virtualKey) && !has(key.held)) {
      keyUp(key.virtualKey, false);
      out_.pause(settings_.keyDelay);
    }
  }
}

void KeySender::pressModifiers() {
  const uint32_t pending = state_.modifiers & (kAltPending | kShiftPending | kCtrlPending | kWinPending);
  if (pending == 0) return;
  if (!out_.hasTarget()) {
    for (const ModifierKey& key : {kWinKey, kShiftKey, kCtrlKey, kAltKey})
      if (pending & key.pending) out_.inject(key.virtualKey, out_.scanCode(key.virtualKey), 0);
  } else {
    out_.settle();
    std::array<uint8_t, 256> keys{};
    out_.readKeyState(keys);
    for (const ModifierKey& key : {kWinKey, kShiftKey, kCtrlKey, kAltKey})
      if (pending & key.pending) keys[key.virtualKey] |= 0x80;
    out_.writeKeyState(keys);
    for (const ModifierKey& key : {kWinKey, kShiftKey, kCtrlKey})
      if (pending & key.pending) out_.post(kKeyDown, key.virtualKey, keyLParam(out_.scanCode(key.virtualKey)));
    if (pending & kAltPending) {
      const uint32_t lParam = keyLParam(out_.scanCode(kAlt));
      if (pending & kCtrlPending) out_.post(kKeyDown, kAlt, lParam);
      else out_.post(kSysKeyDown, kAlt, lParam | kContextBit);
    }
  }
  out_.pause(settings_.keyDownDelay);
}

void KeySender::releaseModifiers() {
  const uint32_t pending = state_.modifiers & (kAltPending | kShiftPending | kCtrlPending | kWinPending);
  if (pending == 0) return;
  if (!out_.hasTarget()) {
    for (const ModifierKey& key : {kAltKey, kCtrlKey, kShiftKey, kWinKey})
      if (pending & key.pending) out_.inject(key.virtualKey, out_.scanCode(key.virtualKey), kInjectUp);
  } else {
    if (pending & kAltPending) {
      const uint32_t lParam = keyLParam(out_.scanCode(kAlt)) | kReleaseBits;
      if (pending & kCtrlPending) out_.post(kKeyUpMessage, kAlt, lParam);
      else out_.post(kSysKeyUp, kAlt, lParam | kContextBit);
    }
    for (const ModifierKey& key : {kCtrlKey, kShiftKey, kWinKey})
      if (pending & key.pending)
        out_.post(kKeyUpMessage, key.virtualKey, keyLParam(out_.scanCode(key.virtualKey)) | kReleaseBits);
    // The target translates the posted keys with the shared key state: it
    // must have taken them before the modifiers leave that state, or a
    // shifted character arrives unshifted.
    out_.settle();
    std::array<uint8_t, 256> keys{};
    out_.readKeyState(keys);
    for (const ModifierKey& key : {kWinKey, kShiftKey, kCtrlKey, kAltKey})
      if (pending & key.pending) keys[key.virtualKey] &= 0x7F;
    out_.writeKeyState(keys);
  }
  out_.pause(settings_.keyDelay);
}

}  // namespace wexlar

#pragma once
// Turns a text in the key syntax into synthetic key presses and releases:
// modifier characters, brace groups, characters through the keyboard layout
// (with dead-key and Alt+numeric-keypad fallbacks), pacing, modifiers the
// script holds down across sends, and Caps Lock kept off during a send.
// The key events themselves go through a KeyOutput: the system input stream
// for Send, posted messages to one control for ControlSend.
#include <array>
#include <cstdint>
#include <string_view>

#include "win/key_names.h"
#include "win/key_syntax.h"

namespace wexlar {

// Where the sender's key events go and what it reads of the keyboard.
class KeyOutput {
 public:
  virtual ~KeyOutput() = default;
  // True when key messages are posted to one control instead of injected.
  virtual bool hasTarget() const noexcept = 0;
  // VkKeyScanA: virtual key in the low byte, shift state in the high byte, -1 for none.
  virtual int16_t characterKey(char c) = 0;
  virtual uint8_t scanCode(uint8_t virtualKey) = 0;
  // keybd_event (flags: 1 extended, 2 key up).
  virtual void inject(uint8_t virtualKey, uint8_t scanCode, uint32_t flags) = 0;
  // PostMessageA to the target.
  virtual void post(uint32_t message, uint8_t virtualKey, uint32_t lParam) = 0;
  // Types a character that no key of the layout produces, as the character
  // itself rather than as key presses.
  virtual void typeCharacter(char c) = 0;
  virtual bool isDown(uint8_t virtualKey) = 0;
  virtual bool isToggled(uint8_t virtualKey) = 0;
  virtual void readKeyState(std::array<uint8_t, 256>& state) = 0;
  virtual void writeKeyState(const std::array<uint8_t, 256>& state) = 0;
  virtual void pause(int32_t ms) = 0;
  // Returns once the target has taken every key message posted so far and
  // the characters it made of them, so the key state it translates them with
  // may change again and the control shows their effect.
  virtual void settle() = 0;
};

// Modifier bits: pending for the next key (cleared after each key) and held by
// the script (kept from one send to the next).
enum ModifierBit : uint32_t {
  kAltPending = 1, kShiftPending = 2, kCtrlPending = 4, kWinPending = 8,
  kAltHeld = 16, kShiftHeld = 32, kCtrlHeld = 64, kLWinHeld = 128, kRWinHeld = 256,
  kHeldBits = 0x1F0,
};

// What outlives one send: the held modifiers and the layout's dead keys.
struct KeySenderState {
  uint32_t modifiers = 0;
  DeadKeyRow deadKeys{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
};

struct KeySenderSettings {
  int32_t keyDelay = 5;      // after each key release and after releasing modifiers
  int32_t keyDownDelay = 1;  // while a key is held and after pressing modifiers
  bool capsLockMode = true;  // Caps Lock off during the send, restored after
};

class KeySender {
 public:
  KeySender(KeySenderState& state, const KeySenderSettings& settings, KeyOutput& output) noexcept
      : state_(state), settings_(settings), out_(output) {}

  // The key syntax; with `raw` every character is typed as itself.
  void send(std::string_view text, bool raw);

  void sendChar(char c, int32_t count);
  void sendVirtualKey(uint8_t virtualKey, int32_t count, bool extended);
  void sendKeyName(std::string_view group);
  void tapKey(uint8_t virtualKey, bool extended);
  void keyDown(uint8_t virtualKey, bool extended) { keyEvent(virtualKey, extended, false); }
  void keyUp(uint8_t virtualKey, bool extended) { keyEvent(virtualKey, extended, true); }
  // Brings Caps Lock, Num Lock or Scroll Lock to `on`; gives the previous state.
  bool setToggleKey(uint8_t virtualKey, bool on);

 private:
  void keyEvent(uint8_t virtualKey, bool extended, bool up);
  void sendUnmapped(unsigned char c);
  void specialAction(KeyAction action, const KeyGroup& group);
  void prepareModifiers(int shiftState);
  void pressModifiers();
  void releaseModifiers();
  void endKey() noexcept { state_.modifiers &= kHeldBits; }
  bool has(uint32_t bits) const noexcept { return (state_.modifiers & bits) != 0; }

  KeySenderState& state_;
  const KeySenderSettings& settings_;
  KeyOutput& out_;
};

}  // namespace wexlar

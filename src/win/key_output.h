#pragma once
// The key sender's two outlets on Windows: the system input stream (Send) and
// messages posted to one control (ControlSend), with the input-queue
// attachment a send runs under.
#include <windows.h>

#include "win/key_sender.h"

namespace wexlar {

class Win32KeyOutput final : public KeyOutput {
 public:
  // `target` nullptr: inject into the system input stream.
  explicit Win32KeyOutput(HWND target) noexcept;

  bool hasTarget() const noexcept override { return target_ != nullptr; }
  int16_t characterKey(char c) override;
  uint8_t scanCode(uint8_t virtualKey) override;
  void inject(uint8_t virtualKey, uint8_t scanCode, uint32_t flags) override;
  void post(uint32_t message, uint8_t virtualKey, uint32_t lParam) override;
  void typeCharacter(char c) override;
  bool isDown(uint8_t virtualKey) override;
  bool isToggled(uint8_t virtualKey) override;
  void readKeyState(std::array<uint8_t, 256>& state) override;
  void writeKeyState(const std::array<uint8_t, 256>& state) override;
  void pause(int32_t ms) override;
  void settle() override;

 private:
  // Waits until the target has repainted after everything posted so far,
  // where it can be told.
  void waitForRepaint();

  HWND target_;
  bool targetIsOwnThread_;
  bool repaintWorks_ = true;
  // Since the target last took everything: messages posted, and of those the
  // key-downs whose translation queues a character behind them.
  int posted_ = 0;
  int characterKeys_ = 0;
};

// For the length of a send: the interpreter's input queue joined to the
// foreground window's thread, and with a target also both joined to the
// target's thread, so the key state set here is the one the target reads.
// Without a target it attaches only when `attachForeground` is set.
class SendAttachment {
 public:
  SendAttachment(HWND target, bool attachForeground) noexcept;
  ~SendAttachment();
  SendAttachment(const SendAttachment&) = delete;
  SendAttachment& operator=(const SendAttachment&) = delete;

 private:
  bool active_ = false;
  DWORD self_ = 0, foreground_ = 0, target_ = 0;
};

// The process's sender state: held modifiers survive between sends; the dead
// keys are those of the layout active at the first send.
KeySenderState& processKeySenderState();

}  // namespace wexlar

// The key sender's event sequences, recorded through a stand-in keyboard with
// an English (US) layout: injected events for Send, posted messages and key
// state for ControlSend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/script_harness.h"
#include "win/key_sender.h"

namespace wexlar {
namespace {

// Stands in for the keyboard and records each call as text in events. An injected key is "v"
// (down) or "^" (up, flag bit 2) with its virtual key, plus "x" when flag bit 1 marks it extended,
// as in "^46x".
class RecordingOutput final : public KeyOutput {
 public:
  explicit RecordingOutput(bool target) : target_(target) {}

  bool hasTarget() const noexcept override { return target_; }
  // The low byte is the virtual key, and 0x100 marks a key that needs Shift; -1 means the layout
  // has no key. For example, 'a' gives 65, 'A' gives 0x141 (Shift plus 65) and '!' gives Shift
  // plus 49.
  int16_t characterKey(char c) override {
    if (c >= 'a' && c <= 'z') return static_cast<int16_t>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return static_cast<int16_t>(0x100 | c);
    if (c >= '0' && c <= '9') return c;
    switch (c) {
      case '!': return 0x100 | '1';
      case '^': return 0x100 | '6';
      case '+': return 0x100 | 0xBB;
      case '#': return 0x100 | '3';
      case '{': return 0x100 | 0xDB;
      case '}': return 0x100 | 0xDD;
      case ' ': return 32;
      default: return -1;
    }
  }
  // Each scan code is its key plus one, so a record shows which scan code went with which key,
  // e.g. 66 for 65.
  uint8_t scanCode(uint8_t virtualKey) override { return static_cast<uint8_t>(virtualKey + 1); }
  // Each key-down of 20 (Caps Lock) flips capsOn, so two taps leave it as it was.
  void inject(uint8_t vk, uint8_t scan, uint32_t flags) override {
    EXPECT_EQ(scan, vk + 1);
    events.push_back(std::string(flags & 2 ? "^" : "v") + std::to_string(vk) + (flags & 1 ? "x" : ""));
    if (!(flags & 2)) {
      if (vk == 20) capsOn = !capsOn;
      down[vk] = true;
    } else {
      down[vk] = false;
    }
  }
  // Messages 0x100, 0x101 and 0x104 record as KD, KU and SD, and any other message as SU. After
  // the key come lParam's top byte and its scan byte: "KU46:193/47" is an extended key-up. The low
  // word, the repeat count, must be 1.
  void post(uint32_t message, uint8_t vk, uint32_t lParam) override {
    const char* name = message == 0x100 ? "KD" : message == 0x101 ? "KU" : message == 0x104 ? "SD" : "SU";
    events.push_back(std::string(name) + std::to_string(vk) + ":" + std::to_string(lParam >> 24) + "/" +
                     std::to_string((lParam >> 16) & 0xFF));
    EXPECT_EQ(lParam & 0xFFFF, 1u);
    ++posted;
  }
  // A character only counts toward settle when there is a target.
  void typeCharacter(char c) override {
    events.push_back(std::string("char ") + c);
    if (target_) ++posted;
  }
  bool isDown(uint8_t vk) override { return down[vk]; }
  bool isToggled(uint8_t vk) override { return vk == 20 && capsOn; }
  void readKeyState(std::array<uint8_t, 256>& state) override { state = keys; }
  // Only changes to keys 16, 17, 18 and 91 are logged, e.g. "state 16=128", and an unchanged state
  // logs nothing.
  void writeKeyState(const std::array<uint8_t, 256>& state) override {
    std::string change = "state";
    for (int vk : {16, 17, 18, 91})
      if (state[vk] != keys[vk]) {
        change += ' ';
        change += std::to_string(vk);
        change += '=';
        change += std::to_string(state[vk]);
      }
    if (change != "state") events.push_back(change);
    keys = state;
  }
  void pause(int32_t ms) override { pauses += ms; }
  // Settling with nothing posted since the last settle leaves no record.
  void settle() override {
    if (posted == 0) return;
    events.push_back("settle");
    posted = 0;
  }

  std::vector<std::string> events;
  std::array<bool, 256> down{};
  std::array<uint8_t, 256> keys{};
  bool capsOn = false;
  int pauses = 0;
  int posted = 0;  // since the last settle

 private:
  bool target_;
};

using Events = std::vector<std::string>;

struct SendCase {
  const char* name;
  const char* text;
  bool raw;
  Events events;
};

class SendSequence : public ::testing::TestWithParam<SendCase> {};

TEST_P(SendSequence, InjectsTheKeys) {
  const SendCase& c = GetParam();
  KeySenderState state;
  // The third field false gives the KeySender pause counts of 5 and 1 in PausesFollowTheDelays;
  // the capsLockMode field is turned off in a later test.
  const KeySenderSettings settings{5, 1, true};
  RecordingOutput out(false);
  // The KeySender is built for one send, and what must outlast it lives in state. After every case
  // no modifier may still be counted as held.
  KeySender(state, settings, out).send(c.text, c.raw);
  EXPECT_EQ(out.events, c.events);
  EXPECT_EQ(state.modifiers, 0u);
}

// Worked cases: a count of 0 or a non-number taps once, and an unknown name types its first
// character. Raw text types every character, braces included. {ASC 65} holds Alt over keypad 6
// (102) and keypad 5 (101). A byte with no key either goes as an Alt code or sends nothing. '('
// has no key in this layout, so it goes through typeCharacter.
INSTANTIATE_TEST_SUITE_P(
    KeySender, SendSequence,
    ::testing::Values(
        SendCase{"CtrlA", "^a", false, {"v17", "v65", "^65", "^17"}},
        SendCase{"AltF4", "!{F4}", false, {"v18", "v115", "^115", "^18"}},
        SendCase{"ShiftedCharacter", "A{!}", false, {"v16", "v65", "^65", "^16", "v16", "v49", "^49", "^16"}},
        SendCase{"WinAndAllModifiers", "#+^!x", false,
                 {"v91", "v16", "v17", "v18", "v88", "^88", "^18", "^17", "^16", "^91"}},
        SendCase{"EnterThreeTimes", "{ENTER 3}", false, {"v13", "^13", "v13", "^13", "v13", "^13"}},
        SendCase{"CountZero", "{ENTER 0}", false, {"v13", "^13"}},
        SendCase{"CountNotANumber", "{ENTER x}", false, {"v13", "^13"}},
        SendCase{"ModifiedCount", "+{TAB 2}", false, {"v16", "v9", "^9", "v9", "^9", "^16"}},
        SendCase{"KeyDownWithoutShift", "{a down}{A down}", false, {"v65", "v65"}},
        SendCase{"KeyUp", "{a up}", false, {"^65"}},
        SendCase{"BracedExclamation", "{!}", false, {"v16", "v49", "^49", "^16"}},
        SendCase{"OpeningBrace", "{{}", false, {"v16", "v219", "^219", "^16"}},
        SendCase{"ClosingBraceAlone", "}", false, {"v16", "v221", "^221", "^16"}},
        SendCase{"UnclosedBraceTypedLiterally", "{a", false, {"v16", "v219", "^219", "^16", "v65", "^65"}},
        SendCase{"UnknownNameTypesFirstCharacter", "{xyz 2}", false, {"v88", "^88", "v88", "^88"}},
        SendCase{"RawTypesEverything", "^{enter}", true,
                 {"v16", "v54", "^54", "^16", "v16", "v219", "^219", "^16", "v69", "^69", "v78", "^78",
                  "v84", "^84", "v69", "^69", "v82", "^82", "v16", "v221", "^221", "^16"}},
        SendCase{"ExtendedKeys", "{DEL}{UP}{NUMPADENTER}", false, {"v46x", "^46x", "v38x", "^38x", "v13x", "^13x"}},
        SendCase{"AscHoldsAltOverKeypadDigits", "{ASC 65}", false, {"v18", "v102", "^102", "v101", "^101", "^18"}},
        SendCase{"ComposedWithoutDeadKeysIsBareLetter", "\xC0", false, {"v16", "v65", "^65", "^16"}},
        SendCase{"PoundAsAltCode", "\xA3", false, {"v18", "v97", "^97", "v101", "^101", "v102", "^102", "^18"}},
        SendCase{"EuroCannotBeTyped", "\x80", false, {}},
        SendCase{"PlainCharacterWithoutAKeyIsTypedAsItself", "({( 2}", false, {"char (", "char (", "char ("}},
        SendCase{"AltKeyName", "{ALT}{ALT down}{ALT up}", false, {"v18", "^18", "v18", "^18"}},
        SendCase{"ShiftUpWithoutDownSendsNothing", "{SHIFTUP}{CTRLUP}{ALTUP}{LWINUP}{RWINUP}", false, {}},
        SendCase{"HeldShiftIsNotPressedAgain", "{SHIFTDOWN}aA{SHIFTUP}", false,
                 {"v16", "v65", "^65", "v65", "^65", "^16"}},
        SendCase{"HeldKeysInOrder", "{CTRLDOWN}{ALTDOWN}{LWINDOWN}{RWINDOWN}{RWINUP}{LWINUP}{ALTUP}{CTRLUP}", false,
                 {"v17", "v18", "v91x", "v92x", "^92x", "^91x", "^18", "^17"}}),
    caseName);

// Two KeySenders share one state. Shift pressed by the first is counted as held, so the second
// types 'a' without pressing it again and releases it at {SHIFTUP}.
TEST(KeySender, HeldModifierSurvivesBetweenSends) {
  KeySenderState state;
  const KeySenderSettings settings{5, 1, true};
  RecordingOutput out(false);
  KeySender(state, settings, out).send("{SHIFTDOWN}", false);
  EXPECT_EQ(state.modifiers, static_cast<uint32_t>(kShiftHeld));
  KeySender(state, settings, out).send("a{SHIFTUP}", false);
  EXPECT_EQ(out.events, (Events{"v16", "v65", "^65", "^16"}));
  EXPECT_EQ(state.modifiers, 0u);
}

// Ctrl and left Win already down before the send are released before the first key; 91 is
// extended.
TEST(KeySender, ModifiersStillDownAreLiftedFirst) {
  KeySenderState state;
  const KeySenderSettings settings{5, 1, true};
  RecordingOutput out(false);
  out.down[17] = true;
  out.down[91] = true;
  KeySender(state, settings, out).send("a", false);
  EXPECT_EQ(out.events, (Events{"^17", "^91x", "v65", "^65"}));
}

// With the mode on, Caps Lock that is on is tapped off before the keys and on again after. With it
// off, the state is left alone: {CAPSLOCK on} while on and the second {CAPSLOCK off} send nothing,
// and only the first {CAPSLOCK off} taps.
TEST(KeySender, CapsLockIsOffDuringTheSendAndRestored) {
  KeySenderState state;
  KeySenderSettings settings{5, 1, true};
  RecordingOutput out(false);
  out.capsOn = true;
  KeySender(state, settings, out).send("a", false);
  EXPECT_EQ(out.events, (Events{"v20", "^20", "v65", "^65", "v20", "^20"}));
  EXPECT_TRUE(out.capsOn);

  out.events.clear();
  settings.capsLockMode = false;
  KeySender(state, settings, out).send("a{CAPSLOCK on}{CAPSLOCK off}{CAPSLOCK off}", false);
  EXPECT_EQ(out.events, (Events{"v65", "^65", "v20", "^20"}));
  EXPECT_FALSE(out.capsOn);
}

// "a{ENTER 2}" is three taps of 5 + 1 each, 18 in all.
TEST(KeySender, PausesFollowTheDelays) {
  KeySenderState state;
  RecordingOutput out(false);
  const KeySenderSettings settings{5, 1, false};
  KeySender(state, settings, out).send("a{ENTER 2}", false);
  EXPECT_EQ(out.pauses, 3 * (5 + 1));
  out.pauses = 0;
  KeySender(state, settings, out).send("A", false);
  // The key's own pauses, and one after pressing and one after releasing Shift.
  EXPECT_EQ(out.pauses, (5 + 1) + 1 + 5);
}

// Only the second send is checked. The target's key state gains Shift (128) before the posts and
// loses it after the settle, so the target translates "1" as shifted.
TEST(KeySender, PostsToTheTargetWithTheShiftStateSetUntilItSettles) {
  KeySenderState state;
  const KeySenderSettings settings{5, 1, false};
  RecordingOutput out(true);
  out.keys[17] = 0x80;  // a Ctrl the script does not hold is cleared first
  KeySender(state, settings, out).send("!a", false);
  out.events.clear();
  KeySender(state, settings, out).send("+1", false);
  EXPECT_EQ(out.events, (Events{"state 16=128", "KD16:0/17", "KD49:0/50", "KU49:192/50", "KU16:192/17",
                                "settle", "state 16=0"}));
}

// The unshifted 'a' is settled before Shift enters the key state, so it cannot be read as shifted.
TEST(KeySender, KeysPostedBeforeAreTakenBeforeTheShiftStateChanges) {
  KeySenderState state;
  const KeySenderSettings settings{5, 1, false};
  RecordingOutput out(true);
  KeySender(state, settings, out).send("a+b", false);
  EXPECT_EQ(out.events, (Events{"KD65:0/66", "KU65:192/66", "settle", "state 16=128", "KD16:0/17", "KD66:0/67",
                                "KU66:192/67", "KU16:192/17", "settle", "state 16=0"}));
}

// A modifier the script holds posts only its key-down: the key state the
// target translates with shows it down until the script lets it go.
TEST(KeySender, HeldShiftIsInTheTargetsKeyStateUntilReleased) {
  KeySenderState state;
  const KeySenderSettings settings{5, 1, false};
  RecordingOutput out(true);
  KeySender(state, settings, out).send("{SHIFTDOWN}a{SHIFTUP}b", false);
  EXPECT_EQ(out.events, (Events{"KD16:0/17", "settle", "state 16=128", "KD65:0/66", "KU65:192/66", "KU16:192/17",
                                "settle", "state 16=0", "KD66:0/67", "KU66:192/67", "settle"}));
}

// Alt alone posts system messages whose top byte carries 32 (224 on release). With Ctrl also
// pending the same keys go as KD/KU, and Delete as extended (1, then 193).
TEST(KeySender, PostedAltIsASystemKeyUnlessCtrlIsPending) {
  KeySenderState state;
  const KeySenderSettings settings{5, 1, false};
  RecordingOutput out(true);
  out.keys[17] = 0x80;
  KeySender(state, settings, out).send("!a", false);
  EXPECT_EQ(out.events, (Events{"state 17=0", "state 18=128", "SD18:32/19", "SD65:32/66", "SU65:224/66",
                                "SU18:224/19", "settle", "state 18=0"}));
  out.events.clear();
  KeySender(state, settings, out).send("^!{DEL}", false);
  EXPECT_EQ(out.events, (Events{"state 17=128 18=128", "KD17:0/18", "KD18:0/19", "KD46:1/47", "KU46:193/47",
                                "KU18:192/19", "KU17:192/18", "settle", "state 17=0 18=0"}));
}

// Num Lock and the Alt of {ASC} are injected even though there is a target; only the keypad digit
// 7 (103) is posted.
TEST(KeySender, LockKeysGoToTheSystemAlsoForATarget) {
  KeySenderState state;
  const KeySenderSettings settings{5, 1, false};
  RecordingOutput out(true);
  KeySender(state, settings, out).send("{NUMLOCK down}{NUMLOCK up}{ASC 7}", false);
  EXPECT_EQ(out.events, (Events{"v144", "^144", "v18", "KD103:0/104", "KU103:192/104", "^18", "settle"}));
}

}  // namespace
}  // namespace wexlar

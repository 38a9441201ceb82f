// The key vocabulary and syntax without a keyboard: brace groups, hotkey
// texts, the name table, extended keys and the fallbacks for characters the
// layout cannot type.
#include <gtest/gtest.h>

#include <optional>

#include "support/script_harness.h"
#include "win/key_names.h"
#include "win/key_syntax.h"

namespace wexlar {
namespace {

// An English (US) layout: letters, digits and the shifted punctuation used below.
int16_t usLayout(char c) {
  // Uses the sender's encoding: low byte the key, 0x100 for Shift, -1 for any character not listed
  // here.
  if (c >= 'a' && c <= 'z') return static_cast<int16_t>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return static_cast<int16_t>(0x100 | c);
  if (c >= '0' && c <= '9') return c;
  switch (c) {
    case '!': return 0x100 | '1';
    case '@': return 0x100 | '2';
    case '{': return 0x100 | 0xDB;
    case '}': return 0x100 | 0xDD;
    case ' ': return 32;
    default: return -1;
  }
}

struct GroupCase {
  const char* group;
  const char* name;
  GroupAction action;
  int count;
};

// A count below 1 or one that is not a number becomes 1. Blanks and tabs before the count are
// skipped and digits are read up to the first non-digit, so "ENTER  \t12ab" gives 12. Action words
// match in any case, and an empty group is an unnamed single tap.
TEST(KeyGroup, NameActionAndCount) {
  const GroupCase cases[] = {
      {"ENTER", "ENTER", GroupAction::Tap, 1},       {"ENTER 3", "ENTER", GroupAction::Tap, 3},
      {"ENTER 0", "ENTER", GroupAction::Tap, 1},     {"ENTER x", "ENTER", GroupAction::Tap, 1},
      {"ENTER  \t12ab", "ENTER", GroupAction::Tap, 12}, {"a down", "a", GroupAction::Down, 1},
      {"A UP", "A", GroupAction::Up, 1},             {"CAPSLOCK on", "CAPSLOCK", GroupAction::On, 1},
      {"NUMLOCK Off", "NUMLOCK", GroupAction::Off, 1}, {"ENTER -4", "ENTER", GroupAction::Tap, 1},
      {"", "", GroupAction::Tap, 1},
  };
  for (const GroupCase& c : cases) {
    const KeyGroup group = parseKeyGroup(c.group);
    EXPECT_EQ(group.name, c.name) << c.group;
    EXPECT_EQ(group.action, c.action) << c.group;
    EXPECT_EQ(group.count, c.count) << c.group;
  }
  // The text after the name is kept as the argument.
  EXPECT_EQ(parseKeyGroup("ASC 156").argument, "156");
}

struct HotkeyCase {
  const char* text;
  std::optional<int> keyCode;  // key * 65536 + Alt 1 / Ctrl 2 / Shift 4 / Win 8
};

// A letter needs a modifier other than Shift, while "1" and "{F5}" stand alone. A character's own
// Shift counts: "!A" is Alt 1 + Shift 4 and "@" is Shift+2. Text after a complete key is ignored,
// so "#^+!{DEL}trailing" gives 46 with all four modifiers (15).
TEST(HotkeyText, ValidityKeyAndModifiers) {
  const HotkeyCase cases[] = {
      {"^!a", 'A' * 65536 + 3},  {"a", std::nullopt},        {"+a", std::nullopt},
      {"#a", 'A' * 65536 + 8},   {"^a", 'A' * 65536 + 2},    {"!A", 'A' * 65536 + 1 + 4},
      {"1", '1' * 65536},        {"{F5}", 116 * 65536},      {"+{f5}", 116 * 65536 + 4},
      {"{ENTER}", 13 * 65536},   {"{NUMPADENTER}", std::nullopt}, {"{ALT}", std::nullopt},
      {"{ASC}", std::nullopt},   {"{F5", std::nullopt},      {"{nope}", std::nullopt},
      {"", std::nullopt},        {"^!", std::nullopt},       {"@", '2' * 65536 + 4},
      {"#^+!{DEL}trailing", 46 * 65536 + 15},                {"\x80", std::nullopt},
  };
  for (const HotkeyCase& c : cases) {
    const std::optional<Hotkey> hotkey = parseHotkey(c.text, &usLayout);
    ASSERT_EQ(hotkey.has_value(), c.keyCode.has_value()) << c.text;
    if (hotkey) {
      EXPECT_EQ(hotkey->keyCode(), *c.keyCode) << c.text;
    }
  }
}

struct ShortcutHotkeyCase {
  const char* text;
  std::optional<int> word;  // key + 256 * (Shift 1 | Ctrl 2 | Alt 4)
};

// Ctrl and Alt are always set (0x600), Win is dropped ("#n" equals "^!n") and Shift adds 0x100. A
// bare or shifted letter is refused, F13 is outside the name table and {ALT} is refused.
TEST(HotkeyText, ShortcutHotkeyAlwaysHoldsCtrlAndAlt) {
  const ShortcutHotkeyCase cases[] = {
      {"^!n", 'N' + 0x600},       {"#n", 'N' + 0x600},        {"+^n", 'N' + 0x700},
      {"1", '1' + 0x600},         {"@", '2' + 0x700},         {"{F5}", 116 + 0x600},
      {"+{F12}", 123 + 0x700},    {"{ENTER}", 13 + 0x600},    {"^{Home}", 36 + 0x600},
      {"!{NUMPAD7}", 103 + 0x600}, {"{BROWSER_FAVORTIES}", 171 + 0x600},
      {"n", std::nullopt},        {"+n", std::nullopt},       {"{F13}", std::nullopt},
      {"{ALT}", std::nullopt},    {"{nope}", std::nullopt},   {"{F5", std::nullopt},
      {"", std::nullopt},
  };
  for (const ShortcutHotkeyCase& c : cases) {
    const std::optional<uint16_t> word = parseShortcutHotkey(c.text, &usLayout);
    ASSERT_EQ(word.has_value(), c.word.has_value()) << c.text;
    if (word) {
      EXPECT_EQ(*word, *c.word) << c.text;
    }
  }
}

// Names match in any case ("Bs", "NumPad7"), and entries marked special carry values that are not
// virtual keys.
TEST(KeyNames, LookupIgnoresCaseAndKeepsTableOrder) {
  EXPECT_EQ(keyNameTable().size(), 93u);
  EXPECT_EQ(keyNameTable().front().name, "ALT");
  EXPECT_EQ(keyNameTable().back().name, "ASC");
  const struct {
    const char* name;
    bool special;
    int value;
  } cases[] = {
      {"enter", false, 13},    {"Bs", false, 8},          {"delete", false, 46},
      {"f12", false, 123},     {"NumPad7", false, 103},   {"BROWSER_FAVORTIES", false, 171},
      {"launch_app2", false, 183}, {"numpadenter", true, 11}, {"alt", true, 12},
      {"RWINUP", true, 9},     {"asc", true, 10},         {"NUMPADSUB", false, 109},
  };
  for (const auto& c : cases) {
    const KeyName* entry = findKeyName(c.name);
    ASSERT_NE(entry, nullptr) << c.name;
    EXPECT_EQ(entry->special, c.special) << c.name;
    EXPECT_EQ(entry->value, c.value) << c.name;
  }
  EXPECT_EQ(findKeyName("F13"), nullptr);
  EXPECT_EQ(findKeyName(""), nullptr);
}

// The listed ranges hold 35 keys; each checked pair sits on both sides of a range edge, e.g. 32
// and 41 around 33-40.
TEST(KeyNames, ExtendedKeys) {
  int extended = 0;
  for (int vk = 0; vk < 256; ++vk) extended += isExtendedKey(static_cast<uint8_t>(vk));
  // 33-40, 45, 46, 91-93, 95, 111, 163, 165-183.
  EXPECT_EQ(extended, 8 + 2 + 3 + 1 + 1 + 1 + 19);
  for (int vk : {33, 40, 45, 46, 91, 93, 95, 111, 163, 165, 183}) EXPECT_TRUE(isExtendedKey(static_cast<uint8_t>(vk))) << vk;
  for (int vk : {13, 32, 41, 44, 94, 110, 162, 164, 184}) EXPECT_FALSE(isExtendedKey(static_cast<uint8_t>(vk))) << vk;
}

// Zero means no way to type the byte. Of the bytes 0x80-0xFF, 22 give a code from 32 to 127 and 56
// give another nonzero code; an ASCII letter gives 0.
TEST(KeyNames, UnmappedCharacters) {
  const struct {
    unsigned char c;
    int code;
  } cases[] = {
      {0xC0, 98},  {0xC3, 66},  {0xFD, 43},  {0xA3, 156}, {0x80, 0},   {0xA7, 21},  {0xB6, 20},
      {0xA6, 179}, {0x83, 159}, {0xDF, 225}, {0xFF, 152}, {0xD7, 0},   {0xE3, 65},  {0xF1, 164},
      {'A', 0},
  };
  for (const auto& c : cases) EXPECT_EQ(unmappedCharacterCode(c.c), c.code) << int(c.c);
  int composed = 0, typeable = 0;
  for (int c = 0x80; c < 0x100; ++c) {
    const int code = unmappedCharacterCode(static_cast<unsigned char>(c));
    composed += code >= 32 && code <= 127;
    typeable += code != 0;
  }
  EXPECT_EQ(composed, 22);
  EXPECT_EQ(typeable, 22 + 56);
  EXPECT_EQ(deadKeyLetter(2), 'A');
  EXPECT_EQ(deadKeyLetter(11), 'y');
}

// These say whether the layout can type a character.
bool everyKey(char) { return true; }
bool noTilde(char c) { return c != '~'; }

// The layout id picks the row, and the predicate can blank a slot. "0000040A" keeps '~' in the
// fifth slot with every key typeable, while "0000040C" with noTilde has a blank there.
TEST(KeyNames, DeadKeysFollowTheLayout) {
  EXPECT_EQ(makeDeadKeyRow("00000409", &everyKey), (DeadKeyRow{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '}));
  EXPECT_EQ(makeDeadKeyRow("00000407", &everyKey), (DeadKeyRow{' ', ' ', '\xB4', '^', ' ', '\xA8', '`', ' '}));
  EXPECT_EQ(makeDeadKeyRow("0000040C", &noTilde), (DeadKeyRow{' ', ' ', '\xB4', '^', ' ', '\xA8', '`', ' '}));
  EXPECT_EQ(makeDeadKeyRow("0000040A", &everyKey), (DeadKeyRow{' ', ' ', '\xB4', '^', '~', '\xA8', '`', ' '}));
}

}  // namespace
}  // namespace wexlar

#include "win/key_names.h"

#include "platform/ascii.h"

namespace wexlar {

namespace {

constexpr uint8_t action(KeyAction a) { return static_cast<uint8_t>(a); }

constexpr KeyName kKeyNames[] = {
    {"ALT", true, action(KeyAction::Alt)},
    {"BACKSPACE", false, 8}, {"BS", false, 8},
    {"DEL", false, 46}, {"DELETE", false, 46},
    {"DOWN", false, 40},
    {"END", false, 35},
    {"ENTER", false, 13},
    {"ESC", false, 27}, {"ESCAPE", false, 27},
    {"F1", false, 112}, {"F2", false, 113}, {"F3", false, 114}, {"F4", false, 115},
    {"F5", false, 116}, {"F6", false, 117}, {"F7", false, 118}, {"F8", false, 119},
    {"F9", false, 120}, {"F10", false, 121}, {"F11", false, 122}, {"F12", false, 123},
    {"HOME", false, 36},
    {"INS", false, 45}, {"INSERT", false, 45},
    {"LEFT", false, 37},
    {"PGDN", false, 34},
    {"PGUP", false, 33},
    {"RIGHT", false, 39},
    {"SPACE", false, 32},
    {"TAB", false, 9},
    {"UP", false, 38},
    {"PRINTSCREEN", false, 44},
    {"LWIN", false, 91},
    {"RWIN", false, 92},
    {"SCROLLLOCK", false, 145},
    {"NUMLOCK", false, 144},
    {"CTRLBREAK", false, 3},
    {"PAUSE", false, 19},
    {"CAPSLOCK", false, 20},
    {"NUMPAD0", false, 96}, {"NUMPAD1", false, 97}, {"NUMPAD2", false, 98}, {"NUMPAD3", false, 99},
    {"NUMPAD4", false, 100}, {"NUMPAD5", false, 101}, {"NUMPAD6", false, 102},
    {"NUMPAD7", false, 103}, {"NUMPAD8", false, 104}, {"NUMPAD9", false, 105},
    {"NUMPADMULT", false, 106},
    {"NUMPADADD", false, 107},
    {"NUMPADSUB", false, 109},
    {"NUMPADDOT", false, 110},
    {"NUMPADDIV", false, 111},
    {"APPSKEY", false, 93},
    {"LCTRL", false, 162},
    {"RCTRL", false, 163},
    {"LALT", false, 164},
    {"RALT", false, 165},
    {"LSHIFT", false, 160},
    {"RSHIFT", false, 161},
    {"SLEEP", false, 95},
    {"NUMPADENTER", true, action(KeyAction::NumpadEnter)},
    {"BROWSER_BACK", false, 166},
    {"BROWSER_FORWARD", false, 167},
    {"BROWSER_REFRESH", false, 168},
    {"BROWSER_STOP", false, 169},
    {"BROWSER_SEARCH", false, 170},
    {"BROWSER_FAVORTIES", false, 171},
    {"BROWSER_HOME", false, 172},
    {"VOLUME_MUTE", false, 173},
    {"VOLUME_DOWN", false, 174},
    {"VOLUME_UP", false, 175},
    {"MEDIA_NEXT", false, 176},
    {"MEDIA_PREV", false, 177},
    {"MEDIA_STOP", false, 178},
    {"MEDIA_PLAY_PAUSE", false, 179},
    {"LAUNCH_MAIL", false, 180},
    {"LAUNCH_MEDIA", false, 181},
    {"LAUNCH_APP1", false, 182},
    {"LAUNCH_APP2", false, 183},
    {"CTRLDOWN", true, action(KeyAction::CtrlDown)},
    {"CTRLUP", true, action(KeyAction::CtrlUp)},
    {"ALTDOWN", true, action(KeyAction::AltDown)},
    {"ALTUP", true, action(KeyAction::AltUp)},
    {"SHIFTDOWN", true, action(KeyAction::ShiftDown)},
    {"SHIFTUP", true, action(KeyAction::ShiftUp)},
    {"LWINDOWN", true, action(KeyAction::LWinDown)},
    {"LWINUP", true, action(KeyAction::LWinUp)},
    {"RWINDOWN", true, action(KeyAction::RWinDown)},
    {"RWINUP", true, action(KeyAction::RWinUp)},
    {"ASC", true, action(KeyAction::Asc)},
};
static_assert(std::size(kKeyNames) == 93);

// Windows-1252 0x80..0xFF, one row per 16 characters. Compositions are
// dead-key index * 16 + letter index (À = grave 6 * 16 + A 2); Alt codes are
// the code page 437 codes, with § 21, ¶ 20 and ¦ 179.
constexpr uint8_t kUnmappedCodes[128] = {
    0, 0, 0, 159, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                            // 0x80
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                              // 0x90
    0, 173, 155, 156, 0, 157, 179, 21, 0, 0, 166, 174, 170, 0, 0, 0,             // 0xA0
    248, 241, 253, 0, 0, 230, 20, 250, 0, 0, 167, 175, 172, 171, 0, 168,         // 0xB0
    98, 34, 50, 66, 142, 143, 146, 128, 100, 144, 52, 84, 102, 38, 54, 86,       // 0xC0
    0, 165, 104, 40, 56, 72, 153, 0, 0, 106, 42, 58, 154, 44, 0, 225,            // 0xD0
    133, 160, 131, 65, 132, 134, 145, 135, 138, 130, 136, 137, 141, 161, 140, 139,  // 0xE0
    0, 164, 149, 162, 147, 71, 148, 246, 0, 151, 163, 150, 129, 43, 0, 152,      // 0xF0
};

constexpr std::string_view kDeadKeyLetters = " aAeEiIoOuUyYnN ";

// Acute, circumflex, tilde, diaeresis and grave at indexes 2..6.
constexpr DeadKeyRow kDeadKeys = {' ', ' ', '\xB4', '^', '~', '\xA8', '`', ' '};

}  // namespace

std::span<const KeyName> keyNameTable() noexcept { return kKeyNames; }

const KeyName* findKeyName(std::string_view name) noexcept {
  for (const KeyName& entry : kKeyNames)
    if (equalsNoCase(entry.name, name)) return &entry;
  return nullptr;
}

bool isExtendedKey(uint8_t vk) noexcept {
  return (vk >= 33 && vk <= 40) || vk == 45 || vk == 46 || (vk >= 91 && vk <= 93) || vk == 95 ||
         vk == 111 || vk == 163 || (vk >= 165 && vk <= 183);
}

bool keyMayMakeCharacter(uint8_t vk) noexcept {
  const bool actsOnKeyDown = (vk >= 16 && vk <= 20) ||   // Shift, Ctrl, Alt, Pause, Caps Lock
                             (vk >= 33 && vk <= 47) ||   // navigation, Select…Help, Insert, Delete
                             (vk >= 91 && vk <= 95) ||   // Win, applications, sleep
                             (vk >= 112 && vk <= 135) || // F1 to F24
                             vk == 144 || vk == 145 ||   // Num Lock, Scroll Lock
                             (vk >= 160 && vk <= 183);   // left/right modifiers, browser and media keys
  return vk != 0 && !actsOnKeyDown;
}

uint8_t unmappedCharacterCode(unsigned char c) noexcept {
  return c < 0x80 ? 0 : kUnmappedCodes[c - 0x80];
}

char deadKeyLetter(int index) noexcept {
  return index >= 0 && index < 16 ? kDeadKeyLetters[static_cast<size_t>(index)] : ' ';
}

DeadKeyRow makeDeadKeyRow(std::string_view layoutName, bool (*layoutHasKey)(char)) noexcept {
  DeadKeyRow row = kDeadKeys;
  const std::string_view language = layoutName.size() >= 2 ? layoutName.substr(layoutName.size() - 2) : "";
  for (size_t i = 1; i < row.size(); ++i)
    if (row[i] != ' ' && (language == "09" || !layoutHasKey(row[i]))) row[i] = ' ';
  if (language == "07") row[4] = ' ';
  return row;
}

}  // namespace wexlar

/*
 * Holds one table row per run-time option, naming the Options field it changes and the rule by
 * which a new value is taken. exchangeOption finds a row by a case-insensitive linear scan,
 * reports the old value, then applies that row's rule. Rows built by the helpers carry either an
 * int32 member pointer or a bool member pointer. The Text and TrayIconHide rows carry neither and
 * act on fixed fields. optionCount and optionName expose the table in its order.
 */
#include "engine/options.h"

#include <array>

#include "core/variant.h"
#include "platform/ascii.h"

namespace wexlar {

namespace {

// How an option takes a new value.
enum class Rule {
  AnyInteger,        // stored unchanged
  Flag,              // non-zero becomes 1
  RangeOrFallback,   // outside [low, high] becomes `fallback`
  MinimumOrIgnore,   // below `low` the old value is kept
  Text,              // the value taken as text
  TrayIconHide,      // hides or shows the tray icon
};

// Integer, range and minimum rows set `number`, and flag rows set `flag`. `low`, `high` and
// `fallback` are read only by the range and minimum rules.
struct OptionRow {
  std::string_view name;
  Rule rule;
  int32_t Options::*number = nullptr;
  bool Options::*flag = nullptr;
  int32_t low = 0, high = 0, fallback = 0;
};

constexpr OptionRow integer(std::string_view name, int32_t Options::*field) {
  return {name, Rule::AnyInteger, field, nullptr};
}
constexpr OptionRow flag(std::string_view name, bool Options::*field) {
  return {name, Rule::Flag, nullptr, field};
}
// GUICoordMode uses 0..2 with fallback 1: a value of 5 stores 1, and a value of 2 stores 2.
constexpr OptionRow range(std::string_view name, int32_t Options::*field, int32_t low, int32_t high,
                          int32_t fallback) {
  return {name, Rule::RangeOrFallback, field, nullptr, low, high, fallback};
}
// SendKeyDelay has low -1: -1 is stored, while -5 leaves the old delay in place.
constexpr OptionRow minimum(std::string_view name, int32_t Options::*field, int32_t low) {
  return {name, Rule::MinimumOrIgnore, field, nullptr, low};
}

// The rows are in alphabetical order regardless of case; this is the order optionName reports. The
// lookup scans linearly, so finding a name does not depend on it.
constexpr std::array kOptions = {
    integer("CaretCoordMode", &Options::caretCoordMode),
    flag("ColorMode", &Options::colorMode),
    flag("COMErrorsFatal", &Options::comErrorsFatal),
    flag("ExpandEnvStrings", &Options::expandEnvStrings),
    flag("ExpandVarStrings", &Options::expandVarStrings),
    flag("FtpBinaryMode", &Options::ftpBinaryMode),
    range("GUICoordMode", &Options::guiCoordMode, 0, 2, 1),
    flag("GUIOnEventMode", &Options::guiOnEventMode),
    range("GUIResizeMode", &Options::guiResizeMode, 0, 1022, 0),
    minimum("MouseClickDelay", &Options::mouseClickDelay, 0),
    minimum("MouseClickDownDelay", &Options::mouseClickDownDelay, 0),
    minimum("MouseClickDragDelay", &Options::mouseClickDragDelay, 0),
    integer("MouseCoordMode", &Options::mouseCoordMode),
    flag("MustDeclareVars", &Options::mustDeclareVars),
    OptionRow{"OnExitFunc", Rule::Text},
    integer("PixelCoordMode", &Options::pixelCoordMode),
    flag("RunErrorsFatal", &Options::runErrorsFatal),
    flag("SendAttachMode", &Options::sendAttachMode),
    flag("SendCapslockMode", &Options::sendCapslockMode),
    minimum("SendKeyDelay", &Options::sendKeyDelay, -1),
    minimum("SendKeyDownDelay", &Options::sendKeyDownDelay, -1),
    flag("TrayIconDebug", &Options::trayIconDebug),
    OptionRow{"TrayIconHide", Rule::TrayIconHide},
    flag("WinDetectHiddenText", &Options::winDetectHiddenText),
    flag("WinSearchChildren", &Options::winSearchChildren),
    range("WinTextMatchMode", &Options::winTextMatchMode, 1, 2, 1),
    range("WinTitleMatchMode", &Options::winTitleMatchMode, 1, 4, 1),
    minimum("WinWaitDelay", &Options::winWaitDelay, 0),
};
// Adding or removing a row requires changing this count, which keeps optionCount at 28.
static_assert(kOptions.size() == 28);

}  // namespace

size_t optionCount() { return kOptions.size(); }

std::string_view optionName(size_t index) {
  // An index past the table gives an empty name.
  return index < kOptions.size() ? kOptions[index].name : std::string_view();
}

bool exchangeOption(Options& options, std::string_view name, const Variant& value,
                    Variant& previous) {
  // The first row whose name matches regardless of case wins, and the function then returns true.
  for (const OptionRow& row : kOptions) {
    if (!equalsNoCase(row.name, name)) continue;
    switch (row.rule) {
      case Rule::AnyInteger:
        // The old value is captured before the write, so `previous` is correct even when the rule
        // ignores or replaces the new value.
        previous.setInt32(options.*row.number);
        options.*row.number = value.toInt32();
        break;
      case Rule::Flag:
        previous.setInt32(options.*row.flag ? 1 : 0);
        options.*row.flag = value.toInt32() != 0;
        break;
      case Rule::RangeOrFallback: {
        previous.setInt32(options.*row.number);
        const int32_t n = value.toInt32();
        // WinTitleMatchMode uses 1..4 with fallback 1, so a value of 0 stores 1.
        options.*row.number = (n >= row.low && n <= row.high) ? n : row.fallback;
        break;
      }
      case Rule::MinimumOrIgnore: {
        previous.setInt32(options.*row.number);
        const int32_t n = value.toInt32();
        if (n >= row.low) options.*row.number = n;
        break;
      }
      case Rule::Text:
        previous.setString(options.onExitFunc);
        options.onExitFunc = std::string(value.toText());
        break;
      // Only the flag is stored here; setOption compares it before and after to tell the shell.
      case Rule::TrayIconHide:
        previous.setInt32(options.trayIconHidden ? 1 : 0);
        options.trayIconHidden = value.toInt32() != 0;
        break;
    }
    return true;
  }
  return false;
}

}  // namespace wexlar

// Each run-time option: its default, the values it accepts, and what an
// out-of-range value does (stored, made a flag, replaced by the fallback, or
// ignored), with the previous value handed back every time.
#include <gtest/gtest.h>

#include <string>

#include "core/variant.h"
#include "engine/options.h"

namespace wexlar {
namespace {

// Sets `name` to `value` on `options` and returns the previous value as text.
std::string exchange(Options& options, const char* name, const Variant& value) {
  // Fails the test when the name is unknown. The previous value is read as text, so integers and
  // flags compare as digit strings such as "250" or "1".
  Variant previous;
  EXPECT_TRUE(exchangeOption(options, name, value, previous)) << name;
  return std::string(previous.toText());
}

// field points at the Options member the name should change, so one loop checks many options.
struct IntegerCase {
  const char* name;
  int32_t Options::*field;
  int32_t defaultValue;
  int32_t input;
  int32_t stored;  // what the option holds afterwards
};

// Values that are kept, replaced by a fallback, or ignored.
constexpr IntegerCase kIntegerCases[] = {
    {"CaretCoordMode", &Options::caretCoordMode, 1, -77, -77},
    {"MouseCoordMode", &Options::mouseCoordMode, 1, 2, 2},
    {"MouseCoordMode", &Options::mouseCoordMode, 1, 123456, 123456},
    {"PixelCoordMode", &Options::pixelCoordMode, 1, 0, 0},
    {"GUICoordMode", &Options::guiCoordMode, 1, 0, 0},
    {"GUICoordMode", &Options::guiCoordMode, 1, 2, 2},
    {"GUICoordMode", &Options::guiCoordMode, 1, 3, 1},
    {"GUICoordMode", &Options::guiCoordMode, 1, -1, 1},
    {"GUIResizeMode", &Options::guiResizeMode, 0, 1022, 1022},
    {"GUIResizeMode", &Options::guiResizeMode, 0, 2000, 0},
    {"GUIResizeMode", &Options::guiResizeMode, 0, -1, 0},
    {"MouseClickDelay", &Options::mouseClickDelay, 10, 0, 0},
    {"MouseClickDelay", &Options::mouseClickDelay, 10, -1, 10},
    {"MouseClickDownDelay", &Options::mouseClickDownDelay, 10, 50, 50},
    {"MouseClickDownDelay", &Options::mouseClickDownDelay, 10, -3, 10},
    {"MouseClickDragDelay", &Options::mouseClickDragDelay, 250, 0, 0},
    {"MouseClickDragDelay", &Options::mouseClickDragDelay, 250, -250, 250},
    {"SendKeyDelay", &Options::sendKeyDelay, 5, -1, -1},
    {"SendKeyDelay", &Options::sendKeyDelay, 5, -2, 5},
    {"SendKeyDownDelay", &Options::sendKeyDownDelay, 1, -1, -1},
    {"SendKeyDownDelay", &Options::sendKeyDownDelay, 1, -2, 1},
    {"WinTextMatchMode", &Options::winTextMatchMode, 1, 2, 2},
    {"WinTextMatchMode", &Options::winTextMatchMode, 1, 0, 1},
    {"WinTextMatchMode", &Options::winTextMatchMode, 1, 3, 1},
    {"WinTitleMatchMode", &Options::winTitleMatchMode, 1, 4, 4},
    {"WinTitleMatchMode", &Options::winTitleMatchMode, 1, 9, 1},
    {"WinTitleMatchMode", &Options::winTitleMatchMode, 1, 0, 1},
    {"WinWaitDelay", &Options::winWaitDelay, 250, 0, 0},
    {"WinWaitDelay", &Options::winWaitDelay, 250, -5, 250},
};

// Each row starts from a fresh Options. The default must be in place, the exchange returns it as
// text, the member holds the expected result, and a second exchange returns that result. For
// example, GUICoordMode given 3 stores 1, MouseClickDelay given -1 keeps 10, and CaretCoordMode
// keeps even -77.
TEST(OptionTableTest, IntegerOptionsKeepFallBackOrIgnore) {
  for (const IntegerCase& c : kIntegerCases) {
    SCOPED_TRACE(std::string(c.name) + " <- " + std::to_string(c.input));
    Options options;
    EXPECT_EQ(options.*c.field, c.defaultValue);
    // Every row starts from the default, so the first previous value is the default's text.
    EXPECT_EQ(exchange(options, c.name, Variant(c.input)), std::to_string(c.defaultValue));
    EXPECT_EQ(options.*c.field, c.stored);
    // The next call hands back what was stored.
    EXPECT_EQ(exchange(options, c.name, Variant(c.defaultValue)), std::to_string(c.stored));
  }
}

struct FlagCase {
  const char* name;
  bool Options::*field;
  bool defaultValue;
};

constexpr FlagCase kFlagCases[] = {
    {"ColorMode", &Options::colorMode, false},
    {"COMErrorsFatal", &Options::comErrorsFatal, true},
    {"ExpandEnvStrings", &Options::expandEnvStrings, false},
    {"ExpandVarStrings", &Options::expandVarStrings, false},
    {"FtpBinaryMode", &Options::ftpBinaryMode, true},
    {"GUIOnEventMode", &Options::guiOnEventMode, false},
    {"MustDeclareVars", &Options::mustDeclareVars, false},
    {"RunErrorsFatal", &Options::runErrorsFatal, true},
    {"SendAttachMode", &Options::sendAttachMode, false},
    {"SendCapslockMode", &Options::sendCapslockMode, true},
    {"TrayIconDebug", &Options::trayIconDebug, false},
    {"WinDetectHiddenText", &Options::winDetectHiddenText, false},
    {"WinSearchChildren", &Options::winSearchChildren, false},
};

// Any nonzero integer stores true. 7 returns the default, -1 returns 1, and 0 clears the flag and
// returns 1. The text "yes" converts to 0, so it clears a flag that was set by hand.
TEST(OptionTableTest, FlagsStoreZeroOrOne) {
  for (const FlagCase& c : kFlagCases) {
    SCOPED_TRACE(c.name);
    Options options;
    EXPECT_EQ(options.*c.field, c.defaultValue);
    EXPECT_EQ(exchange(options, c.name, Variant(int32_t{7})), c.defaultValue ? "1" : "0");
    EXPECT_TRUE(options.*c.field);
    EXPECT_EQ(exchange(options, c.name, Variant(int32_t{-1})), "1");
    EXPECT_EQ(exchange(options, c.name, Variant(int32_t{0})), "1");
    EXPECT_FALSE(options.*c.field);
    // A text that is not a number converts to 0.
    options.*c.field = true;
    EXPECT_EQ(exchange(options, c.name, Variant("yes")), "1");
    EXPECT_FALSE(options.*c.field);
  }
}

// Lower-case and upper-case spellings reach the same option. Unknown names return false and leave
// both the previous value and the stored mode untouched; these include the empty name and names
// one letter short or one letter long.
TEST(OptionTableTest, NamesIgnoreCaseAndUnknownNamesChangeNothing) {
  Options options;
  EXPECT_EQ(exchange(options, "wintitlematchmode", Variant(int32_t{2})), "1");
  EXPECT_EQ(exchange(options, "WINTITLEMATCHMODE", Variant(int32_t{3})), "2");
  EXPECT_EQ(options.winTitleMatchMode, 3);

  for (const char* name : {"NoSuchOption", "", "WinTitleMatchMod", "WinTitleMatchModes"}) {
    Variant previous("untouched");
    EXPECT_FALSE(exchangeOption(options, name, Variant(int32_t{1}), previous)) << name;
    EXPECT_EQ(previous.toText(), "untouched");
  }
  EXPECT_EQ(options.winTitleMatchMode, 3);
}

TEST(OptionTableTest, EveryOptionIsKnownOnce) {
  // Exactly 28 names. Each must be accepted with the integer 1, and the inner loop compares every
  // later name with name i so that no name appears twice.
  ASSERT_EQ(optionCount(), 28u);
  for (size_t i = 0; i < optionCount(); ++i) {
    Options options;
    Variant previous;
    EXPECT_TRUE(exchangeOption(options, optionName(i), Variant(int32_t{1}), previous))
        << optionName(i);
    for (size_t j = i + 1; j < optionCount(); ++j) EXPECT_NE(optionName(i), optionName(j));
  }
}

// OnExitFunc is a text option whose default is OnWexlarExit, and previous keeps the string type.
// An integer value is stored as its text, so 42 becomes "42".
TEST(OptionTableTest, ExitFunctionTakesAnyText) {
  Options options;
  Variant previous;
  ASSERT_TRUE(exchangeOption(options, "onexitfunc", Variant("Bye"), previous));
  EXPECT_TRUE(previous.isString());
  EXPECT_EQ(previous.toText(), "OnWexlarExit");
  EXPECT_EQ(options.onExitFunc, "Bye");
  ASSERT_TRUE(exchangeOption(options, "OnExitFunc", Variant(int32_t{42}), previous));
  EXPECT_EQ(previous.toText(), "Bye");
  EXPECT_EQ(options.onExitFunc, "42");
}

// TrayIconHide lives in Options as trayIconHidden and acts as a flag. 5 is stored as 1, the
// previous value comes back as Int32, and 0 clears it.
TEST(OptionTableTest, TrayIconHideIsAFlag) {
  Options options;
  Variant previous;
  ASSERT_TRUE(exchangeOption(options, "TrayIconHide", Variant(int32_t{1}), previous));
  EXPECT_EQ(previous.toInt32(), 0);
  ASSERT_TRUE(exchangeOption(options, "TrayIconHide", Variant(int32_t{5}), previous));
  EXPECT_EQ(previous.toInt32(), 1);
  ASSERT_TRUE(exchangeOption(options, "TrayIconHide", Variant(int32_t{0}), previous));
  EXPECT_EQ(previous.toInt32(), 1);
  EXPECT_TRUE(previous.isInt32());
  EXPECT_FALSE(options.trayIconHidden);
}

}  // namespace
}  // namespace wexlar

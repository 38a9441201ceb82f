// The macro table: every macro name is one row, found in any case, and any
// other name finds none; a row found once gives the value of the moment it is
// called.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "core/variant.h"
#include "engine/application_state.h"
#include "engine/builtin_table.h"
#include "engine/engine.h"
#include "support/engine_probe.h"
#include "engine/macros.h"
#include "script/script_lines.h"

namespace wexlar {
namespace {

// Every macro the language has.
constexpr std::string_view kMacroNames[] = {
    "ERROR", "EXTENDED", "NUMPARAMS", "SEC", "MIN", "HOUR", "MDAY", "MON", "YEAR", "WDAY", "YDAY",
    "PROGRAMFILESDIR", "COMMONFILESDIR", "MYDOCUMENTSDIR", "APPDATACOMMONDIR", "DESKTOPCOMMONDIR",
    "DOCUMENTSCOMMONDIR", "FAVORITESCOMMONDIR", "PROGRAMSCOMMONDIR", "STARTMENUCOMMONDIR",
    "STARTUPCOMMONDIR", "APPDATADIR", "DESKTOPDIR", "FAVORITESDIR", "PROGRAMSDIR", "STARTMENUDIR",
    "STARTUPDIR", "COMPUTERNAME", "WINDOWSDIR", "SYSTEMDIR",
    "SW_HIDE", "SW_MINIMIZE", "SW_MAXIMIZE", "SW_RESTORE", "SW_SHOW", "SW_SHOWDEFAULT",
    "SW_ENABLE", "SW_DISABLE", "SW_SHOWMAXIMIZED", "SW_SHOWMINIMIZED", "SW_SHOWMINNOACTIVE",
    "SW_SHOWNA", "SW_SHOWNOACTIVATE", "SW_SHOWNORMAL",
    "SCRIPTFULLPATH", "SCRIPTNAME", "SCRIPTDIR", "WORKINGDIR",
    "OSTYPE", "OSVERSION", "OSBUILD", "OSSERVICEPACK", "OSLANG", "WEXLARVERSION", "WEXLARPID",
    "IPADDRESS1", "IPADDRESS2", "IPADDRESS3", "IPADDRESS4",
    "CR", "LF", "CRLF",
    "DESKTOPWIDTH", "DESKTOPHEIGHT", "DESKTOPDEPTH", "DESKTOPREFRESH",
    "COMPILED", "COMSPEC", "TAB", "USERNAME", "TEMPDIR", "USERPROFILEDIR",
    "HOMEDRIVE", "HOMEPATH", "HOMESHARE", "LOGONSERVER", "LOGONDOMAIN", "LOGONDNSDOMAIN",
    "INETGETBYTESREAD", "INETGETACTIVE",
};

// Lowers ASCII letters only, by adding 32. For example, "SW_HIDE" becomes "sw_hide" and the
// underscore and digits stay as they are. The lookup's case folding is checked against this copy.
std::string lowerCopy(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return lower;
}

// Counts the table rows for each name. Each listed name must appear once and be found under its
// exact spelling. Its lower-case spelling must find the very same row pointer, not an equal copy.
TEST(MacroTable, EveryNameIsOneRow) {
  std::map<std::string_view, int> rows;
  for (const MacroEntry& macro : macroTable()) {
    // Every row must carry a value function. The name is streamed so that a failure shows which
    // row lacks one.
    EXPECT_NE(macro.value, nullptr) << macro.name;
    ++rows[macro.name];
  }
  for (const std::string_view name : kMacroNames) {
    SCOPED_TRACE(std::string(name));
    // operator[] inserts a zero count for a listed name the table lacks. So this check fails on
    // the miss and also adds that name to the map that the size checks below use.
    EXPECT_EQ(rows[name], 1);
    const MacroEntry* found = findMacro(name);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, name);
    EXPECT_EQ(findMacro(lowerCopy(name)), found);
  }
  // No row beyond the language's macros.
  EXPECT_EQ(rows.size(), std::size(kMacroNames));
  // The map size already rules out names beyond the list. An extra row repeating a name would
  // leave the map size right but make the table one row longer, which this check catches.
  EXPECT_EQ(macroTable().size(), std::size(kMacroNames));
}

// Near misses must find nothing: the empty name, a leading @, a trailing space, a prefix of CRLF,
// an extension of TAB, the bare SW_ prefix and a 40-letter name. The last, ERROR followed by an
// embedded NUL, would match ERROR if the lookup stopped at the NUL instead of comparing all seven
// characters of the view.
TEST(MacroTable, OtherNamesFindNone) {
  const std::string longName(40, 'A');
  for (const std::string_view name :
       {std::string_view(), std::string_view("NOSUCHMACRO"), std::string_view("@ERROR"), std::string_view("ERROR "),
        std::string_view("CRL"), std::string_view("TABS"), std::string_view("SW_"),
        // Published as @-variables, not macros.
        std::string_view("EXITCODE"), std::string_view("EXITMETHOD"), std::string_view("GUI_CTRLID"),
        std::string_view(longName), std::string_view("ERROR\0X", 7)}) {
    EXPECT_EQ(findMacro(name), nullptr) << name;
  }
}

// Rows are looked up in mixed case before the error code is set. The code is then changed through
// EngineProbe between calls, so the test passes only if callMacro reads the engine at each call
// rather than using a value fixed at lookup.
TEST(MacroTable, AFoundRowGivesTheValueOfTheMomentItIsCalled) {
  ScriptLines lines;
  lines.addLine(1, "ConsoleWrite(1)", -1);
  lines.buildIndex();
  ApplicationState app;
  Engine engine(lines, app);
  const MacroEntry* error = findMacro("Error");
  const MacroEntry* show = findMacro("sw_Maximize");
  ASSERT_NE(error, nullptr);
  ASSERT_NE(show, nullptr);
  Variant value;
  for (const int32_t code : {5, -7}) {
    EngineProbe::errorCode(engine) = code;
    callMacro(*error, engine, value);
    EXPECT_EQ(value.type(), VariantType::Int32);
    EXPECT_EQ(value.toInt32(), code);
  }
  callMacro(*show, engine, value);
  EXPECT_EQ(value.toInt32(), 3);
}

}  // namespace
}  // namespace wexlar

// Finding windows of another program: every title and text mode, the special
// title forms, child windows and the control lookup, against the target
// program.
#include <gtest/gtest.h>

#include <optional>

#include "support/script_harness.h"
#include "core/variant_list.h"
#include "support/desktop_target.h"
#include "engine/options.h"
#include "engine/window_search_state.h"
#include "win/window_search.h"

namespace wexlar {
namespace {

using testing::handleText;
using testing::TargetProgram;

// One target program with a child window serves every test in the suite. It starts in
// SetUpTestSuite and ends when reset in TearDownTestSuite, and SetUp fails each test if it never
// showed a window.
class WindowLookup : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    target.emplace("Target Lookup", "/child");
    window = target->waitForWindow();
  }
  static void TearDownTestSuite() { target.reset(); }
  void SetUp() override { ASSERT_NE(window, nullptr) << "the target program did not start"; }

  // An optional, so the program starts and stops at the suite boundaries rather than at static
  // initialization.
  static inline std::optional<TargetProgram> target;
  static inline HWND window = nullptr;
};

TEST_F(WindowLookup, TitleAndTextRules) {
  // Case by case: mode 1 matches the title's case-sensitive beginning, mode 2 any part, and mode 3
  // the whole title. Mode 4 adds the exact, case-sensitive classname= form.
  const struct {
    const char* options;
    const char* title;
    const char* text;
    const char* found;
  } cases[] = {
      {"", "Target Look", "", "1"},
      {"", "Lookup", "", "0"},
      {"", "target lookup", "", "0"},
      {"Opt(\"WinTitleMatchMode\", 2)", "Lookup", "", "1"},
      {"Opt(\"WinTitleMatchMode\", 2)", "lookup", "", "0"},
      {"Opt(\"WinTitleMatchMode\", 3)", "Target Lookup", "", "1"},
      {"Opt(\"WinTitleMatchMode\", 3)", "Target Look", "", "0"},
      {"Opt(\"WinTitleMatchMode\", 4)", "Target Look", "", "1"},
      {"Opt(\"WinTitleMatchMode\", 4)", "classname=WexlarTargetWindow", "Fixture label", "1"},
      {"Opt(\"WinTitleMatchMode\", 4)", "classname=wexlartargetwindow", "", "0"},
      {"Opt(\"WinTitleMatchMode\", 4)", "classname=WexlarTarget", "", "0"},
      // The text rule reads the children (an Edit of another program too),
      // never the window's own title, and is case-sensitive.
      {"", "Target Lookup", "edit text", "1"},
      {"", "Target Lookup", "&Press", "1"},
      {"", "Target Lookup", "Fixture Label", "0"},
      {"", "Target Lookup", "Target Lookup", "0"},
      {"", "Target Lookup", "hidden text", "0"},
      {"Opt(\"WinDetectHiddenText\", 1)", "Target Lookup", "hidden text", "1"},
      // The quick mode reads texts without messages to the program.
      {"Opt(\"WinTextMatchMode\", 2)", "Target Lookup", "Fixture label", "1"},
      {"Opt(\"WinTextMatchMode\", 2)", "Target Lookup", "hidden text", "0"},
      // Child windows are found only with WinSearchChildren.
      {"", "Target Child", "", "0"},
      {"Opt(\"WinSearchChildren\", 1)", "Target Child", "", "1"},
  };
  // Each case runs as its own script, so options set by one case never carry into the next.
  // WinExists prints 1 or 0.
  for (const auto& c : cases) {
    const std::string script =
        std::string(c.options) + "\nConsoleWrite(WinExists(\"" + c.title + "\", \"" + c.text + "\"))";
    EXPECT_EQ(scriptOutput(script), c.found) << c.options << " [" << c.title << "] [" << c.text << "]";
  }
}

// The handle prints as 16 characters. The "handle=" form in lower case, "LAST", and the handle
// value itself all resolve to the same window, while "HANDLE=0x1234" finds nothing.
TEST_F(WindowLookup, HandleFormsRoundTripSixteenDigits) {
  const std::string h = handleText(window);
  EXPECT_EQ(scriptOutput("ConsoleWrite(WinGetHandle(\"Target Lookup\", \"label\"))"), h);
  const std::string script = R"(Opt("WinTitleMatchMode", 4)
$h = WinGetHandle("classname=WexlarTargetWindow")
ConsoleWrite(StringLen($h) & "|" & WinGetTitle("handle=" & $h) & "|" & WinGetTitle("LAST") & "|" & WinGetTitle($h))
ConsoleWrite("|" & WinExists("") & WinExists("handle=" & StringLower($h)) & WinExists("HANDLE=0x1234") & WinExists("last")))";
  EXPECT_EQ(scriptOutput(script), "16|Target Lookup|Target Lookup|Target Lookup|1100");
}

// In the default mode an empty title names the foreground window.
TEST_F(WindowLookup, EmptyTitleNamesForegroundOrLastFound) {
  const std::string foreground = handleText(GetForegroundWindow());
  EXPECT_EQ(scriptOutput("ConsoleWrite(WinGetHandle(\"\"))"), foreground);
  // Mode 4: "" is the last-found window, and fails before any lookup.
  EXPECT_EQ(scriptOutput("Opt(\"WinTitleMatchMode\", 4)\nConsoleWrite(WinExists(\"\") & WinExists(\"Target Lookup\") & "
                   "WinGetHandle(\"\"))"),
            "01" + handleText(window));
  // Mode 3 with an empty title and a text only matches untitled windows.
  EXPECT_EQ(scriptOutput("Opt(\"WinTitleMatchMode\", 3)\nConsoleWrite(WinExists(\"\", \"Fixture label\"))"), "0");
}

// Each function call saves the last-found window and puts it back on return. Inner's lookup of the
// child is visible inside Inner only, Outer reads the main window before and after, and Untouched
// leaves it unchanged. The expected output is window, child, window, "-", window.
TEST_F(WindowLookup, FunctionsPutTheLastFoundWindowBack) {
  HWND child = FindWindowExA(window, nullptr, "WexlarTargetChild", nullptr);
  ASSERT_NE(child, nullptr);
  const std::string script = R"(Opt("WinTitleMatchMode", 4)
Opt("WinSearchChildren", 1)
WinExists("Target Lookup")
Func Inner()
  WinExists("Target Child")
  Return WinGetHandle("LAST")
EndFunc
Func Outer()
  Local $before = WinGetHandle("LAST")
  Local $inner = Inner()
  Return $before & " " & $inner & " " & WinGetHandle("LAST")
EndFunc
Func Untouched()
  Return "-"
EndFunc
ConsoleWrite(Outer() & " " & Untouched() & WinGetHandle("LAST")))";
  const std::string w = handleText(window);
  EXPECT_EQ(scriptOutput(script), w + " " + handleText(child) + " " + w + " -" + w);
}

TEST_F(WindowLookup, ChildWindowFoundWithSearchChildren) {
  HWND child = FindWindowExA(window, nullptr, "WexlarTargetChild", nullptr);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(scriptOutput("Opt(\"WinSearchChildren\", 1)\nConsoleWrite(WinGetHandle(\"Target Child\"))"), handleText(child));
}

// The ids 101, 103, 104 and 105 are the edit, button, label and child window the cases expect.
TEST_F(WindowLookup, ControlLookupByEveryForm) {
  HWND edit = GetDlgItem(window, 101);
  HWND label = GetDlgItem(window, 104);
  HWND button = GetDlgItem(window, 103);
  HWND child = GetDlgItem(window, 105);
  ASSERT_TRUE(edit && label && button && child);
  auto handleVariant = [](HWND h) {
    Variant v;
    v.setHandle(h);
    return v;
  };
  const struct {
    const char* label;
    Variant control;
    int mode;
    HWND expected;  // nullptr: not found
  } cases[] = {
      {"id 101", Variant(101), 1, edit},
      {"id as double", Variant(103.0), 1, button},
      {"digits are a text", Variant("101"), 1, nullptr},
      {"Edit1", Variant("Edit1"), 1, edit},
      {"Edit2", Variant("Edit2"), 1, nullptr},
      {"Button1", Variant("Button1"), 1, button},
      {"Static2", Variant("Static2"), 1, label},
      {"class of the child window", Variant("WexlarTargetChild1"), 1, child},
      {"text", Variant("Fixture label"), 1, label},
      {"text with accelerator", Variant("&Press"), 1, button},
      {"empty is the window", Variant(""), 1, window},
      {"zero is the window", Variant(0), 1, window},
      {"handle value", handleVariant(edit), 1, edit},
      {"handle= in mode 4", Variant("handle=" + handleText(edit)), 4, edit},
  };
  // A fresh search state and options per case, so one case's last-found window can't satisfy the
  // next. The arguments follow a script call: title, text, control.
  for (const auto& c : cases) {
    WindowSearchState state;
    Options options;
    options.winTitleMatchMode = c.mode;
    WindowSearch search(state, options);
    VariantList list;
    list.append(Variant("Target Lookup"));
    list.append(Variant(""));
    list.append(c.control);
    const bool found = search.locateControl(BuiltinArgs(list));
    EXPECT_EQ(found, c.expected != nullptr) << c.label;
    if (found) {
      EXPECT_EQ(search.controlHandle(), c.expected) << c.label;
      // Finding a control also records its parent window as the last-found window.
      EXPECT_EQ(search.lastFound(), window) << c.label;
    }
  }
}

}  // namespace
}  // namespace wexlar

// The control built-ins against the target program's common controls: each
// case runs a script and checks both what it printed and, from the target's
// own report, what the controls now hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string_view>
#include <utility>
#include <vector>

#include "fixtures/target_controls.h"
#include "support/desktop_target.h"
#include "support/script_harness.h"
#include "win/foreign_buffers.h"

namespace wexlar {
namespace {

using testing::TargetProgram;

// This title is given to TargetProgram and set as $T at the top of every table script, so the
// scripts match the window started here.
constexpr char kTitle[] = "Controls Target";

// One table row holds a script run against the target, its exact expected output, and facts
// checked on the target afterwards.
struct ControlCase {
  const char* name;
  const char* script;  // "T" stands for the target's title in ControlX(T, ...)
  const char* output;
  // Target state facts that must hold afterwards (waited for: clicks and keys
  // are posted), and report lines that must have appeared.
  std::vector<std::pair<const char*, const char*>> state;
  // A line listed twice must appear at least twice in the report, because the test counts
  // duplicates in this list.
  std::vector<const char*> events;
};

// True once the report holds `event` at least `count` times.
bool waitForEventCount(const TargetProgram& target, std::string_view event, std::ptrdiff_t count) {
  // This polls the target's report every 20 ms for up to 10 seconds, and the do-while makes one
  // check even when the deadline is already past.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  do {
    const auto lines = target.events();
    // Only whole report lines equal to event are counted, so a wanted count of 2 needs two
    // matching lines.
    if (std::count(lines.begin(), lines.end(), event) >= count) return true;
    Sleep(20);
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

class ControlFixture : public ::testing::TestWithParam<ControlCase> {};

// Each case starts its own target program, so control state changed by one case does not carry
// into the next.
TEST_P(ControlFixture, ScriptAndTargetAgree) {
  const ControlCase& c = GetParam();
  TargetProgram target(kTitle, "/controls");
  HWND window = target.waitForWindow();
  ASSERT_NE(window, nullptr);
  const ScriptResult r = runScript(std::string("$T = \"") + kTitle + "\"\n" + c.script);
  EXPECT_EQ(r.errorCount, 0) << r.output;
  EXPECT_EQ(r.output, c.output);
  // The fact's name is printed on a mismatch, so a failing row shows which target fact differed.
  for (const auto& [name, value] : c.state) EXPECT_EQ(target.waitForState(window, name, value), value) << name;
  for (const char* event : c.events) {
    // The number wanted is how often this exact event occurs in the row's list. For example, the
    // two "notify 302 0" entries of DoubleClickTogglesTwice require two report lines, and the
    // check simply repeats for the duplicate.
    const auto wanted = std::count(c.events.begin(), c.events.end(), std::string_view(event));
    EXPECT_TRUE(waitForEventCount(target, event, wanted)) << event;
  }
  // Every foreign buffer slot that the built-ins took during the run must have been given back.
  EXPECT_EQ(foreignBuffers().slotsInUse(), 0u);
}

// Outputs are exact concatenations with no separators beyond those the scripts write. For example,
// MissingControlFailsQuietly begins with eight zeros, one from each of the eight built-ins on its
// first three lines. In SetAndGetText, setting by id 305 and reading by "Edit2" return the same
// text, and the final empty set leaves the target's "single" fact empty.
const ControlCase kCases[] = {
    {"SetAndGetText",
     R"(ConsoleWrite(ControlSetText($T, "", 305, "New words") & "|" & ControlGetText($T, "", "Edit2") & "|" & @error)
ConsoleWrite("|" & ControlSetText($T, "", 305, "") & ControlGetText($T, "", 305) & "|" & @error))",
     "1|New words|0|1|1", {{"single", ""}}, {}},
    {"MissingControlFailsQuietly",
     R"(ConsoleWrite(ControlClick($T, "", "Nothing9") & ControlSetText($T, "", 999, "x") & ControlMove($T, "", 999, 1, 1))
ConsoleWrite(ControlFocus($T, "", 999) & ControlEnable($T, "", 999) & ControlDisable($T, "", 999))
ConsoleWrite(ControlShow($T, "", 999) & ControlHide($T, "", 999))
ConsoleWrite("|" & ControlGetHandle($T, "", 999) & "|" & @error)
$r = ControlCommand($T, "", 999, "IsVisible")
ConsoleWrite("|" & $r & @error)
$r = ControlListView($T, "", 999, "GetItemCount")
ConsoleWrite("|" & $r & @error)
$r = ControlGetPos($T, "", 999)
ConsoleWrite("|" & $r & @error)
ConsoleWrite("|" & ControlGetText($T, "", 999) & @error))",
     "00000000||0|11|11|11|1", {}, {}},
    {"ClickButtonsAndBoxes",
     R"(ConsoleWrite(ControlClick($T, "", 301) & ControlClick($T, "", "Check me") & ControlClick($T, "", 304, "left", 1)))",
     "111", {{"check", "1"}, {"radio2", "1"}, {"radio1", "0"}}, {"notify 301 0"}},
    {"DoubleClickTogglesTwice",
     R"(ConsoleWrite(ControlClick($T, "", 302, "LEFT", 2))
ConsoleWrite(ControlClick($T, "", 302, "right", 1)))",
     "11", {{"check", "0"}}, {"notify 302 0", "notify 302 0"}},
    {"CheckAndUncheck",
     R"(ControlCommand($T, "", 302, "Check", "")
$n = 0
While ControlCommand($T, "", 302, "IsChecked", "") = 0 And $n < 1000
  Sleep(10)
  $n = $n + 1
WEnd
ConsoleWrite(ControlCommand($T, "", 302, "ISCHECKED", ""))
ControlCommand($T, "", 302, "Check", "")
ControlCommand($T, "", 303, "uncheck", "")
ConsoleWrite(ControlCommand($T, "", 303, "IsChecked", "")))",
     "10", {{"check", "1"}, {"radio1", "0"}}, {}},
    {"UncheckTickedBox",
     R"(ControlClick($T, "", 302)
$n = 0
While ControlCommand($T, "", 302, "IsChecked", "") = 0 And $n < 1000
  Sleep(10)
  $n = $n + 1
WEnd
ControlCommand($T, "", 302, "UnCheck", "")
ConsoleWrite(@error))",
     "0", {{"check", "0"}}, {}},
    {"EditLines",
     R"(ConsoleWrite(ControlCommand($T, "", 306, "GetLineCount", "") & "|" & ControlCommand($T, "", 306, "GetLine", 1))
$r = ControlCommand($T, "", 306, "GetLine", 2)
ConsoleWrite("|" & $r & @error & "|" & ControlCommand($T, "", 306, "GetLine", "3") & @error))",
     "3|First line|1|Third line0", {}, {}},
    {"EditPasteAndSelection",
     R"(ControlCommand($T, "", 305, "EditPaste", "Pasted ")
$r = ControlCommand($T, "", 305, "GetSelected", "")
ConsoleWrite($r & @error))",
     "1", {{"single", "Pasted Single line"}}, {}},
    {"ListBoxByKind",
     R"(ConsoleWrite(ControlCommand($T, "", "ListBox1", "FindString", "Green") & @error)
ConsoleWrite("|" & ControlCommand($T, "", "ListBox1", "SetCurrentSelection", 2) & @error)
ConsoleWrite("|" & ControlCommand($T, "", "ListBox1", "GetCurrentSelection", ""))
ControlCommand($T, "", "ListBox1", "SelectString", "Gr")
ConsoleWrite("|" & ControlCommand($T, "", "ListBox1", "GetCurrentSelection", ""))
ControlCommand($T, "", "ListBox1", "AddString", "Violet")
ConsoleWrite("|" & @error)
ControlCommand($T, "", "ListBox1", "DelString", 0)
ConsoleWrite(@error)
$r = ControlCommand($T, "", "ListBox1", "FindString", "Mauve")
ConsoleWrite("|" & $r & @error))",
     "10|10|Blue|Green|00|-11", {{"list", "0"}, {"list.count", "3"}}, {"notify 309 1", "notify 309 2"}},
    {"ComboBoxByKind",
     R"(ConsoleWrite(ControlCommand($T, "", "ComboBox1", "FindString", "Cherry") & "|")
ControlCommand($T, "", "ComboBox1", "SetCurrentSelection", 1)
ConsoleWrite(ControlCommand($T, "", "ComboBox1", "GetCurrentSelection", "") & "|")
ControlCommand($T, "", "ComboBox1", "SelectString", "Che")
ConsoleWrite(ControlCommand($T, "", "ComboBox1", "GetCurrentSelection", "") & @error & "|")
ControlCommand($T, "", "ComboBox2", "AddString", "Only")
ConsoleWrite(@error)
ControlCommand($T, "", "ComboBox1", "DelString", 0)
ConsoleWrite(@error)
ControlCommand($T, "", 307, "SetCurrentSelection", 0)
ConsoleWrite(@error & "|")
$r = ControlCommand($T, "", "ComboBox2", "GetCurrentSelection", "")
ConsoleWrite($r & @error))",
     "2|Banana|Cherry0|000|1",
     {{"combo", "1"}, {"combo.count", "2"}, {"emptycombo.count", "1"}},
     {"notify 307 1", "notify 307 9"}},
    {"DropDown",
     R"(ControlCommand($T, "", "ComboBox1", "ShowDropDown", "")
ConsoleWrite(@error)
ControlCommand($T, "", "ComboBox1", "HideDropDown", "")
ConsoleWrite(@error))",
     "00", {{"combo.dropped", "0"}}, {"notify 307 7", "notify 307 8"}},
    {"KindComesFromTheControlArgument",
     R"($r = ControlCommand($T, "", 307, "FindString", "Apple")
ConsoleWrite($r & @error)
ControlCommand($T, "", 307, "AddString", "Kiwi")
ConsoleWrite(@error)
$r = ControlCommand($T, "", 305, "NoSuchCommand", "")
ConsoleWrite("|" & $r & @error))",
     "110|11", {{"combo.count", "3"}}, {}},
    {"Tabs",
     R"(ConsoleWrite(ControlCommand($T, "", 312, "CurrentTab", "") & @error)
ControlCommand($T, "", 312, "TabRight", "")
$n = 0
While ControlCommand($T, "", 312, "CurrentTab", "") = 1 And $n < 1000
  Sleep(10)
  $n = $n + 1
WEnd
ConsoleWrite("|" & ControlCommand($T, "", 312, "CurrentTab", ""))
ControlCommand($T, "", 312, "TabLeft", "")
$n = 0
While ControlCommand($T, "", 312, "CurrentTab", "") = 2 And $n < 1000
  Sleep(10)
  $n = $n + 1
WEnd
ConsoleWrite("|" & ControlCommand($T, "", 312, "CurrentTab", "")))",
     "10|2|1", {{"tab", "0"}}, {}},
    {"ShowHideEnableDisable",
     R"(ConsoleWrite(ControlHide($T, "", 301) & ControlCommand($T, "", 301, "IsVisible", ""))
ConsoleWrite(ControlDisable($T, "", 304) & ControlCommand($T, "", 304, "IsEnabled", ""))
ConsoleWrite("|" & ControlShow($T, "", 303) & ControlCommand($T, "", 303, "IsVisible", "")))",
     "1010|11", {{"control.301", "0 1 300,10,90,24"}, {"control.304", "1 0 420,40,110,24"}}, {}},
    {"MoveAndPosition",
     R"($p = ControlGetPos($T, "", 305)
ConsoleWrite($p[0] & "," & $p[1] & "," & $p[2] & "," & $p[3])
ConsoleWrite("|" & ControlMove($T, "", 305, 310, 75, 200))
$p = ControlGetPos($T, "", "Edit2")
ConsoleWrite("|" & $p[0] & "," & $p[1] & "," & $p[2] & "," & $p[3]))",
     "300,70,220,24|1|310,75,200,24", {{"control.305", "1 1 310,75,200,24"}}, {}},
    {"FocusAndFocusName",
     R"(ConsoleWrite(ControlFocus($T, "", 305) & ControlGetFocus($T) & "|" & ControlFocus($T, "", 306) & ControlGetFocus($T, "")))",
     "1Edit2|1Edit3", {{"focus", "306"}}, {}},
    {"StatusBarParts",
     R"(ConsoleWrite(StatusbarGetText($T) & "|" & StatusbarGetText($T, "", 3) & "|")
$r = StatusbarGetText($T, "", 0)
ConsoleWrite($r & @error)
$r = StatusbarGetText($T, "", 4)
ConsoleWrite($r & @error)
$r = StatusbarGetText("No such window", "", 1)
ConsoleWrite($r & @error))",
     "Part one|Part three|111", {}, {}},
    {"ListViewReads",
     R"(ConsoleWrite(ControlListView($T, "", 310, "GetItemCount") & ControlListView($T, "", 310, "GetSubItemCount"))
ConsoleWrite("|" & ControlListView($T, "", 310, "GetText", 2) & "," & ControlListView($T, "", "SysListView321", "gettext", 1, 2))
ConsoleWrite("|" & ControlListView($T, "", 310, "FindItem", "GAMMA") & "," & ControlListView($T, "", 310, "FindItem", "folder", 2))
ConsoleWrite("," & ControlListView($T, "", 310, "FindItem", "nothing"))
$r = ControlListView($T, "", 310, "NoSuchCommand")
ConsoleWrite("|" & $r & @error)
ConsoleWrite("|" & ControlListView($T, "", 310, "ViewChange", "details") & @error))",
     "63|Gamma,folder|2,1,-1|1|10", {}, {}},
    {"ListViewSelection",
     R"(ControlListView($T, "", 310, "Select", 2, 0)
ConsoleWrite(ControlListView($T, "", 310, "GetSelected", 1) & "|")
ControlListView($T, "", 310, "Select", 2, 5)
ControlListView($T, "", 310, "DeSelect", 3, 4)
ConsoleWrite(ControlListView($T, "", 310, "GetSelected") & "|" & ControlListView($T, "", 310, "GetSelected", 1))
ConsoleWrite("|" & ControlListView($T, "", 310, "GetSelectedCount") & ControlListView($T, "", 310, "IsSelected", 5) & ControlListView($T, "", 310, "IsSelected", 4))
ControlListView($T, "", 310, "SelectInvert")
ConsoleWrite("|" & ControlListView($T, "", 310, "GetSelected", 1))
ControlListView($T, "", 310, "SelectAll")
ConsoleWrite("|" & ControlListView($T, "", 310, "GetSelectedCount"))
ControlListView($T, "", 310, "SelectClear")
ConsoleWrite("|" & ControlListView($T, "", 310, "GetSelected", 1) & "|")
ControlListView($T, "", 310, "Select", 0, 0)
ControlListView($T, "", 310, "Select", 3, 4))",
     "2|2|2|5|210|0|1|3|4|6||", {{"listview.selected", "0|3|4"}}, {}},
    {"HandlesNameControls",
     R"($h = ControlGetHandle($T, "", 305)
ConsoleWrite(IsString($h) & ControlGetText($T, "", $h) & "|")
Opt("WinTitleMatchMode", 4)
ConsoleWrite(ControlGetText("", "", "handle=" & $h)))",
     "0Single line|Single line", {}, {}},
};

// caseName names each instance after its row's name field, so every row needs a distinct name that
// is valid as a test name.
INSTANTIATE_TEST_SUITE_P(Controls, ControlFixture, ::testing::ValuesIn(kCases), caseName);

// Caret line and column, set from the test's side.
TEST(ControlEditCaret, LineAndColumn) {
  // This test uses its own target on the same title and moves the caret from the test process
  // instead of from a script.
  TargetProgram target(kTitle, "/controls");
  HWND window = target.waitForWindow();
  ASSERT_NE(window, nullptr);
  // The expected line and column values assume that the script's control 306 is this multi-line
  // edit.
  HWND multi = GetDlgItem(window, target::kMultiEdit);
  const char* script = R"($T = "Controls Target"
ConsoleWrite(ControlCommand($T, "", 306, "GetCurrentLine", "") & "," & ControlCommand($T, "", 306, "GetCurrentCol", "")))";
  const struct {
    WPARAM caret;
    const char* output;
  } positions[] = {{0, "1,1"}, {4, "1,5"}, {12, "2,1"}, {16, "3,3"}};
  for (const auto& p : positions) {
    // Equal start and end give an empty selection, so only the caret moves. SendMessageA returns
    // after the control has handled it, before the script reads the position.
    SendMessageA(multi, EM_SETSEL, p.caret, p.caret);
    EXPECT_EQ(runScript(script).output, p.output) << p.caret;
  }
  // This selects characters 0 to 6 of the single-line edit, so GetSelected must return "Single"
  // with @error 0.
  SendMessageA(GetDlgItem(window, target::kSingleEdit), EM_SETSEL, 0, 6);
  EXPECT_EQ(runScript(R"(ConsoleWrite(ControlCommand("Controls Target", "", 305, "GetSelected", "") & @error))").output,
            "Single0");
}

}  // namespace
}  // namespace wexlar

// The window inspector's JSON against the target program and notepad: what
// it prints must name windows and controls the way scripts do.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <string>

#include "support/desktop_target.h"
#include "support/script_harness.h"
#include "win/window_inspector.h"

namespace wexlar {
namespace {

using nlohmann::json;
using testing::DesktopProcess;
using testing::TargetProgram;
using testing::handleText;

// Returns a pointer into list to the first item whose field equals value, or nullptr. The pointer
// is valid only while list lives.
const json* findBy(const json& list, const char* field, const std::string& value) {
  const auto it = std::find_if(list.begin(), list.end(), [&](const json& item) { return item[field] == value; });
  return it == list.end() ? nullptr : &*it;
}

TEST(WindowInspector, TopLevelWindowsNameTheTarget) {
  TargetProgram target("Inspected Target");
  HWND window = target.waitForWindow();
  ASSERT_NE(window, nullptr);
  // Moving to a known place lets "position" be checked as x, y, width and height: 30, 40, 420,
  // 310.
  MoveWindow(window, 30, 40, 420, 310, TRUE);
  const json windows = json::parse(describeTopLevelWindows());
  ASSERT_TRUE(windows.is_array());
  const json* entry = findBy(windows, "handle", handleText(window));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ((*entry)["title"], "Inspected Target");
  EXPECT_EQ((*entry)["class"], "WexlarTargetWindow");
  EXPECT_EQ((*entry)["pid"], target.process().id());
  EXPECT_EQ((*entry)["position"], json::array({30, 40, 420, 310}));
  EXPECT_EQ((*entry)["state"].get<int>() & 7, 7);  // exists, visible, enabled
}

TEST(WindowInspector, ControlsOfTheTargetByTitle) {
  TargetProgram target("Inspected Controls", "/controls");
  HWND window = target.waitForWindow();
  ASSERT_NE(window, nullptr);
  // The controls with ids 302 and 303 are expected below as "Check me" (reported not visible) and
  // "Radio one" (reported not enabled).
  ShowWindow(GetDlgItem(window, 302), SW_HIDE);
  EnableWindow(GetDlgItem(window, 303), FALSE);
  // "Inspected Con" finds the window by its title's beginning, as a script would.
  const auto described = describeWindowControls("Inspected Con", "");
  ASSERT_TRUE(described.has_value());
  const json info = json::parse(*described);
  EXPECT_EQ(info["handle"], handleText(window));
  EXPECT_EQ(info["title"], "Inspected Controls");
  const json& controls = info["controls"];
  for (const char* cls : {"Button", "Edit", "ComboBox", "ListBox", "SysListView32", "SysTreeView32",
                          "SysTabControl32", "msctls_statusbar32", "msctls_trackbar32", "msctls_progress32",
                          "SysDateTimePick32"})
    EXPECT_NE(findBy(controls, "class", cls), nullptr) << cls;
  // Edit2 is the second Edit among the children. Its id, text and handle must agree with what
  // GetDlgItem gives for 305.
  const json* edit = findBy(controls, "classNN", "Edit2");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ((*edit)["id"], 305);
  EXPECT_EQ((*edit)["text"], "Single line");
  EXPECT_EQ((*edit)["handle"], handleText(GetDlgItem(window, 305)));
  EXPECT_EQ((*edit)["position"], json::array({300, 70, 220, 24}));
  const json* check = findBy(controls, "text", "Check me");
  ASSERT_NE(check, nullptr);
  EXPECT_EQ((*check)["visible"], false);
  EXPECT_EQ((*findBy(controls, "text", "Radio one"))["enabled"], false);
  EXPECT_EQ((*findBy(controls, "text", "Radio two"))["enabled"], true);
  // Every ClassNN it prints names that very control in a script.
  for (const json& control : controls) {
    const std::string script = "ConsoleWrite(ControlGetHandle(\"Inspected Controls\", \"\", \"" +
                               control["classNN"].get<std::string>() + "\"))";
    EXPECT_EQ(runScript(script).output, control["handle"].get<std::string>()) << control["classNN"];
  }
  // No matching window gives an empty optional rather than empty JSON.
  EXPECT_FALSE(describeWindowControls("No window has this title", "").has_value());
}

TEST(WindowInspector, NotepadEditAndStatusBar) {
  const testing::NotepadSettingsRemover removeSettings;
  DesktopProcess notepad("notepad.exe");
  HWND window = notepad.waitForWindow("Notepad");
  ASSERT_NE(window, nullptr);
  // The title comes a moment after the window, and notepad empties its edit
  // as it takes the title: the text goes in once the title is there.
  std::optional<std::string> described;
  // Up to 500 tries 20 ms apart, about ten seconds, waiting for the "Untitled - Notepad" title to
  // appear.
  for (int turn = 0; turn < 500 && !described; ++turn) {
    described = describeWindowControls("Untitled - Notepad", "");
    if (!described) Sleep(20);
  }
  ASSERT_TRUE(described.has_value());
  HWND editControl = FindWindowExA(window, nullptr, "Edit", nullptr);
  ASSERT_NE(editControl, nullptr);
  // The text is set only after the title is there, and it holds quotes so the inspector's JSON
  // escaping is checked when the output is parsed back.
  SendMessageA(editControl, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("inspected \"quoted\" text"));
  described = describeWindowControls("Untitled - Notepad", "");
  ASSERT_TRUE(described.has_value());
  const json info = json::parse(*described);
  EXPECT_EQ(info["class"], "Notepad");
  const json* edit = findBy(info["controls"], "classNN", "Edit1");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ((*edit)["text"], "inspected \"quoted\" text");
  // The classNN is the class name followed by the instance number, so the first status bar is
  // "msctls_statusbar321".
  EXPECT_NE(findBy(info["controls"], "classNN", "msctls_statusbar321"), nullptr);
}

}  // namespace
}  // namespace wexlar

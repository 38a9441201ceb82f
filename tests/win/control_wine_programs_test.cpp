// The control built-ins against Wine's own notepad and regedit: an edit box
// and a status bar of one program, a list view of another read across
// processes.
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel_handles.h"
#include "support/desktop_target.h"
#include "support/script_harness.h"
#include "win/foreign_buffers.h"

namespace wexlar {
namespace {

using testing::DesktopProcess;

using testing::NotepadSettingsRemover;

TEST(ControlWinePrograms, NotepadEditAndStatusBar) {
  // This is declared before the notepad process, so it is destroyed after it.
  const NotepadSettingsRemover removeSettings;
  DesktopProcess notepad("notepad.exe");
  ASSERT_TRUE(notepad.running());
  ASSERT_NE(notepad.waitForWindow("Notepad"), nullptr);
  EXPECT_EQ(scriptOutput(R"(WinWait("Untitled - Notepad", "", 10)
$n = 0
While StatusbarGetText("Untitled - Notepad") = "" And $n < 1000
  Sleep(10)
  $n = $n + 1
WEnd
$T = "Untitled - Notepad"
ConsoleWrite(StatusbarGetText($T) & "|" & ControlSetText($T, "", "Edit1", "one" & @CRLF & "two") & "|")
ConsoleWrite(ControlGetText($T, "", "Edit1") = "one" & @CRLF & "two")
ConsoleWrite("|" & ControlCommand($T, "", "Edit1", "GetLineCount", "") & ControlCommand($T, "", "Edit1", "GetLine", 2))
ControlCommand($T, "", "Edit1", "EditPaste", ">")
ConsoleWrite("|" & ControlCommand($T, "", "Edit1", "GetLine", 1) & "|" & ControlFocus($T, "", "Edit1") & ControlGetFocus($T)))"),
            "Ln 1, Col 1|1|1|2two|>one|1Edit1");
  EXPECT_EQ(foreignBuffers().slotsInUse(), 0u);
}

// Regedit opens the key named by its LastKey value; the test prepares a key
// of its own, points LastKey at it, and puts both back afterwards.
class RegeditKey {
 public:
  // kSettings is where LastKey is kept under HKEY_CURRENT_USER, and kKey is the key this test
  // creates and later deletes.
  static constexpr const char* kSettings = "Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\Regedit";
  static constexpr const char* kKey = "Software\\WexlarControlListView";

  RegeditKey() {
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    const UniqueRegKey owned(key);
    // The lengths 6 and 7 include each string's terminating zero.
    RegSetValueExA(key, "Alpha", 0, REG_SZ, reinterpret_cast<const BYTE*>("first"), 6);
    RegSetValueExA(key, "Beta", 0, REG_SZ, reinterpret_cast<const BYTE*>("second"), 7);
    HKEY settings = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, kSettings, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &settings, nullptr);
    const UniqueRegKey ownedSettings(settings);
    // A LastKey value that was already there is saved. Its size includes the terminating zero,
    // which the "- 1" drops.
    char previous[1024];
    DWORD size = sizeof previous;
    if (RegQueryValueExA(settings, "LastKey", nullptr, nullptr, reinterpret_cast<BYTE*>(previous), &size) ==
        ERROR_SUCCESS)
      previous_ = std::string(previous, size ? size - 1 : 0), hadPrevious_ = true;
    // LastKey is given the full path including the root name,
    // "HKEY_CURRENT_USER\Software\WexlarControlListView".
    const std::string last = std::string("HKEY_CURRENT_USER\\") + kKey;
    RegSetValueExA(settings, "LastKey", 0, REG_SZ, reinterpret_cast<const BYTE*>(last.c_str()),
                   static_cast<DWORD>(last.size() + 1));
  }
  // The destructor deletes the test key, then writes back the saved LastKey, or removes the value
  // if there was none before.
  ~RegeditKey() {
    RegDeleteTreeA(HKEY_CURRENT_USER, kKey);
    HKEY settings = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettings, 0, KEY_WRITE, &settings) != ERROR_SUCCESS) return;
    const UniqueRegKey owned(settings);
    if (hadPrevious_)
      RegSetValueExA(settings, "LastKey", 0, REG_SZ, reinterpret_cast<const BYTE*>(previous_.c_str()),
                     static_cast<DWORD>(previous_.size() + 1));
    else
      RegDeleteValueA(settings, "LastKey");
  }

 private:
  std::string previous_;
  bool hadPrevious_ = false;
};

// The key is declared first, so LastKey points at the test key before regedit starts, and the
// settings are put back only after regedit is destroyed.
TEST(ControlWinePrograms, RegeditListViewAcrossProcesses) {
  const RegeditKey key;
  DesktopProcess regedit("regedit.exe");
  ASSERT_TRUE(regedit.running());
  ASSERT_NE(regedit.waitForWindow("RegEdit_RegEdit"), nullptr);
  // FindItem is polled until Beta is listed, and the upper-case lookup must give the same index.
  // "33" is GetItemCount and GetSubItemCount printed together. "second,Beta" is Beta's column-2
  // text followed by its own name. The last two checks print 1 when the status bar names the test
  // key, and when id 2002 and "SysTreeView321" give the same handle.
  EXPECT_EQ(scriptOutput(R"($T = "Registry Editor"
WinWait($T, "", 10)
$n = 0
While ControlListView($T, "", 2003, "FindItem", "Beta") < 0 And $n < 1000
  Sleep(10)
  $n = $n + 1
WEnd
$beta = ControlListView($T, "", 2003, "FindItem", "BETA")
ConsoleWrite(ControlListView($T, "", 2003, "GetItemCount") & ControlListView($T, "", 2003, "GetSubItemCount"))
ConsoleWrite("|" & ControlListView($T, "", 2003, "GetText", $beta, 2) & "," & ControlListView($T, "", 2003, "GetText", $beta))
ControlListView($T, "", 2003, "Select", $beta)
ConsoleWrite("|" & ($beta = ControlListView($T, "", 2003, "GetSelected")) & ControlListView($T, "", 2003, "GetSelectedCount"))
ConsoleWrite("|" & (StringInStr(StatusbarGetText($T), "WexlarControlListView") > 0))
ConsoleWrite("|" & (ControlGetHandle($T, "", 2002) = ControlGetHandle($T, "", "SysTreeView321"))))"),
            "33|second,Beta|11|1|1");
  // Every reading of regedit's list view across processes must have given its buffer slots back.
  EXPECT_EQ(foreignBuffers().slotsInUse(), 0u);
}

}  // namespace
}  // namespace wexlar

// The file dialogs and the folder browser driven from a helper thread: a
// chosen file, a typed path, a multiple selection, a cancel.
#include <windows.h>
#include <commdlg.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/dialog_driver.h"
#include "support/script_harness.h"

namespace wexlar {
namespace {

using testing::DialogHelper;
using testing::pressDialogButton;
using testing::waitForOwnDialog;

// The common dialog answers CDM_SETCONTROLTEXT and CDM_GETSPEC for this field, so the helper below
// can both read and type into it.
constexpr int kFileNameCombo = 0x47C;  // the file name field of the common dialogs

// A fresh folder in the temporary directory with two text files, removed
// with the object.
class FolderWithFiles {
 public:
  // The name carries the process ID, so separate test processes get separate folders.
  // create_directories does not fail if the folder already exists. Each file holds its own name as
  // its text.
  FolderWithFiles() {
    char base[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, base);
    path_ = std::string(base) + "wexlar-filedlg-" + std::to_string(GetCurrentProcessId());
    std::filesystem::create_directories(path_);
    for (const char* name : {"alpha.txt", "beta.txt"}) std::ofstream(path_ + "\\" + name) << name;
  }
  // The error_code overload keeps the destructor from throwing; if removal fails, the folder stays
  // behind.
  ~FolderWithFiles() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // Copies are refused because each copy would remove the same folder when destroyed.
  FolderWithFiles(const FolderWithFiles&) = delete;
  FolderWithFiles& operator=(const FolderWithFiles&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Types `name` into the dialog's file name field and presses OK (or Cancel
// when `name` is nullptr).
void answer(HWND dialog, const char* name) {
  if (!name) {
    pressDialogButton(dialog, IDCANCEL);
    return;
  }
  // For a multiple selection the text is quoted names separated by a blank, as in the "FD Multi"
  // row; a full path, as in "FD Typed", works as well.
  SendMessageA(dialog, CDM_SETCONTROLTEXT, kFileNameCombo, reinterpret_cast<LPARAM>(name));
  pressDialogButton(dialog, IDOK);
}

TEST(FileDialogs, ReturnTheChosenTypedOrMultiplePathsAndCancel) {
  FolderWithFiles folder;
  const std::string& dir = folder.path();
  const std::string typed = dir + "\\typed-new.txt";
  // output is what the script writes: the call's result, a slash, then @error. For example, a
  // cancel gives an empty result and error 1, so "/1".
  const struct {
    std::string title, call, typed, output;
    bool cancel;
  } cases[] = {
      {"FD Open", "FileOpenDialog('FD Open', '" + dir + "', 'Text files (*.txt)')", "alpha.txt",
       dir + "\\alpha.txt/0", false},
      {"FD Typed", "FileSaveDialog('FD Typed', '" + dir + "', 'Any (*.*)', 0)", typed, typed + "/0", false},
      {"FD Multi", "FileOpenDialog('FD Multi', '" + dir + "', 'Text (*.txt;*.log)', 4)", "\"alpha.txt\" \"beta.txt\"",
       dir + "|alpha.txt|beta.txt/0", false},
      {"FD Default", "FileSaveDialog('FD Default', '" + dir + "', 'Text (*.txt)', 0, 'beta.txt')", "", "", true},
      {"FD Cancel", "FileOpenDialog('FD Cancel', '" + dir + "', 'Text (*.txt)')", "", "/1", true},
  };
  for (const auto& c : cases) {
    bool seen = false;
    std::string defaultName;
    ScriptResult result;
    {
      // The block bounds the helper's lifetime to this one script run, so every case gets its own
      // helper.
      DialogHelper helper([&] {
        HWND box = waitForOwnDialog(c.title);
        seen = box != nullptr;
        if (!box) return;
        char text[MAX_PATH] = {};
        // CDM_GETSPEC gives the file name field's text. For "FD Default" this is the default name
        // passed as the call's fifth argument, read before the dialog is cancelled.
        SendMessageA(box, CDM_GETSPEC, sizeof text, reinterpret_cast<LPARAM>(text));
        defaultName = text;
        answer(box, c.cancel ? nullptr : c.typed.c_str());
      });
      result = runScript("$r = " + c.call + "\nConsoleWrite($r & '/' & @error)");
    }
    EXPECT_TRUE(seen) << c.title;
    // "FD Default" checks the preset name instead of its output field. Since it is cancelled, its
    // script writes "/1".
    if (c.title == "FD Default") {
      EXPECT_EQ(defaultName, "beta.txt");
      EXPECT_EQ(result.output, "/1");
    } else {
      EXPECT_EQ(result.output, c.output) << c.title;
    }
  }
}

TEST(FileDialogs, AFilterWithoutBracketsIsAScriptError) {
  // A filter needs a bracketed pattern. Plain text and a pair in the wrong order, ")(", both end
  // the script with error 144.
  for (const char* call : {"FileOpenDialog('t', '', 'Text files')", "FileSaveDialog('t', '', '*.txt)(')"}) {
    EXPECT_EQ(runScript(call).lastError, 144) << call;
  }
}

TEST(FileSelectFolder, CancelGivesErrorOne) {
  bool seen = false;
  ScriptResult result;
  {
    DialogHelper helper([&] {
      HWND box = waitForOwnDialog("Browse for Folder");
      seen = box != nullptr;
      if (box) pressDialogButton(box, IDCANCEL);
    });
    result = runScript("$r = FileSelectFolder('Pick one', '')\nConsoleWrite('[' & $r & ']' & @error)");
  }
  EXPECT_TRUE(seen);
  // A cancelled folder browser gives an empty string inside the brackets and @error 1.
  EXPECT_EQ(result.output, "[]1");
}

TEST(FileSelectFolder, OkChoosesTheRootFolderGiven) {
  // The browse tree starts at the root given, which is selected at first.
  FolderWithFiles folder;
  bool seen = false;
  ScriptResult result;
  {
    DialogHelper helper([&] {
      HWND box = waitForOwnDialog("Browse for Folder");
      seen = box != nullptr;
      if (box) pressDialogButton(box, IDOK);
    });
    result = runScript("$r = FileSelectFolder('Pick one', '" + folder.path() + "', 2)\nConsoleWrite($r & '/' & @error)");
  }
  EXPECT_TRUE(seen);
  EXPECT_EQ(result.output, folder.path() + "/0");
}

}  // namespace
}  // namespace wexlar

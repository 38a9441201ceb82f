// Copying, moving, deleting, directories and searches, run from scripts
// against real files and checked from the file system's side.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "builtins/file_test_folder.h"
#include "res/script_errors.h"

namespace wexlar {
namespace {

using testing::FileTestFolder;

class FileOpsScript : public FileTestFolder {
 protected:
  // The test folder reached through drive Z: (the whole Linux file system),
  // for moves between two drives that stay inside the Wine prefix.
  std::string folderOnDriveZ() const {
    using UnixName = char*(CDECL*)(LPCWSTR);
    const auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName) return {};
    const std::wstring wide(folder_.begin(), folder_.end());
    char* unix = unixName(wide.c_str());
    if (!unix) return {};
    std::string path = std::string("Z:") + unix;
    HeapFree(GetProcessHeap(), 0, unix);
    for (char& c : path) c = c == '/' ? '\\' : c;
    return path;
  }
};

TEST_F(FileOpsScript, CopyHonoursOverwrite) {
  writeFile("a", "new");
  writeFile("b", "old");
  const ScriptResult r = run(
      "ConsoleWrite(FileCopy($d & \"\\a\", $d & \"\\b\") & \" \")\n"
      "ConsoleWrite(FileCopy($d & \"\\a\", $d & \"\\b\", 1) & FileCopy($d & \"\\a\", $d & \"\\c\") & "
      "FileCopy($d & \"\\missing*\", $d & \"\\x\"))");
  EXPECT_EQ(r.output, "0 110");
  EXPECT_EQ(readFile("a"), "new");
  EXPECT_EQ(readFile("b"), "new");
  EXPECT_EQ(readFile("c"), "new");
}

TEST_F(FileOpsScript, CopyOrMoveOntoItselfFailsAndKeepsTheFile) {
  writeFile("keep.txt", "precious");
  char shortName[MAX_PATH];
  ASSERT_GT(GetShortPathNameA(path("keep.txt").c_str(), shortName, MAX_PATH), 0u);
  for (const std::string& other : {path("keep.txt"), path("KEEP.TXT"), std::string(shortName), folder_ + "\\.\\keep.txt"}) {
    const ScriptResult r = run("ConsoleWrite(FileCopy($d & \"\\keep.txt\", \"" + other + "\", 1) & FileMove($d & "
                               "\"\\keep.txt\", \"" + other + "\", 1) & FileCopy($d & \"\\*.txt\", $d & \"\\*.*\", 1))");
    EXPECT_EQ(r.output, "000") << other;
    EXPECT_EQ(readFile("keep.txt"), "precious") << other;
  }
}

TEST_F(FileOpsScript, WildcardCopyRenamesEachExtension) {
  writeFile("one.txt", "1");
  writeFile("two.txt", "2");
  writeFile("skip.dat", "3");
  ASSERT_TRUE(CreateDirectoryA(path("out").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(path("sub.txt").c_str(), nullptr));
  const ScriptResult r = run("ConsoleWrite(FileCopy($d & \"\\*.txt\", $d & \"\\out\\*.bak\"))");
  EXPECT_EQ(r.output, "1");
  EXPECT_EQ(readFile("out\\one.bak"), "1");
  EXPECT_EQ(readFile("out\\two.bak"), "2");
  EXPECT_FALSE(exists("out\\skip.bak"));
  EXPECT_FALSE(exists("out\\sub.bak"));
  EXPECT_TRUE(exists("one.txt"));
}

TEST_F(FileOpsScript, MoveRenamesOnOneDriveAndCopiesBetweenTwo) {
  writeFile("a.txt", "moved");
  writeFile("b.txt", "across");
  writeFile("target.txt", "old");
  const std::string onZ = folderOnDriveZ();
  ASSERT_FALSE(onZ.empty());
  const ScriptResult r = run(
      "ConsoleWrite(FileMove($d & \"\\a.txt\", $d & \"\\target.txt\") & FileMove($d & \"\\a.txt\", $d & "
      "\"\\target.txt\", 1) & FileMove($d & \"\\b.txt\", \"" + onZ + "\\c.txt\"))");
  EXPECT_EQ(r.output, "011");
  EXPECT_FALSE(exists("a.txt"));
  EXPECT_EQ(readFile("target.txt"), "moved");
  EXPECT_FALSE(exists("b.txt"));
  EXPECT_EQ(readFile("c.txt"), "across");
}

TEST_F(FileOpsScript, DeleteTakesFilesAndLeavesFolders) {
  writeFile("a.txt", "");
  writeFile("b.log", "");
  ASSERT_TRUE(CreateDirectoryA(path("sub").c_str(), nullptr));
  writeFile("sub\\deep.txt", "");
  const ScriptResult r = run(
      "ConsoleWrite(FileDelete($d & \"\\*.txt\") & FileDelete($d & \"\\*.txt\") & FileDelete($d & \"\\sub\\\") & "
      "FileDelete($d) & FileDelete($d))");
  EXPECT_EQ(r.output, "10110");
  EXPECT_FALSE(exists("a.txt"));
  EXPECT_FALSE(exists("b.log"));
  EXPECT_FALSE(exists("sub\\deep.txt"));
  EXPECT_TRUE(isFolder("sub"));
  writeFile("locked", "x");
  ASSERT_TRUE(SetFileAttributesA(path("locked").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(run("ConsoleWrite(FileDelete($d & \"\\locked\"))").output, "0");
  EXPECT_TRUE(exists("locked"));
}

TEST_F(FileOpsScript, DirCreateMakesEveryLevel) {
  writeFile("file", "");
  const ScriptResult r = run(
      "ConsoleWrite(DirCreate($d & \"\\a\\b\\c\") & DirCreate($d & \"\\a\\b\\c\") & DirCreate($d & \"\\x\\y\\\") & "
      "DirCreate($d & \"\\file\") & DirCreate($d & \"\\file\\sub\"))");
  EXPECT_EQ(r.output, "11100");
  EXPECT_TRUE(isFolder("a\\b\\c"));
  EXPECT_TRUE(isFolder("x\\y"));
}

TEST_F(FileOpsScript, DirCopyMoveAndRemove) {
  ASSERT_TRUE(CreateDirectoryA(path("src").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(path("src\\inner").c_str(), nullptr));
  writeFile("src\\inner\\f.txt", "content");
  ASSERT_TRUE(CreateDirectoryA(path("taken").c_str(), nullptr));
  const ScriptResult r = run(
      "ConsoleWrite(DirCopy($d & \"\\src\", $d & \"\\copy\\two\") & DirCopy($d & \"\\src\", $d & \"\\taken\") & "
      "DirCopy($d & \"\\src\", $d & \"\\taken\", 1) & DirCopy($d & \"\\src\", $d & \"\\src\\inner\\again\", 1) & "
      "DirCopy($d & \"\\nothing\", $d & \"\\n2\") & \" \")\n"
      "ConsoleWrite(DirMove($d & \"\\copy\", $d & \"\\taken\") & DirMove($d & \"\\copy\", $d & \"\\moved\") & "
      "DirMove($d & \"\\moved\", $d & \"\\moved\\below\") & \" \")\n"
      "ConsoleWrite(DirRemove($d & \"\\taken\") & DirRemove($d & \"\\taken\", 1) & DirRemove($d & \"\\taken\", 1))\n");
  EXPECT_EQ(r.output, "10100 010 010");
  EXPECT_EQ(readFile("moved\\two\\inner\\f.txt"), "content");
  EXPECT_FALSE(exists("copy"));
  EXPECT_FALSE(exists("taken"));
  EXPECT_FALSE(exists("src\\inner\\again"));
  EXPECT_EQ(readFile("src\\inner\\f.txt"), "content");
}

// A folder move never replaces a file, and a move that leaves the folder
// where it was reports failure.
TEST_F(FileOpsScript, DirMoveRefusesWhatItCannotDo) {
  ASSERT_TRUE(CreateDirectoryA(path("parent").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(path("parent\\child").c_str(), nullptr));
  writeFile("parent\\child\\f.txt", "kept");
  writeFile("file.txt", "precious");
  const ScriptResult r = run(
      "ConsoleWrite(DirMove($d & \"\\parent\\child\", $d & \"\\file.txt\") & "
      "DirMove($d & \"\\parent\\child\", $d & \"\\file.txt\", 1) & "
      "DirMove($d & \"\\parent\\child\", $d & \"\\parent\", 1) & "
      "DirMove($d & \"\\parent\\child\", $d & \"\\parent\\child\", 1) & "
      "DirMove($d & \"\\parent\", $d & \"\\parent\\child\\in\", 1) & "
      "DirCopy($d & \"\\parent\", $d & \"\\file.txt\", 1))");
  EXPECT_EQ(r.output, "000000");
  EXPECT_EQ(readFile("file.txt"), "precious");
  EXPECT_EQ(readFile("parent\\child\\f.txt"), "kept");
}

TEST_F(FileOpsScript, SearchesHandOutTheFirstNameFirst) {
  writeFile("only.txt", "");
  const ScriptResult r = run(
      "$none = FileFindFirstFile($d & \"\\*.none\")\n"
      "ConsoleWrite($none & @error & \" \")\n"
      "$s = FileFindFirstFile($d & \"\\*\")\n"
      "$names = \"\"\n"
      "While 1\n"
      "  $n = FileFindNextFile($s)\n"
      "  If @error Then ExitLoop\n"
      "  $names = $names & \"[\" & $n & \"]\"\n"
      "Wend\n"
      "ConsoleWrite($names & \" \" & $s & \"|\")\n"
      "FileClose($s)\n"
      "FileFindNextFile($s)\n");
  EXPECT_EQ(r.output.substr(0, r.output.find('|') + 1), "-10 [.][..][only.txt] 0|");
  EXPECT_EQ(r.lastError, static_cast<int>(ScriptError::InvalidFileHandle));
  const ScriptResult readSearch = run("$s = FileFindFirstFile($d & \"\\*\")\nFileRead($s, 1)");
  EXPECT_EQ(readSearch.lastError, static_cast<int>(ScriptError::InvalidFileHandle));
  const ScriptResult full = run(
      "For $i = 0 To 64\n  FileFindFirstFile($d & \"\\*\")\nNext\nConsoleWrite(\"not reached\")");
  EXPECT_EQ(full.lastError, static_cast<int>(ScriptError::TooManyOpenFiles));
  EXPECT_EQ(full.output.find("not reached"), std::string::npos);
}

TEST_F(FileOpsScript, ExistsAndChangeDir) {
  writeFile("here.txt", "");
  char before[MAX_PATH];
  ASSERT_GT(GetCurrentDirectoryA(MAX_PATH, before), 0u);
  const ScriptResult r = run(
      "ConsoleWrite(FileExists($d & \"\\here.txt\") & FileExists($d & \"\\h*.t?t\") & FileExists($d & \"\\x*\") & "
      "FileExists($d) & FileChangeDir($d & \"\\nowhere\") & FileChangeDir($d) & FileExists(\"here.txt\"))");
  char after[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, after);
  SetCurrentDirectoryA(before);
  EXPECT_EQ(r.output, "1101011");
  EXPECT_EQ(std::string(after), folder_);
}

}  // namespace
}  // namespace wexlar

// Copying, moving, deleting, directories and searches, run from scripts
// against real files and checked from the file system's side.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <string_view>

#include "builtins/file_test_folder.h"
#include "res/script_errors.h"

namespace wexlar {
namespace {

using testing::FileTestFolder;
using testing::removeTree;

// Adds to the per-test folder a second path to that same folder through drive Z:, so a move can
// cross drives and its result can still be read back through folder_.
class FileOpsScript : public FileTestFolder {
 protected:
  // The test folder reached through drive Z: (the whole Linux file system),
  // for moves between two drives that stay inside the Wine prefix.
  std::string folderOnDriveZ() const {
    using UnixName = char*(CDECL*)(LPCWSTR);
    // Looks up wine_get_unix_file_name by name in kernel32; when it is not exported, the lookup
    // gives null and the helper returns an empty path.
    const auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    // An empty result makes the cross-drive test stop at its ASSERT_FALSE instead of building a Z:
    // path from nothing.
    if (!unixName) return {};
    // Each byte of folder_ becomes one wide character, because the looked-up call takes a wide
    // name.
    const std::wstring wide(folder_.begin(), folder_.end());
    // The returned Unix name lives on the process heap; it is copied into path before the HeapFree
    // below.
    char* unix = unixName(wide.c_str());
    if (!unix) return {};
    std::string path = std::string("Z:") + unix;
    HeapFree(GetProcessHeap(), 0, unix);
    // The Unix name uses '/'; it is turned into '\' so that the Z: path has the same form as the
    // other paths the script joins with "\\".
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
  // "0 110" traces as follows: copying onto the existing b without the flag gives 0, then the
  // space; with flag 1 it gives 1; copying to the new c gives 1; and a pattern that matches
  // nothing gives 0.
  EXPECT_EQ(r.output, "0 110");
  EXPECT_EQ(readFile("a"), "new");
  EXPECT_EQ(readFile("b"), "new");
  EXPECT_EQ(readFile("c"), "new");
}

TEST_F(FileOpsScript, CopyOrMoveOntoItselfFailsAndKeepsTheFile) {
  writeFile("keep.txt", "precious");
  char shortName[MAX_PATH];
  ASSERT_GT(GetShortPathNameA(path("keep.txt").c_str(), shortName, MAX_PATH), 0u);
  // These are four spellings of one file: the exact name, another letter case, the 8.3 short name,
  // and a path through "\.\". Each must count as the source itself.
  for (const std::string& other : {path("keep.txt"), path("KEEP.TXT"), std::string(shortName), folder_ + "\\.\\keep.txt"}) {
    // The third call copies *.txt onto *.*, which maps every found name to itself, so it too
    // targets the source.
    const ScriptResult r = run("ConsoleWrite(FileCopy($d & \"\\keep.txt\", \"" + other + "\", 1) & FileMove($d & "
                               "\"\\keep.txt\", \"" + other + "\", 1) & FileCopy($d & \"\\*.txt\", $d & \"\\*.*\", 1))");
    // All three calls must fail even with overwrite 1, and keep.txt must still hold its bytes.
    EXPECT_EQ(r.output, "000") << other;
    EXPECT_EQ(readFile("keep.txt"), "precious") << other;
  }
}

TEST_F(FileOpsScript, WildcardCopyRenamesEachExtension) {
  writeFile("one.txt", "1");
  writeFile("two.txt", "2");
  writeFile("skip.dat", "3");
  ASSERT_TRUE(CreateDirectoryA(path("out").c_str(), nullptr));
  // The folder sub.txt also matches *.txt. The check at 151 shows that only files are copied.
  ASSERT_TRUE(CreateDirectoryA(path("sub.txt").c_str(), nullptr));
  // The "*.bak" destination keeps each found base name and swaps its extension, so one.txt becomes
  // one.bak.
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
  // onZ names the test folder itself, so c.txt written through Z: is read back at 168 through
  // folder_.
  const std::string onZ = folderOnDriveZ();
  ASSERT_FALSE(onZ.empty());
  const ScriptResult r = run(
      "ConsoleWrite(FileMove($d & \"\\a.txt\", $d & \"\\target.txt\") & FileMove($d & \"\\a.txt\", $d & "
      "\"\\target.txt\", 1) & FileMove($d & \"\\b.txt\", \"" + onZ + "\\c.txt\"))");
  // "011" traces as follows: a move onto the existing target.txt without the flag gives 0, with
  // flag 1 it replaces the target and gives 1, and the move across drives gives 1.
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
  // "10110" traces as follows: *.txt takes a.txt (1); a second *.txt finds nothing (0); "sub\"
  // takes deep.txt (1); the bare folder takes the remaining b.log (1); and a second bare-folder
  // delete finds no files left (0).
  EXPECT_EQ(r.output, "10110");
  EXPECT_FALSE(exists("a.txt"));
  EXPECT_FALSE(exists("b.log"));
  EXPECT_FALSE(exists("sub\\deep.txt"));
  EXPECT_TRUE(isFolder("sub"));
  writeFile("locked", "x");
  // A read-only file must make FileDelete report 0 and stay on disk.
  ASSERT_TRUE(SetFileAttributesA(path("locked").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(run("ConsoleWrite(FileDelete($d & \"\\locked\"))").output, "0");
  EXPECT_TRUE(exists("locked"));
}

TEST_F(FileOpsScript, DirCreateMakesEveryLevel) {
  writeFile("file", "");
  const ScriptResult r = run(
      "ConsoleWrite(DirCreate($d & \"\\a\\b\\c\") & DirCreate($d & \"\\a\\b\\c\") & DirCreate($d & \"\\x\\y\\\") & "
      "DirCreate($d & \"\\file\") & DirCreate($d & \"\\file\\sub\"))");
  // "11100" traces as follows: all three levels are made (1); an existing folder still counts as
  // success (1); a trailing backslash is accepted (1); a name held by a file fails (0); and a
  // folder below that file fails (0).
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
  // For DirCopy, "10100" means: missing parents of copy\two are made (1), the existing taken is
  // refused without the flag (0) and accepted with it (1), a copy into its own subtree is refused
  // (0), and a missing source fails (0). For DirMove, "010" means: the existing taken is refused,
  // the move to moved succeeds, and a move into itself fails. For DirRemove, "010" means: the
  // non-empty taken is refused without recursion, removed with it, then already gone.
  EXPECT_EQ(r.output, "10100 010 010");
  // The file reached through moved\two shows that the move carried along the tree the first
  // DirCopy built.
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
  // Six refusals: a folder onto a file, without and with the flag; a child onto its own parent; a
  // folder onto itself; a parent into its own child; and a folder copied onto a file.
  EXPECT_EQ(r.output, "000000");
  EXPECT_EQ(readFile("file.txt"), "precious");
  EXPECT_EQ(readFile("parent\\child\\f.txt"), "kept");
}

// Every copy, move and removal against the shapes of source and destination
// that can go wrong: what it returns and, read from the file system, what is
// left. Each row starts from the same layout; a change "-X" removes X and all
// below it, "+X\" adds a folder, "+X=C" a file X holding C (or changes it).
class FileOpsShapes : public FileOpsScript {
 protected:
  // Each row is rebuilt from nothing. The entries made here must match the starting map in
  // layoutAfter, or every row's comparison differs.
  void makeLayout() {
    removeTree(folder_);
    ASSERT_TRUE(CreateDirectoryA(folder_.c_str(), nullptr));
    for (const char* folder : {"src", "src\\sub", "dst"}) ASSERT_TRUE(CreateDirectoryA(path(folder).c_str(), nullptr));
    writeFile("src\\f.txt", "S");
    writeFile("src\\sub\\g.txt", "G");
    writeFile("dst\\h.txt", "H");
    writeFile("file.txt", "F");
    writeFile("one.txt", "O");
  }

  // Folders as "name\", files as "name=content", in name order.
  void listTree(const std::string& below, std::map<std::string, std::string>& entries) const {
    WIN32_FIND_DATAA found;
    // Keys are relative to folder_ ("src\sub\g.txt"), so they line up with the names layoutAfter
    // builds.
    const UniqueFindHandle search(FindFirstFileA(path(below + "*").c_str(), &found));
    if (!search) return;
    do {
      const std::string name = below + found.cFileName;
      // Without skipping "." and "..", the recursion would list the same folder again and again.
      if (std::string_view(found.cFileName) == "." || std::string_view(found.cFileName) == "..") continue;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        // A folder's key ends in '\' and has no content; its children follow under the same
        // prefix.
        entries[name + "\\"] = "";
        listTree(name + "\\", entries);
      } else {
        entries[name] = readFile(name);
      }
    } while (FindNextFileA(search.get(), &found));
  }

  static std::string shown(const std::map<std::string, std::string>& entries) {
    std::string text;
    for (const auto& [name, content] : entries) text += name + (name.back() == '\\' ? "" : "=" + content) + " ";
    return text;
  }

  std::string onDisk() const {
    std::map<std::string, std::string> entries;
    listTree("", entries);
    return shown(entries);
  }

  std::string layoutAfter(std::string_view changes) const {
    std::map<std::string, std::string> entries{{"src\\", ""},     {"src\\f.txt", "S"}, {"src\\sub\\", ""},
                                               {"src\\sub\\g.txt", "G"}, {"dst\\", ""},  {"dst\\h.txt", "H"},
                                               {"file.txt", "F"}, {"one.txt", "O"}};
    std::istringstream words{std::string(changes)};
    for (std::string change; words >> change;) {
      // The first character is the sign. Any sign other than '-' is taken as adding or changing.
      const std::string name = change.substr(1);
      if (change[0] == '-') {
        std::erase_if(entries, [&](const auto& entry) {
          // Matches the name as a file, as a folder key, and everything below it. "-src" drops all
          // four src entries, while "-src\f.txt" drops only that file.
          return entry.first == name || entry.first == name + "\\" || entry.first.starts_with(name + "\\");
        });
      } else if (const std::size_t equals = name.find('='); equals != std::string::npos) {
        // The name is split at its first '=', so "+file.txt=O" sets entries["file.txt"] to "O".
        entries[name.substr(0, equals)] = name.substr(equals + 1);
      } else {
        // With no '=', the name is stored as given. "+new\" keeps its backslash and so becomes a
        // folder key.
        entries[name] = "";
      }
    }
    return shown(entries);
  }
};

TEST_F(FileOpsShapes, NothingIsLostAndNoFailureIsCalledSuccess) {
  struct Row {
    const char* calls;
    const char* result;
    const char* changes;
  };
  const Row rows[] = {
      // missing source, destination an existing file, the source itself, into a folder
      {"FileCopy($d & '\\missing', $d & '\\new')", "0", ""},
      {"FileCopy($d & '\\one.txt', $d & '\\file.txt') & FileCopy($d & '\\one.txt', $d & '\\one.txt', 1)", "00", ""},
      {"FileCopy($d & '\\one.txt', $d & '\\file.txt', 1)", "1", "+file.txt=O"},
      {"FileCopy($d & '\\one.txt', $d & '\\dst')", "1", "+dst\\one.txt=O"},
      {"FileCopy($d & '\\src', $d & '\\file.txt')", "0", ""},
      {"FileMove($d & '\\missing', $d & '\\new')", "0", ""},
      {"FileMove($d & '\\one.txt', $d & '\\file.txt') & FileMove($d & '\\one.txt', $d & '\\one.txt', 1)", "00", ""},
      {"FileMove($d & '\\one.txt', $d & '\\file.txt', 1)", "1", "-one.txt +file.txt=O"},
      {"FileMove($d & '\\one.txt', $d & '\\dst')", "1", "-one.txt +dst\\one.txt=O"},
      {"FileMove($d & '\\dst', $d & '\\file.txt')", "0", ""},
      {"FileDelete($d & '\\missing') & FileDelete($d & '\\*.none')", "00", ""},
      {"FileDelete($d & '\\src')", "1", "-src\\f.txt"},
      {"FileRecycle($d & '\\missing') & FileRecycle($d & '\\*.none')", "00", ""},
      // folders: missing, a file as source, destination a file, the source
      // itself, inside the source, the source's own parent, an existing folder
      {"DirCopy($d & '\\missing', $d & '\\new') & DirCopy($d & '\\one.txt', $d & '\\new')", "00", ""},
      {"DirCopy($d & '\\src', $d & '\\file.txt') & DirCopy($d & '\\src', $d & '\\file.txt', 1)", "00", ""},
      {"DirCopy($d & '\\src', $d & '\\src', 1) & DirCopy($d & '\\src', $d & '\\src\\sub\\in', 1)", "00", ""},
      {"DirCopy($d & '\\src', $d & '\\dst')", "0", ""},
      {"DirCopy($d & '\\src', $d & '\\dst', 1)", "1", "+dst\\f.txt=S +dst\\sub\\ +dst\\sub\\g.txt=G"},
      {"DirCopy($d & '\\src', $d & '\\new')", "1", "+new\\ +new\\f.txt=S +new\\sub\\ +new\\sub\\g.txt=G"},
      {"DirMove($d & '\\missing', $d & '\\new') & DirMove($d & '\\one.txt', $d & '\\new')", "00", ""},
      {"DirMove($d & '\\src', $d & '\\file.txt') & DirMove($d & '\\src', $d & '\\file.txt', 1)", "00", ""},
      {"DirMove($d & '\\src', $d & '\\src', 1) & DirMove($d & '\\src', $d & '\\src\\sub\\in', 1)", "00", ""},
      {"DirMove($d & '\\src\\sub', $d & '\\src', 1) & DirMove($d & '\\src', $d & '\\dst')", "00", ""},
      {"DirMove($d & '\\src', $d & '\\dst', 1)", "1",
       "-src +dst\\src\\ +dst\\src\\f.txt=S +dst\\src\\sub\\ +dst\\src\\sub\\g.txt=G"},
      {"DirMove($d & '\\src', $d & '\\new')", "1", "-src +new\\ +new\\f.txt=S +new\\sub\\ +new\\sub\\g.txt=G"},
      {"DirRemove($d & '\\missing') & DirRemove($d & '\\file.txt', 1) & DirRemove($d & '\\src')", "000", ""},
      {"DirRemove($d & '\\src', 1)", "1", "-src"},
  };
  // Every row starts from a fresh layout, so no row sees what an earlier row changed.
  for (const Row& row : rows) {
    makeLayout();
    // The calls of a row are joined with & inside one ConsoleWrite, so their results arrive as one
    // string such as "00".
    EXPECT_EQ(run(std::string("ConsoleWrite(") + row.calls + ")").output, row.result) << row.calls;
    EXPECT_EQ(onDisk(), layoutAfter(row.changes)) << row.calls;
  }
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
  // Only the text up to '|' is compared. It shows the failed search, then every name in find order
  // starting with "." and "..", then the first search handle, 0.
  EXPECT_EQ(r.output.substr(0, r.output.find('|') + 1), "-10 [.][..][only.txt] 0|");
  // The FileFindNextFile after FileClose ends the run with InvalidFileHandle.
  EXPECT_EQ(r.lastError, static_cast<int>(ScriptError::InvalidFileHandle));
  const ScriptResult readSearch = run("$s = FileFindFirstFile($d & \"\\*\")\nFileRead($s, 1)");
  // A search handle is refused by FileRead in the same way as a closed handle.
  EXPECT_EQ(readSearch.lastError, static_cast<int>(ScriptError::InvalidFileHandle));
  // Sixty-five searches are left open. The run must stop with TooManyOpenFiles before its last
  // line prints.
  const ScriptResult full = run(
      "For $i = 0 To 64\n  FileFindFirstFile($d & \"\\*\")\nNext\nConsoleWrite(\"not reached\")");
  EXPECT_EQ(full.lastError, static_cast<int>(ScriptError::TooManyOpenFiles));
  EXPECT_EQ(full.output.find("not reached"), std::string::npos);
}

TEST_F(FileOpsScript, ExistsAndChangeDir) {
  writeFile("here.txt", "");
  char before[MAX_PATH];
  // FileChangeDir changes the whole process's current folder. It is saved here and put back at
  // 386, before the checks, so later tests start where they expect.
  ASSERT_GT(GetCurrentDirectoryA(MAX_PATH, before), 0u);
  const ScriptResult r = run(
      "ConsoleWrite(FileExists($d & \"\\here.txt\") & FileExists($d & \"\\h*.t?t\") & FileExists($d & \"\\x*\") & "
      "FileExists($d) & FileChangeDir($d & \"\\nowhere\") & FileChangeDir($d) & FileExists(\"here.txt\"))");
  char after[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, after);
  SetCurrentDirectoryA(before);
  // "1101011" traces as follows: the exact name (1), a matching pattern (1), a pattern with no
  // match (0), the folder itself (1), a missing folder (0), a change to $d (1), and then the
  // relative here.txt found there (1).
  EXPECT_EQ(r.output, "1101011");
  EXPECT_EQ(std::string(after), folder_);
}

}  // namespace
}  // namespace wexlar

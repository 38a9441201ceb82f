// The packer end to end: the executable it writes carries the assembled
// script, the line origins and one entry per literal FileInstall source, and
// it refuses scripts whose installed files cannot be had.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "archive/archive_format.h"
#include "archive/archive_line_origins.h"
#include "archive/archive_reader.h"
#include "pack/file_install_scan.h"
#include "pack/file_times.h"
#include "pack/host_paths.h"
#include "pack/packer.h"
#include "script/source_paths.h"
#include "support/pack_test_support.h"

namespace wexlar::pack {
namespace {

using archive::ArchiveStatus;
using archive::ScriptArchive;
using testing::ScratchDir;

// Each case is one logical line. The scan must report quoted first arguments, with doubled quotes
// undone, in any letter case and several per line. It must count calls whose source is an
// expression, and ignore variables, string contents, comments and longer names that merely end in
// FileInstall.
TEST(FileInstallScan, FindsLiteralSourcesOnly) {
  struct Case {
    const char* line;
    std::vector<std::string> literal;
    std::size_t nonLiteral;
  };
  const Case cases[] = {
      {"FileInstall(\"a.txt\", \"C:\\dir\\\")", {"a.txt"}, 0},
      {"fileinstall ( 'it''s.txt' , $d)", {"it's.txt"}, 0},
      {"$r = FILEINSTALL(\"a\"\"b.txt\", $d, 1)", {"a\"b.txt"}, 0},
      {"If FileInstall(\"a.txt\", $d) And FileInstall(\"b.txt\", $d) Then", {"a.txt", "b.txt"}, 0},
      {"FileInstall(\"a\" & $x, $d)", {}, 1},
      {"FileInstall($src, $d)", {}, 1},
      {"$FileInstall = 1", {}, 0},
      {"ConsoleWrite(\"FileInstall('x', 'y')\")", {}, 0},
      {"x() ; FileInstall(\"c.txt\", $d)", {}, 0},
      {"MyFileInstall(\"q\", 1)", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The origin's line number, 7, must come back on every literal found.
    const FileInstallScan scan = findFileInstallCalls({LogicalLine{c.line, LineSource{0, 7}}});
    ASSERT_EQ(scan.literal.size(), c.literal.size());
    for (std::size_t i = 0; i < c.literal.size(); ++i) {
      EXPECT_EQ(scan.literal[i].source, c.literal[i]);
      EXPECT_EQ(scan.literal[i].origin.lineNumber, 7u);
    }
    EXPECT_EQ(scan.nonLiteral.size(), c.nonLiteral);
  }
}

// Bundles packScript's three outputs so each test can check the report, the error text and the
// success flag together.
struct Packed {
  PackReport report;
  std::string error;
  bool ok = false;
};

// Writes a fake runner, just text starting with "MZ", on every call. An empty output leaves the
// output path in the request empty, which DefaultOutputSitsNextToTheScript uses to get the
// packer's own choice. The two trailing braces leave the remaining request fields at their
// defaults.
Packed packIn(const ScratchDir& dir, const std::string& script, const std::string& output = "out.exe") {
  dir.write("runner.exe", "MZ the runner");
  Packed p;
  PackRequest request{(dir / "runner.exe").string(), (dir / script).string(),
                      output.empty() ? std::string() : (dir / output).string(), {}, {}};
  p.ok = packScript(request, p.report, p.error);
  return p;
}

TEST(Packer, WritesScriptOriginsAndInstalledFiles) {
  ScratchDir dir;
  const std::string mainText =
      "#include \"lib.wx\"\r\n"
      "FileInstall(\"data.txt\", @TempDir & \"\\\", 1)\r\n"
      "FileInstall($computed, @TempDir)\r\n"
      "; FileInstall(\"commented.txt\", @TempDir)\r\n"
      "#cs\r\nFileInstall(\"blocked.txt\", @TempDir)\r\n#ce\r\n"
      "FileInstall(\"data.txt\", \"again\")\r\n";
  dir.write("main.wx", mainText);
  dir.write("lib.wx", "Func Lib()\r\n  FileInstall(\"sub\\b.bin\", @TempDir)\r\nEndFunc\r\n");
  dir.write("data.txt", std::string(5000, 'd'));
  dir.write("sub/b.bin", std::string("\0\1\2\3", 4));
  const Packed p = packIn(dir, "main.wx");
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.report.installedFiles, 2u);
  ASSERT_EQ(p.report.warnings.size(), 1u);
  EXPECT_NE(p.report.warnings[0].find("main.wx:3: FileInstall source is not a literal"), std::string::npos)
      << p.report.warnings[0];

  ScriptArchive archive;
  ASSERT_EQ(archive.open((dir / "out.exe").string()), ArchiveStatus::Ok);
  std::vector<uint8_t> script, lines, data, bin;
  ASSERT_EQ(archive.readEntry(archive::kScriptEntryName, script), ArchiveStatus::Ok);
  // The 19-byte directive line "#include \"lib.wx\"\r\n" is replaced by lib.wx's text, and the
  // rest of main.wx follows unchanged, comments and #cs block included.
  const std::string expectedText =
      "Func Lib()\r\n  FileInstall(\"sub\\b.bin\", @TempDir)\r\nEndFunc\r\n" + mainText.substr(19);
  EXPECT_EQ(std::string(script.begin(), script.end()), expectedText);
  EXPECT_EQ(p.report.scriptBytes, expectedText.size());

  ASSERT_EQ(archive.readEntry(archive::kLinesEntryName, lines), ArchiveStatus::Ok);
  archive::LineOriginTable table;
  ASSERT_TRUE(archive::parseLineOrigins(lines, script.size() + 1, table));
  ASSERT_EQ(table.files.size(), 2u);
  EXPECT_EQ(table.files[0], runnerPath(canonicalPath(dir / "main.wx")));
  EXPECT_EQ(table.files[1], runnerPath(canonicalPath(dir / "lib.wx")));
  ASSERT_EQ(table.lines.size(), 10u);
  EXPECT_EQ(table.lines[1].fileIndex, 1);  // inside lib.wx
  EXPECT_EQ(table.lines[1].lineNumber, 2);
  EXPECT_EQ(table.lines[3].fileIndex, 0);  // back in main.wx, after the directive
  EXPECT_EQ(table.lines[3].lineNumber, 2);

  ASSERT_EQ(archive.readEntry("data.txt", data), ArchiveStatus::Ok);
  EXPECT_EQ(std::string(data.begin(), data.end()), std::string(5000, 'd'));
  // The entry is named with the backslash spelling written in the script, not the host path
  // sub/b.bin it was read from.
  ASSERT_EQ(archive.readEntry("sub\\b.bin", bin), ArchiveStatus::Ok);
  EXPECT_EQ(std::string(bin.begin(), bin.end()), std::string("\0\1\2\3", 4));
  std::vector<uint8_t> none;
  EXPECT_EQ(archive.readEntry("commented.txt", none), ArchiveStatus::NoEntry);
  EXPECT_EQ(archive.readEntry("blocked.txt", none), ArchiveStatus::NoEntry);

  // The entry carries the file's own times.
  FileTimes times;
  ASSERT_TRUE(readFileTimes((dir / "data.txt").string(), times));
  archive::ArchiveEntry entry;
  ASSERT_EQ(archive.findEntry("data.txt", entry), ArchiveStatus::Ok);
  EXPECT_EQ(entry.creationTime, times.creation);
  EXPECT_EQ(entry.lastWriteTime, times.lastWrite);
  EXPECT_GT(times.lastWrite, fileTimeFromUnix(1600000000, 0));  // after September 2020

  // The runner comes first, unchanged.
  const std::string image = testing::readText(dir / "out.exe");
  EXPECT_EQ(image.substr(0, 13), "MZ the runner");
}

TEST(Packer, RefusesScriptsWhoseFilesCannotBeHad) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> files;  // the first is the script
    const char* mustContain;
  };
  const Case cases[] = {
      {"missing source",
       {{"main.wx", "x = 1\r\n\r\nFileInstall(\"missing.txt\", @TempDir)\r\n"}},
       "main.wx:3: FileInstall source file not found or unreadable: missing.txt"},
      {"missing source in an included file",
       {{"main.wx", "#include \"inc.wx\"\n"}, {"inc.wx", "\n\n\n\nFileInstall('gone.bin', 'x')\n"}},
       "inc.wx:5: FileInstall source file not found or unreadable: gone.bin"},
      {"a folder is not a source",
       {{"main.wx", "FileInstall(\"sub\", @TempDir)\n"}, {"sub/file.txt", "x"}},
       "main.wx:1: FileInstall source file not found or unreadable: sub"},
      {"reserved name",
       {{"main.wx", "FileInstall(\">WEXLAR SCRIPT<\", @TempDir)\n"}},
       "main.wx:1: FileInstall source \">WEXLAR SCRIPT<\" is a reserved archive name"},
      {"one name for two files",
       {{"main.wx", "FileInstall(\"d.txt\", 'x')\n#include \"sub/i.wx\"\n"},
        {"sub/i.wx", "FileInstall(\"d.txt\", 'y')\n"},
        {"d.txt", "top"},
        {"sub/d.txt", "nested"}},
       "i.wx:1: FileInstall source \"d.txt\" names "},
      {"missing script", {}, "cannot read "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    for (const auto& [name, text] : c.files) dir.write(name, text);
    const Packed p = packIn(dir, c.files.empty() ? "none.wx" : c.files[0].first);
    EXPECT_FALSE(p.ok);
    EXPECT_NE(p.error.find(c.mustContain), std::string::npos) << p.error;
    // A refused pack must leave no output file at all, partial or complete.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.exe"));
  }
}

TEST(Packer, NeverOverwritesItsInputs) {
  ScratchDir dir;
  dir.write("tool.exe", "ConsoleWrite(1)\n");  // a script that happens to end in .exe
  // An empty output means the default next to the script, which for tool.exe is tool.exe itself.
  // The other two name the script and the runner directly, and all three must be refused without
  // touching either file.
  for (const std::string output : {"", "tool.exe", "runner.exe"}) {
    SCOPED_TRACE(output);
    const Packed p = packIn(dir, "tool.exe", output);
    EXPECT_FALSE(p.ok);
    EXPECT_NE(p.error.find("would overwrite the script or the runner"), std::string::npos) << p.error;
    EXPECT_EQ(testing::readText(dir / "tool.exe"), "ConsoleWrite(1)\n");
    EXPECT_EQ(testing::readText(dir / "runner.exe"), "MZ the runner");
  }
}

TEST(Packer, DefaultOutputSitsNextToTheScript) {
  ScratchDir dir;
  dir.write("tool.wx", "ConsoleWrite(1)\n");
  const Packed p = packIn(dir, "tool.wx", "");
  ASSERT_TRUE(p.ok) << p.error;
  // The default output swaps the script's extension for .exe and stays in the script's folder.
  EXPECT_EQ(std::filesystem::path(p.report.outputPath), dir / "tool.exe");
  ScriptArchive archive;
  EXPECT_EQ(archive.open((dir / "tool.exe").string()), ArchiveStatus::Ok);
}

}  // namespace
}  // namespace wexlar::pack

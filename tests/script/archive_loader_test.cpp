// Loading the script out of a packed executable: the lines, their real
// origins when the packer recorded them, and the refusal of executables that
// carry no valid script.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "archive/archive_format.h"
#include "pack/archive_writer.h"
#include "pack/packer.h"
#include "script/loader_test_support.h"
#include "script/script_lines.h"
#include "support/pack_test_support.h"

namespace wexlar {
namespace {

using testing::notices;
using testing::recordNotice;
using testing::ScratchDir;

// Each test packs or builds an executable in its own scratch directory; loadFromArchive reports
// problems through recordNotice into the shared notices list, which SetUp clears.
class ArchiveLoader : public ::testing::Test {
 public:
  void SetUp() override { notices.clear(); }

  // Packs `files` (the first is the script) into dir/app.exe.
  std::string pack(const std::vector<std::pair<const char*, const char*>>& files) {
    // All files are written before packing, since the packer reads the script and its includes
    // from disk.
    for (const auto& [name, text] : files) dir.write(name, text);
    dir.write("runner.exe", "MZ runner");
    pack::PackRequest request{(dir / "runner.exe").string(), (dir / files[0].first).string(),
                              (dir / "app.exe").string(), {}, {}};
    pack::PackReport report;
    std::string error;
    // A failed pack fails the test with the packer's message, but the path is still returned.
    EXPECT_TRUE(pack::packScript(request, report, error)) << error;
    return (dir / "app.exe").string();
  }

  std::string writeImage(const std::vector<pack::PackEntry>& entries) {
    const std::vector<uint8_t> image = testing::buildImage(entries);
    return dir.write("built.exe", std::string(image.begin(), image.end())).string();
  }

  // Gives only the file name of the line's source, or (none) when its file index has no path.
  static std::string fileOf(const ScriptLines& lines, int i) {
    const std::string* path = lines.sourceFilePath(lines.fileIndexOf(i));
    return path ? std::filesystem::path(*path).filename().string() : "(none)";
  }

  ScratchDir dir;
};

TEST_F(ArchiveLoader, LinesKeepTheirSourceFileAndLine) {
  const std::string exe = pack({{"main.wx", "a()\r\n#include \"lib\\inc.wx\"\r\n\r\nb(1, _\r\n  2)\r\n"},
                                {"lib/inc.wx", "; helpers\r\nc()\r\n#cs\r\nx\r\n#ce\r\nd()"}});
  ScriptLines lines;
  ASSERT_TRUE(lines.loadFromArchive(exe, recordNotice));
  EXPECT_TRUE(notices.empty());
  const testing::ExpectedLine expected[] = {{"a()", "main.wx", 1}, {"c()", "lib\\inc.wx", 2},
                                            {"d()", "lib\\inc.wx", 6}, {"b(1, 2)", "main.wx", 4}};
  testing::expectLines(lines, expected, dir.path());
}

TEST_F(ArchiveLoader, ErrorReportsNameTheRealFileAndLine) {
  const std::string exe = pack({{"main.wx", "ConsoleWrite(1)\r\n#include \"inc.wx\"\r\n"},
                                {"inc.wx", "\r\n\r\nNoSuchFunction()\r\n"}});
  ScriptLines lines;
  ASSERT_TRUE(lines.loadFromArchive(exe, recordNotice));
  const std::string output = testing::failedStartReport(lines, exe);
  const std::string incPath = *lines.sourceFilePath(lines.fileIndexOf(2));
  EXPECT_EQ(output.rfind(incPath + " (3) : ==> ", 0), 0u) << output;
  EXPECT_NE(output.find("NoSuchFunction()"), std::string::npos) << output;
}

TEST_F(ArchiveLoader, WithoutOriginsLinesReportLineZeroAndTheExecutable) {
  struct Case {
    const char* name;
    std::vector<pack::PackEntry> extra;
  };
  const Case cases[] = {
      {"no origin entry", {}},
      {"damaged origin entry", {{std::string(archive::kLinesEntryName), testing::bytesOf("WXLN junk"), 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<pack::PackEntry> entries = {
        {std::string(archive::kScriptEntryName), testing::bytesOf("x()\ny()\n"), 0, 0}};
    entries.insert(entries.end(), c.extra.begin(), c.extra.end());
    const std::string exe = writeImage(entries);
    ScriptLines lines;
    ASSERT_TRUE(lines.loadFromArchive(exe, recordNotice));
    ASSERT_EQ(lines.lineCount(), 2);
    for (int i = 1; i <= 2; ++i) {
      EXPECT_EQ(lines.lineNumberOf(i), 0);
      EXPECT_EQ(fileOf(lines, i), "built.exe");
    }
  }
}

// Every kind of failure gives the same single notice and leaves no lines.
TEST_F(ArchiveLoader, ExecutablesWithoutAScriptAreRefused) {
  struct Case {
    const char* name;
    std::string (*make)(ArchiveLoader&);
  };
  const Case cases[] = {
      {"no archive", [](ArchiveLoader& t) { return t.dir.write("plain.exe", "MZ nothing appended").string(); }},
      {"missing file", [](ArchiveLoader& t) { return (t.dir / "absent.exe").string(); }},
      {"archive without the script entry",
       [](ArchiveLoader& t) { return t.writeImage({{"other.txt", testing::bytesOf("x"), 0, 0}}); }},
      {"damaged archive",
       [](ArchiveLoader& t) {
         std::vector<uint8_t> image = testing::buildImage(
             {{std::string(archive::kScriptEntryName), testing::bytesOf("x()"), 0, 0}});
         // Flipping one bit in the middle of the image damages it, so it must not load.
         image[image.size() / 2] ^= 0x10;
         return t.dir.write("bad.exe", std::string(image.begin(), image.end())).string();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    notices.clear();
    ScriptLines lines;
    // make runs per case, so each case writes its file in the fixture's directory.
    EXPECT_FALSE(lines.loadFromArchive(c.make(*this), recordNotice));
    EXPECT_EQ(lines.lineCount(), 0);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "Wexlar Error|Unable to open the script file.");
  }
}

}  // namespace
}  // namespace wexlar

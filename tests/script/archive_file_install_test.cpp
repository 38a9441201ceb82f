// Extracting entries to files and the FileInstall built-in: contents, stored
// times, the overwrite flag and the destination naming rule; a script run
// from its file installs the source files themselves.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>
#include "archive/archive_extract.h"
#include "archive/archive_format.h"
#include "archive/archive_reader.h"
#include "builtins/builtin_families.h"
#include "builtins/file_destination_name.h"
#include "core/variant.h"
#include "core/variant_list.h"
#include "engine/application_state.h"
#include "engine/engine.h"
#include "support/engine_probe.h"
#include "platform/kernel_handles.h"
#include "script/script_lines.h"
#include "support/pack_test_support.h"

namespace wexlar {
namespace {

using testing::bytesOf;
using testing::readText;
using testing::ScratchDir;

// Stamped on every packed entry except the script entry, which gets zeros, and compared with the
// times read back from extracted or copied files.
constexpr uint64_t kCreated = 0x01D5'1234'5678'9A00ull;   // 2019
constexpr uint64_t kWritten = 0x01D8'ABCD'EF01'2300ull;   // 2022

// Joins a FILETIME's two 32-bit halves into one number, high half shifted up by 32, so it compares
// directly with kCreated and kWritten.
uint64_t asNumber(const FILETIME& t) {
  return (uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime;
}

// Opens the file for reading and reports its creation and last-write times through the out
// parameters; returns false when the file cannot be opened or the time query fails, and callers
// use the numbers only after a true result.
bool fileTimes(const std::string& path, uint64_t& created, uint64_t& written) {
  const UniqueHandle h(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h) return false;
  FILETIME c, a, w;
  const bool ok = GetFileTime(h.get(), &c, &a, &w);
  created = asNumber(c);
  written = asNumber(w);
  return ok;
}

// Gives an existing file the test's creation and last-write times.
void setTimes(const std::string& path) {
  // Write-attributes access is all SetFileTime needs; if the open fails, nothing is set and no
  // failure is reported.
  const UniqueHandle h(
      CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  // FILETIME holds the low half first, so the cast keeps the low 32 bits and the shift by 32 gives
  // the high ones.
  const FILETIME c{static_cast<DWORD>(kCreated), static_cast<DWORD>(kCreated >> 32)};
  const FILETIME w{static_cast<DWORD>(kWritten), static_cast<DWORD>(kWritten >> 32)};
  // The null last-access pointer leaves that time as it is.
  if (h) SetFileTime(h.get(), &c, nullptr, &w);
}

// Whether this file system keeps a creation time that is set (Wine on most
// Linux file systems does not).
bool creationTimeSticks(const std::string& path) {
  {
    // CREATE_ALWAYS makes an empty probe file or truncates one left by an earlier call; the inner
    // scope closes it before setTimes reopens it without sharing.
    const UniqueHandle h(
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h) return false;
  }
  setTimes(path);
  uint64_t created = 0, written = 0;
  // Only the creation time decides; last-write times are compared everywhere without such a check.
  return fileTimes(path, created, written) && created == kCreated;
}

// Each test gets a scratch directory holding app.exe, an image with a script entry and three file
// entries, plus an empty out folder; the engine is pointed at app.exe as its script, so
// FileInstall reads entries from that image.
class FileInstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sub\report.txt entry has a folder in its name, which the destination cases use to show
    // that only the name part names the installed file.
    const std::vector<uint8_t> image = testing::buildImage({
        {std::string(archive::kScriptEntryName), bytesOf("x()"), 0, 0},
        {"a.txt", bytesOf(std::string(20000, 'a') + "end"), kCreated, kWritten},
        {"noise.bin", testing::randomBytes(70000, 4), kCreated, kWritten},
        {"sub\\report.txt", bytesOf("report"), kCreated, kWritten},
    });
    archivePath = dir.write("app.exe", std::string(image.begin(), image.end())).string();
    // Setting the engine's script path is what makes the handler look inside app.exe.
    EngineProbe::scriptFullPath(engine) = archivePath;
    // The trailing backslash marks out as a folder destination, where an installed entry keeps its
    // own name.
    out = (dir / "out").string() + "\\";
    CreateDirectoryA(out.c_str(), nullptr);
  }

  // Calls the handler as the engine would: result preset to 1, @error 0.
  int install(const std::vector<std::string>& texts, int flag = -1) {
    // BindsTheBuiltinName checks there is one FileInstall entry, so its handler is fetched once
    // and kept across calls.
    static const BuiltinHandler handler = fileInstallBuiltins()[0].handler;
    VariantList args;
    for (const std::string& t : texts) {
      Variant v;
      v.setString(t);
      args.append(std::move(v));
    }
    // A flag of -1 leaves out the overwrite argument, so only two arguments are passed.
    if (flag >= 0) {
      Variant v;
      v.setInt32(flag);
      args.append(std::move(v));
    }
    // Starting at 1 means a 0 afterwards was written by the handler, not left as a default.
    Variant result;
    result.setInt32(1);
    EngineProbe::errorCode(engine) = 0;
    // The call writes errors into the engine's own error code, zeroed just above, so the check
    // below sees only this call.
    BuiltinCall call(engine, args, result, EngineProbe::errorCode(engine));
    // The handler returns 0 even when the install fails; failure shows only in the result value.
    EXPECT_EQ(handler(call), 0);
    EXPECT_EQ(engine.errorCode(), 0);  // FileInstall never sets @error
    return result.toInt32();
  }

  ScratchDir dir;
  std::string archivePath, out;
  ScriptLines lines;
  ApplicationState app;
  Engine engine{lines, app};
};

TEST_F(FileInstallTest, BindsTheBuiltinName) {
  ASSERT_EQ(fileInstallBuiltins().size(), 1u);
  EXPECT_EQ(fileInstallBuiltins()[0].index, findBuiltin("FILEINSTALL"));
}

TEST_F(FileInstallTest, ExtractedFilesCarryContentsAndTimes) {
  // Probed once up front: where creation times are not kept, only the last-write time is compared
  // below.
  const bool keepsCreation = creationTimeSticks(out + "probe");
  if (!keepsCreation) std::printf("note: this file system does not keep creation times\n");
  archive::ScriptArchive archive;
  ASSERT_EQ(archive.open(archivePath), archive::ArchiveStatus::Ok);
  const char* names[] = {"a.txt", "noise.bin"};  // compressed and stored
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const std::string target = out + name;
    // Contents are compared with what readEntry gives for the same entry, not with the original
    // text.
    ASSERT_EQ(archive::extractEntry(archive, name, target), archive::ArchiveStatus::Ok);
    std::vector<uint8_t> expected;
    ASSERT_EQ(archive.readEntry(name, expected), archive::ArchiveStatus::Ok);
    EXPECT_EQ(readText(target), std::string(expected.begin(), expected.end()));
    uint64_t created = 0, written = 0;
    ASSERT_TRUE(fileTimes(target, created, written));
    if (keepsCreation) {
      EXPECT_EQ(created, kCreated);
    }
    EXPECT_EQ(written, kWritten);
  }
  // A missing entry reports NoEntry and must leave no file behind at the target.
  EXPECT_EQ(archive::extractEntry(archive, "absent", out + "absent"), archive::ArchiveStatus::NoEntry);
  EXPECT_EQ(GetFileAttributesA((out + "absent").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FileInstallTest, OverwriteFlagDecides) {
  const std::string target = out + "a.txt";
  const std::string installed = std::string(20000, 'a') + "end";
  EXPECT_EQ(install({"a.txt", out}), 1);  // a folder: the entry's own name
  EXPECT_EQ(readText(target), installed);

  dir.write("out/a.txt", "mine");
  // With no flag, or flag 0, an existing destination is kept and the result is 0; flag 1
  // overwrites it, here with the destination naming the file directly.
  EXPECT_EQ(install({"a.txt", out}), 0);  // present, no flag: untouched
  EXPECT_EQ(install({"a.txt", out}, 0), 0);
  EXPECT_EQ(readText(target), "mine");
  EXPECT_EQ(install({"a.txt", target}, 1), 1);
  EXPECT_EQ(readText(target), installed);
}

TEST_F(FileInstallTest, DestinationsAndFailures) {
  struct Case {
    const char* source;
    std::string dest;
    int result;
    const char* created;  // file expected under out\, or null
  };
  // A folder takes the source's name part, a star pattern puts that name where the star is, and a
  // plain path is used as given; source names are matched case-sensitively, and a destination
  // folder that does not exist makes the install return 0.
  const Case cases[] = {
      {"sub\\report.txt", out, 1, "report.txt"},
      {"sub\\report.txt", out + "*_old.bak", 1, "report_old.bak"},
      {"a.txt", out + "copy", 1, "copy"},
      {"A.TXT", out, 0, nullptr},  // names match exactly
      {"absent.txt", out, 0, nullptr},
      {"a.txt", out + "no such folder\\", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " -> " + c.dest);
    EXPECT_EQ(install({c.source, c.dest}), c.result);
    if (c.created) {
      EXPECT_NE(GetFileAttributesA((out + c.created).c_str()), INVALID_FILE_ATTRIBUTES);
    }
  }
  // The case-mismatched request must have left no A.TXT in out.
  EXPECT_EQ(GetFileAttributesA((out + "A.TXT").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FileInstallTest, NoArchiveGivesZero) {
  // A file with no appended archive: there is no entry to read, so the result is 0 and nothing is
  // created.
  EngineProbe::scriptFullPath(engine) = dir.write("plain.exe", "MZ nothing").string();
  EXPECT_EQ(install({"a.txt", out}), 0);
  EXPECT_EQ(GetFileAttributesA((out + "a.txt").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FileInstallTest, ScriptRunFromItsFileCopiesTheSourceBesideTheCallingFile) {
  dir.write("src\\main.wx", "x()\r\n#include \"lib\\inc.wx\"\r\n");
  dir.write("src\\lib\\inc.wx", "y()\r\n");
  dir.write("src\\a.txt", "beside main");
  dir.write("src\\sub\\report.txt", "report");
  const std::string besideInclude = dir.write("src\\lib\\a.txt", "beside include").string();
  // Only the include-side a.txt gets the test times, so the final check shows the copy kept its
  // source's times.
  setTimes(besideInclude);
  ASSERT_TRUE(lines.loadFromFile((dir / "src\\main.wx").string(), {}));
  ASSERT_EQ(lines.lineCount(), 2);
  struct Case {
    int line;  // 1 runs in main.wx, 2 in lib\inc.wx
    std::string source;
    std::string dest;
    int flag;
    int result;
    const char* file;      // under out\ afterwards
    const char* contents;
  };
  const Case cases[] = {
      {1, "a.txt", out + "m.txt", -1, 1, "m.txt", "beside main"},
      {2, "a.txt", out + "m.txt", -1, 0, "m.txt", "beside main"},  // present, no flag
      {2, "a.txt", out + "m.txt", 1, 1, "m.txt", "beside include"},
      {1, "sub\\report.txt", out, -1, 1, "report.txt", "report"},
      {1, "sub\\report.txt", out + "*_old.bak", -1, 1, "report_old.bak", "report"},
      {1, besideInclude, out + "abs.txt", -1, 1, "abs.txt", "beside include"},
      {2, "..\\a.txt", out + "up.txt", -1, 1, "up.txt", "beside main"},
      {1, "absent.txt", out, -1, 0, "absent.txt", nullptr},
      {1, "sub", out + "folder", -1, 0, "folder", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source + " -> " + c.dest);
    // The current line picks which source file's folder relative source names are resolved
    // against.
    EngineProbe::currentLine(engine) = c.line;
    EXPECT_EQ(install({c.source, c.dest}, c.flag), c.result);
    if (c.contents) {
      EXPECT_EQ(readText(out + c.file), c.contents);
    } else {
      EXPECT_EQ(GetFileAttributesA((out + c.file).c_str()), INVALID_FILE_ATTRIBUTES);
    }
  }
  // The copy carries the source's times, as a packed entry does.
  uint64_t created = 0, written = 0;
  // abs.txt was copied from besideInclude, the one source file given the test times.
  ASSERT_TRUE(fileTimes(out + "abs.txt", created, written));
  EXPECT_EQ(written, kWritten);
  if (creationTimeSticks(out + "probe")) EXPECT_EQ(created, kCreated);
}

TEST(FileDestinationName, FollowsTheStarRule) {
  struct Case {
    const char* found;
    const char* pattern;
    const char* expected;
  };
  // Trace of the a.b.c case: the found name splits at its last dot into a.b and c; the pattern's
  // part before its last dot, pre*post, becomes prea.bpost, and the part after, *x*, becomes cx,
  // the second star adding nothing. A dotless name under *.* drops the dot.
  const Case cases[] = {
      {"report.txt", "C:\\out\\*.*", "C:\\out\\report.txt"},
      {"report.txt", "C:\\out\\*_old.bak", "C:\\out\\report_old.bak"},
      {"report.txt", "C:\\out\\copy", "C:\\out\\copy"},
      {"report.txt", "C:\\out\\*", "C:\\out\\report.txt"},
      {"report", "C:\\out\\*.*", "C:\\out\\report"},
      {"a.b.c", "D:\\x\\pre*post.*x*", "D:\\x\\prea.bpost.cx"},
      {"name.txt", "C:\\out\\new.*", "C:\\out\\new.txt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(destinationName(c.found, c.pattern), c.expected) << c.found << " " << c.pattern;
  }
  struct PatternCase {
    const char* destination;
    const char* pattern;
  };
  // A trailing backslash, or a final part that starts with a dot, becomes the folder followed by
  // *.*; a file path or a path with no separator stays as it is.
  const PatternCase patterns[] = {
      {"C:\\dir\\", "C:\\dir\\*.*"},
      {"C:\\dir\\file.txt", "C:\\dir\\file.txt"},
      {"C:\\dir\\.txt", "C:\\dir\\*.*"},
      {"relative", "relative"},
  };
  for (const PatternCase& p : patterns) EXPECT_EQ(installPattern(p.destination), p.pattern);
  // Both slash and backslash separate parts, and a drive colon ends the prefix too.
  EXPECT_EQ(fileNamePart("sub\\dir/name.ext"), "name.ext");
  EXPECT_EQ(fileNamePart("C:name"), "name");
  EXPECT_EQ(fileNamePart("plain"), "plain");
}

}  // namespace
}  // namespace wexlar

// The file I/O built-ins run from scripts against real files, checked from
// the file system's side.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "builtins/file_test_folder.h"
#include "res/script_errors.h"

namespace wexlar {
namespace {

using testing::FileTestFolder;

class FileIoScript : public FileTestFolder {};

// Handles are the slot numbers 0 to 63. Closing 5 frees that slot, so the next open returns 5, and
// the 65th open stops the script.
TEST_F(FileIoScript, SixtyFourHandlesThenErrorAndTheFreedSlotIsReused) {
  const ScriptResult r = run(
      "For $i = 0 To 63\n"
      "  $h = FileOpen($d & \"\\f\" & $i, 2)\n"
      "  If $h <> $i Then ConsoleWrite(\"bad \" & $i & \"=\" & $h)\n"
      "Next\n"
      "FileClose(5)\n"
      "ConsoleWrite(FileOpen($d & \"\\again\", 2) & \"|\")\n"
      "FileOpen($d & \"\\one-too-many\", 2)\n"
      "ConsoleWrite(\"not reached\")\n");
  // The stop is the script error TooManyOpenFiles. Nothing after it runs, and no file named
  // one-too-many is created.
  EXPECT_EQ(r.lastError, static_cast<int>(ScriptError::TooManyOpenFiles)) << r.output;
  EXPECT_EQ(r.output.substr(0, 2), "5|") << r.output;
  EXPECT_EQ(r.output.find("not reached"), std::string::npos);
  EXPECT_TRUE(exists("f63"));
  EXPECT_TRUE(exists("again"));
  EXPECT_FALSE(exists("one-too-many"));
}

TEST_F(FileIoScript, BadModesAndMissingFilesGiveMinusOne) {
  const ScriptResult r = run(
      "ConsoleWrite(FileOpen($d & \"\\x\", 3) & @error & \"|\" & FileOpen($d & \"\\x\", -1) & \"|\" & "
      "FileOpen($d & \"\\missing\", 0) & @error & \"|\" & FileOpen($d, 0))");
  // Mode 3 and mode -1, a missing file opened for reading, and a folder all give -1. The @error
  // shown after mode 3 and after the missing file is 0.
  EXPECT_EQ(r.output, "-10|-1|-10|-1");
  // Refusing a bad mode must not leave a created file behind.
  EXPECT_FALSE(exists("x"));
}

// Writes through a handle gather in its buffer, but are in the file before
// anything can look at it: another built-in, a write by name, the close.
TEST_F(FileIoScript, HandleWritesAreInTheFileBeforeAnythingLooks) {
  const ScriptResult r = run(
      "$f = $d & \"\\log\"\n"
      "$h = FileOpen($f, 2)\n"
      "FileWriteLine($h, \"one\")\n"
      "$n = StringLen(\"x\") + Mod(3, 2)\n"
      "ConsoleWrite(FileGetSize($f) & \"|\")\n"
      "FileWriteLine($h, \"two\")\n"
      "FileWriteLine($f, \"three\")\n"
      "FileWrite($h, \"four\")\n"
      "ConsoleWrite(FileRead($f, 100) & \"|\")\n"
      "FileWrite($h, \"five\")\n"
      "ConsoleWrite(FileClose($h))\n");
  // FileGetSize already sees 5 bytes ("one" and CRLF) despite the built-ins run in between.
  // FileRead by name sees "four", which was written just before through the handle.
  EXPECT_EQ(r.output, "5|one\r\ntwo\r\nthree\r\nfour|1");
  // "five" reaches the file only through the close, which returns 1.
  EXPECT_EQ(readFile("log"), "one\r\ntwo\r\nthree\r\nfourfive");
}

TEST_F(FileIoScript, LinesEndAtLfCrOrCrLf) {
  writeFile("lines", "a\r\nb\rc\nd");
  const ScriptResult r = run(
      "$h = FileOpen($d & \"\\lines\", 0)\n"
      "For $i = 1 To 5\n"
      "  $l = FileReadLine($h)\n"
      "  ConsoleWrite($l & \"/\" & @error & \" \")\n"
      "Next\n");
  // The last line has no ending and is still returned whole. The fifth read gives empty text with
  // @error -1.
  EXPECT_EQ(r.output, "a/0 b/0 c/0 d/0 /-1 ");
}

TEST_F(FileIoScript, NumberedLinesByHandleAndByName) {
  writeFile("lines", "one\r\ntwo\r\nthree\r\nfour\r\n");
  const ScriptResult r = run(
      "$f = $d & \"\\lines\"\n"
      "$h = FileOpen($f, 0)\n"
      "ConsoleWrite(FileReadLine($h, 2) & \",\" & FileReadLine($h) & \",\" & FileReadLine($h, 1) & \",\" & "
      "FileReadLine($h, 4) & \",\" & FileReadLine($h, 3) & \",\" & FileReadLine($h, 5) & @error & \",\" & "
      "FileRead($h, 3) & \",\" & FileReadLine($h, 2) & \"|\")\n"
      "ConsoleWrite(FileReadLine($f) & FileReadLine($f) & \",\" & FileReadLine($f, 3) & FileReadLine($f, 4) & "
      "FileReadLine($f, 2) & \",\" & FileReadLine($f, 9) & @error)\n");
  EXPECT_EQ(r.output, "two,three,one,four,three,-1,,two|oneone,threefourtwo,-1");
}

TEST_F(FileIoScript, LineReadByNameSeesTheFileChangeBetweenCalls) {
  writeFile("lines", "a1\r\na2\r\na3\r\n");
  const ScriptResult first = run("ConsoleWrite(FileReadLine($d & \"\\lines\", 1) & FileReadLine($d & \"\\lines\", 2))");
  EXPECT_EQ(first.output, "a1a2");
  // Longer lines move line 3 elsewhere: a remembered position must not be used.
  const ScriptResult second = run(
      "$f = $d & \"\\lines\"\n"
      "ConsoleWrite(FileReadLine($f, 1) & FileReadLine($f, 2))\n"
      "FileDelete($f)\n"
      "FileWrite($f, \"bb1\" & @CRLF & \"bb2\" & @CRLF & \"bb3\" & @CRLF)\n"
      "ConsoleWrite(\"|\" & FileReadLine($f, 3))\n");
  EXPECT_EQ(second.output, "a1a2|bb3");
}

TEST_F(FileIoScript, ReadsStopAtTheEnd) {
  writeFile("three", "xyz");
  const ScriptResult r = run(
      "$h = FileOpen($d & \"\\three\", 0)\n"
      "ConsoleWrite(FileRead($h, 5) & \"/\" & @error & \" \" & FileRead($h, 5) & \"/\" & @error & \" \")\n"
      "ConsoleWrite(FileRead($d & \"\\three\", 2) & \"/\" & FileRead($d & \"\\three\", 0) & @error & \" \" & "
      "FileRead($d & \"\\none\", 1) & @error & \" \" & FileRead(-1, 1) & @error)\n");
  // A short read is not an error: xyz comes with @error 0. The next read gives -1, a count of 0
  // gives @error -1, and a missing file or handle -1 gives @error 1.
  EXPECT_EQ(r.output, "xyz/0 /-1 xy/-1 1 1");
}

TEST_F(FileIoScript, LongLinesComeInPieces) {
  writeFile("long", std::string(65534 + 10, 'q') + "\nend");
  const ScriptResult r = run(
      "$h = FileOpen($d & \"\\long\", 0)\n"
      "ConsoleWrite(StringLen(FileReadLine($h)) & \" \" & StringLen(FileReadLine($h)) & \" \" & FileReadLine($h))\n");
  // A line longer than 65534 characters is returned 65534 at a time. Here the 10 left over come
  // next, then "end".
  EXPECT_EQ(r.output, "65534 10 end");
}

TEST_F(FileIoScript, WriteLineAddsCrLfUnlessTheTextEndsALine) {
  const ScriptResult r = run(
      "$h = FileOpen($d & \"\\out\", 2)\n"
      "FileWriteLine($h, \"x\")\n"
      "FileWriteLine($h, \"y\" & @LF)\n"
      "FileWriteLine($h, \"z\" & @CR)\n"
      "FileWriteLine($h, \"\")\n"
      "FileWrite($h, 12)\n"
      "FileClose($h)\n"
      "FileWriteLine($d & \"\\out\", \"by name\")\n"
      "$h = FileOpen($d & \"\\out\", 1)\n"
      "FileWrite($h, \"appended\")\n");
  EXPECT_EQ(r.errorCount, 0) << r.output;
  // Text already ending in LF or CR is written as is, an empty line becomes just CRLF, and
  // FileWrite of 12 adds no ending. The write by name and the append in mode 1 go after "12".
  EXPECT_EQ(readFile("out"), "x\r\ny\nz\r\r\n12by name\r\nappended");
}

TEST_F(FileIoScript, ModeMismatchesAndBadHandles) {
  writeFile("data", "abc");
  const ScriptResult r = run(
      "$r = FileOpen($d & \"\\data\", 0)\n"
      "$w = FileOpen($d & \"\\new\", 2)\n"
      "ConsoleWrite(FileWrite($r, \"no\") & FileWriteLine($r, \"no\") & \" \" & FileRead($w, 1) & @error & \" \" & "
      "FileReadLine($w) & @error & \" \" & FileClose(-1) & \"|\")\n"
      "FileClose($r)\n"
      "FileRead($r, 1)\n");
  // Writing to a read handle gives 0 twice. Reading lines or bytes from a write handle gives empty
  // text with @error 1.
  EXPECT_EQ(r.output.substr(0, r.output.find('|') + 1), "00 1 1 1|");
  // Reading a closed handle stops the script with InvalidFileHandle, and the read-only file is
  // left unchanged.
  EXPECT_EQ(r.lastError, static_cast<int>(ScriptError::InvalidFileHandle));
  EXPECT_EQ(readFile("data"), "abc");
  // Out-of-range numbers, -1 and a slot never opened each stop the script the same way.
  for (const char* line : {"FileClose(70)", "FileWrite(64, \"x\")", "FileWrite(-1, \"x\")", "FileReadLine(3)"}) {
    const ScriptResult bad = run(line);
    EXPECT_EQ(bad.lastError, static_cast<int>(ScriptError::InvalidFileHandle)) << line;
  }
}

TEST_F(FileIoScript, AFullDiskFailsTheWrite) {
  // Linux's /dev/full answers every write with "no space left on device".
  const ScriptResult r = run(
      "ConsoleWrite(FileWrite(\"Z:\\dev\\full\", \"x\") & FileWriteLine(\"Z:\\dev\\full\", \"x\"))\n"
      "$h = FileOpen(\"Z:\\dev\\full\", 1)\n"
      "ConsoleWrite(\" \" & ($h >= 0) & FileWrite($h, \"x\") & FileWriteLine($h, \"y\"))\n");
  // Writes by name return 0. Opening for append succeeds ($h >= 0 gives 1), so the failure shows
  // only when the handle writes.
  EXPECT_EQ(r.output, "00 100");
}

TEST_F(FileIoScript, AnOpenFileCannotBeRemovedUnderneath) {
  const ScriptResult r = run(
      "$f = $d & \"\\kept\"\n"
      "$h = FileOpen($f, 1)\n"
      "FileWrite($h, \"one\")\n"
      "ConsoleWrite(FileDelete($f) & FileMove($f, $d & \"\\elsewhere\") & FileWrite($h, \"two\"))\n"
      "FileClose($h)\n");
  // Delete and move are refused while the handle is open, and the handle can still write
  // afterwards.
  EXPECT_EQ(r.output, "001");
  EXPECT_EQ(readFile("kept"), "onetwo");
  EXPECT_FALSE(exists("elsewhere"));
}

TEST_F(FileIoScript, ReadsAHundredMegabyteFileWhole) {
  std::string block(1 << 20, '\0');
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>('a' + i % 26);
  {
    const UniqueHandle file(CreateFileA(path("big").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(file);
    for (int i = 0; i < 100; ++i) {
      // Each 1 MiB block starts with a capital letter, 'A' + i mod 26, and the rest cycle a to z
      // by offset.
      block[0] = static_cast<char>('A' + i % 26);
      DWORD written = 0;
      ASSERT_TRUE(WriteFile(file.get(), block.data(), static_cast<DWORD>(block.size()), &written, nullptr));
    }
  }
  const ScriptResult r = run(
      "$s = FileRead($d & \"\\big\", 2147483647)\n"
      "ConsoleWrite(StringLen($s) & \" \" & StringMid($s, 99 * 1048576 + 1, 3) & StringRight($s, 2))\n");
  const std::size_t lastOffset = (1 << 20) - 2;
  // Offsets 1048574 and 1048575 mod 26 are 20 and 21, so the tail is "uv". Block 99 starts with
  // 'A' + 21, 'V', followed by "bc".
  const std::string tail = {static_cast<char>('a' + lastOffset % 26), static_cast<char>('a' + (lastOffset + 1) % 26)};
  EXPECT_EQ(r.output, "104857600 Vbc" + tail);
}

TEST_F(FileIoScript, LineLoopOverAHundredThousandLinesReadsOnce) {
  std::string text;
  for (int i = 1; i <= 100000; ++i) text += "line " + std::to_string(i) + "\r\n";
  writeFile("many", text);
  // Reading line n again from the start would take hours here, not seconds.
  const auto start = std::chrono::steady_clock::now();
  // $h asks for line i by number while $g reads sequentially; both must agree on every line. Past
  // the end each gives empty text and @error -1.
  const ScriptResult r = run(
      "$h = FileOpen($d & \"\\many\", 0)\n"
      "$g = FileOpen($d & \"\\many\", 0)\n"
      "For $i = 1 To 100000\n"
      "  If FileReadLine($h, $i) <> \"line \" & $i Then ConsoleWrite(\"numbered \" & $i & \" \")\n"
      "  If FileReadLine($g) <> \"line \" & $i Then ConsoleWrite(\"next \" & $i & \" \")\n"
      "Next\n"
      "ConsoleWrite(FileReadLine($h, 100001) & @error & FileReadLine($g) & @error)\n");
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
  EXPECT_EQ(r.output, "-1-1");
  EXPECT_LT(seconds.count(), 240);
}

}  // namespace
}  // namespace wexlar

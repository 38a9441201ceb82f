// INI files, environment, clipboard, sound, timers, memory statistics and the
// main-window built-ins, each checked from the system's side with its own
// calls. Files live in a fresh folder under the temporary folder and go with
// the test; the clipboard and environment are left empty of the tests' data.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "builtins/builtin_call.h"
#include "engine/engine_host.h"
#include "platform/kernel_handles.h"
#include "platform/scope_exit.h"
#include "support/script_harness.h"

namespace wexlar {
namespace {

using Clock = std::chrono::steady_clock;

// A file name in the temporary folder, removed (read-only or not) afterwards.
class ScratchFile {
 public:
  // The process id in the name keeps test processes running at the same time apart. Removing first
  // clears a file left over from an earlier run.
  explicit ScratchFile(const char* stem) {
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    path_ = std::string(base) + stem + "-" + std::to_string(GetCurrentProcessId()) + ".ini";
    remove();
  }
  ~ScratchFile() { remove(); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  const std::string& path() const noexcept { return path_; }
  // Read in binary so \r\n line ends come back as written and can be compared exactly.
  std::string read() const {
    std::ifstream file(path_, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  void write(const std::string& text) const { std::ofstream(path_, std::ios::binary) << text; }

 private:
  // The read-only attribute is cleared first because DeleteFileA fails on read-only files. Errors
  // are ignored, so removing a file that does not exist is harmless.
  void remove() const {
    SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path_.c_str());
  }
  std::string path_;
};

// Checks the whole cycle: reading before the file exists gives the default, and each of the three
// writes returns 1. Section and key lookups ignore case ("main"/"COUNT"), and a missing key or
// section gives the default.
TEST(IniScript, WriteReadDeleteRoundTripAndFileContents) {
  ScratchFile ini("wexlar-ini");
  const std::string f = "$f = '" + ini.path() + "'\n";
  EXPECT_EQ(scriptOutput(f + R"(ConsoleWrite(IniRead($f, "s", "k", "none") & "|")
ConsoleWrite(IniWrite($f, "Main", "Name", "first value") & IniWrite($f, "Main", "Count", 42) & IniWrite($f, "Other", "x", "y") & "|")
ConsoleWrite(IniRead($f, "Main", "Name", "none") & "|" & IniRead($f, "main", "COUNT", "none") & "|")
ConsoleWrite(IniRead($f, "Main", "missing", "none") & "|" & IniRead($f, "nosection", "Name", "none")))"),
            "none|111|first value|42|none|none");
  // The file must hold exactly these sections and keys in write order, with \r\n line ends.
  EXPECT_EQ(ini.read(), "[Main]\r\nName=first value\r\nCount=42\r\n[Other]\r\nx=y\r\n");

  // Deleting Name returns 1, after which a read gives the default "gone". A write to the file name
  // with a backslash appended still returns 1 and updates Count in the same file, as the next file
  // check shows.
  EXPECT_EQ(scriptOutput(f + R"(ConsoleWrite(IniDelete($f, "Main", "Name") & IniRead($f, "Main", "Name", "gone") & "|")
ConsoleWrite(IniWrite($f & "\", "Main", "Count", "7") & IniRead($f, "Main", "Count", "")))"),
            "1gone|17");
  EXPECT_EQ(ini.read(), "[Main]\r\nCount=7\r\n[Other]\r\nx=y\r\n");
}

TEST(IniScript, ReadsWhatTheSystemWroteAndLongValues) {
  ScratchFile ini("wexlar-ini-read");
  const std::string longValue(5000, 'v');
  // Written by the test itself with spaces around the key and value; the script must read "spaced
  // value" trimmed and the 5000-character value whole.
  ini.write("[a]\r\nkey = spaced value \r\nlong=" + longValue + "\r\n");
  EXPECT_EQ(scriptOutput("$f = '" + ini.path() + "'\nConsoleWrite(IniRead($f, \"a\", \"key\", \"\") & \"|\" & " +
                   "StringLen(IniRead($f, \"a\", \"long\", \"\")))"),
            "spaced value|5000");
}

// The system's INI functions fault on texts of 32767 characters or more:
// such texts fail cleanly, and the longest that fit still work.
TEST(IniScript, TextsTooLongForTheSystemFailCleanly) {
  // "%032766d" of 7 pads to 32766 characters (32765 zeros, then 7); $long is one longer and
  // $longer is 40000 characters.
  ScratchFile ini("wexlar-ini-long");
  const std::string f = "$f = '" + ini.path() + "'\n$fits = StringFormat(\"%032766d\", 7)\n" +
                        "$long = StringFormat(\"%032767d\", 7)\n$longer = StringFormat(\"%040000d\", 7)\n";
  // Expected "0000|40000|dd|11|1|v|1". All four calls using a too-long key, value or section
  // return 0. A too-long default comes back whole (40000), and lookups with a too-long key or
  // section give "d". Text of 32766 characters writes and reads back equal, and a present key
  // ignores the long default.
  EXPECT_EQ(scriptOutput(f + R"(ConsoleWrite(IniWrite($f, "s", "k", $long) & IniWrite($f, "s", $longer, "v") & IniWrite($f, $long, "k", "v") & IniDelete($f, "s", $long) & "|")
ConsoleWrite(StringLen(IniRead($f, "s", "k", $longer)) & "|" & IniRead($f, "s", $long, "d") & IniRead($f, $longer, "k", "d") & "|")
ConsoleWrite(IniWrite($f, "s", "k", $fits) & IniWrite($f, "s", "short", "v") & "|" & (IniRead($f, "s", "k", "") = $fits) & "|")
ConsoleWrite(IniRead($f, "s", "short", $longer) & "|" & (IniRead($f, "s", "k", $longer) = $fits)))"),
            "0000|40000|dd|11|1|v|1");
}

// A refused text leaves no file behind (the system once wrote a value cut
// short); the longest key and value share one line intact; a file name too
// long for the system is refused like any other it cannot open.
TEST(IniScript, RefusedTextsWriteNothingAndLongestLinesRoundTrip) {
  // $name builds a file name under the temporary folder that holds the 32767-character text, far
  // too long for the system to open.
  ScratchFile ini("wexlar-ini-line");
  const std::string f = "$f = '" + ini.path() + "'\n$fits = StringFormat(\"%032766d\", 7)\n" +
                        "$long = StringFormat(\"%032767d\", 7)\n$name = @TempDir & \"\\\" & $long & \".ini\"\n";
  // Expected "00|0d0|11". The refused write returns 0 and leaves no file, so FileExists gives 0.
  // The over-long file name gives 0 to write and delete and the default to read. A 32766-character
  // key and value fit on one line and round-trip.
  EXPECT_EQ(scriptOutput(f + R"(ConsoleWrite(IniWrite($f, "s", "k", $long) & FileExists($f) & "|")
ConsoleWrite(IniWrite($name, "s", "k", "v") & IniRead($name, "s", "k", "d") & IniDelete($name, "s", "k") & "|")
ConsoleWrite(IniWrite($f, "s", $fits, $fits) & (IniRead($f, "s", $fits, "") = $fits)))"),
            "00|0d0|11");
  // The key and the value are each 32765 zeros followed by 7, joined by "=" on one line.
  EXPECT_EQ(ini.read(), "[s]\r\n" + std::string(32765, '0') + "7=" + std::string(32765, '0') + "7\r\n");
}

TEST(IniScript, WriteWhereNoFileCanBeMadeGivesZero) {
  // inMissingFolder treats the scratch file's path as a folder, which never exists, so no file can
  // be made there.
  ScratchFile ini("wexlar-ini-missing");
  const std::string inMissingFolder = ini.path() + "\\no-such-folder\\x.ini";
  EXPECT_EQ(scriptOutput("ConsoleWrite(IniWrite('" + inMissingFolder + "', \"a\", \"k\", \"2\") & IniDelete('" +
                   inMissingFolder + "', \"a\", \"k\"))"),
            "00");
  // The failed write must not have created anything at that path.
  EXPECT_EQ(GetFileAttributesA(inMissingFolder.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(EnvScript, SetGetAndRemoveAsTheSystemSeesThem) {
  // Runs on every exit, including a failed expectation, so the variable never outlives the test.
  const ScopeExit cleaner([] { SetEnvironmentVariableA("WEXLAR_ENV_TEST", nullptr); });
  EXPECT_EQ(scriptOutput(R"(EnvSet("WEXLAR_ENV_TEST", "1")
ConsoleWrite(EnvGet("WEXLAR_ENV_TEST")))"),
            "1");
  char value[64] = {};
  // The returned 1 is the value's length without its terminator, read straight from the process
  // environment.
  EXPECT_EQ(GetEnvironmentVariableA("WEXLAR_ENV_TEST", value, sizeof value), 1u);
  EXPECT_STREQ(value, "1");

  // Set from the test's side. The script then reads it under a lowercase name, so lookup ignores
  // case. EnvSet with only a name removes the variable and returns 1, after which EnvGet gives an
  // empty value.
  SetEnvironmentVariableA("WEXLAR_ENV_TEST", "set outside");
  EXPECT_EQ(scriptOutput(R"(ConsoleWrite(EnvGet("wexlar_env_test") & "|")
ConsoleWrite(EnvSet("WEXLAR_ENV_TEST") & "[" & EnvGet("WEXLAR_ENV_TEST") & "]"))"),
            "set outside|1[]");
  EXPECT_EQ(GetEnvironmentVariableA("WEXLAR_ENV_TEST", value, sizeof value), 0u);
}

// Names and values too long for the system (which faults on them, or keeps
// them cut short) are refused and change nothing; the longest that fit work.
TEST(EnvScript, TextsTooLongForTheSystemAreRefused) {
  const ScopeExit cleaner([] { SetEnvironmentVariableA("WEXLAR_ENV_TEST", nullptr); });
  // Preset so a refused EnvSet can be seen to leave the old value in place.
  SetEnvironmentVariableA("WEXLAR_ENV_TEST", "kept");
  // Expected "0kept|0[]00|11". A 32767-character value or name is refused with 0 and changes
  // nothing, and reading a too-long name gives an empty value with @error 0. A 32766-character
  // value is set and read back equal.
  EXPECT_EQ(scriptOutput(R"($fits = StringFormat("%032766d", 7)
$long = StringFormat("%032767d", 7)
ConsoleWrite(EnvSet("WEXLAR_ENV_TEST", $long) & EnvGet("WEXLAR_ENV_TEST") & "|")
ConsoleWrite(EnvSet($long, "v") & "[" & EnvGet($long) & "]" & @error & EnvSet($long) & "|")
ConsoleWrite(EnvSet("WEXLAR_ENV_TEST", $fits) & (EnvGet("WEXLAR_ENV_TEST") = $fits)))"),
            "0kept|0[]00|11");
}

// EnvUpdate must return 1 with @error 0, and within 30 seconds, so a broadcast that stalls fails
// the test instead of hanging it.
TEST(EnvScript, UpdateBroadcastsAndReturns) {
  const auto start = Clock::now();
  EXPECT_EQ(scriptOutput("ConsoleWrite(EnvUpdate() & @error)"), "10");
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(30));
}

// Opens the clipboard from the test's side, waiting while another holds it.
class ClipboardAccess {
 public:
  // Tries up to 500 times 10 ms apart (about 5 seconds), because another process may hold the
  // clipboard at that moment.
  ClipboardAccess() {
    for (int i = 0; i < 500 && !open_; ++i) {
      open_ = OpenClipboard(nullptr) != FALSE;
      if (!open_) Sleep(10);
    }
  }
  // Closes only a clipboard this object opened.
  ~ClipboardAccess() {
    if (open_) CloseClipboard();
  }
  bool open() const noexcept { return open_; }

 private:
  bool open_ = false;
};

// Returns marker texts instead of asserting, so a failed comparison shows which step went wrong.
// The text is copied before GlobalUnlock, because the locked pointer may not stay valid after it.
std::string clipboardText() {
  ClipboardAccess access;
  if (!access.open()) return "<not opened>";
  HANDLE data = GetClipboardData(CF_TEXT);
  const char* text = data ? static_cast<const char*>(GlobalLock(data)) : nullptr;
  if (!text) return "<no text>";
  std::string copy = text;
  GlobalUnlock(data);
  return copy;
}

void emptyClipboard() {
  ClipboardAccess access;
  if (access.open()) EmptyClipboard();
}

TEST(ClipboardScript, PutIsSeenBySystemAndSystemTextIsGot) {
  // Empties the clipboard however the test ends, so none of the test's text is left behind.
  const ScopeExit emptier(&emptyClipboard);
  // ClipPut returns 1, and @CRLF reaches the system's clipboard as \r\n.
  EXPECT_EQ(scriptOutput(R"(ConsoleWrite(ClipPut("from the script" & @CRLF & "line 2")))"), "1");
  EXPECT_EQ(clipboardText(), "from the script\r\nline 2");

  {
    // This scope closes the clipboard before the script runs, so the script can open it.
    ClipboardAccess access;
    ASSERT_TRUE(access.open());
    EmptyClipboard();
    const char text[] = "placed by the test";
    // SetClipboardData needs GMEM_MOVEABLE memory. Once it succeeds the memory belongs to the
    // system, so the test never frees it.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
    ASSERT_NE(memory, nullptr);
    memcpy(GlobalLock(memory), text, sizeof text);
    GlobalUnlock(memory);
    ASSERT_NE(SetClipboardData(CF_TEXT, memory), nullptr);
  }
  EXPECT_EQ(scriptOutput("ConsoleWrite(ClipGet() & \"|\" & @error)"), "placed by the test|0");
  // Putting an empty text and getting it back gives "" with @error 0, which differs from the empty
  // clipboard in the next test.
  EXPECT_EQ(scriptOutput(R"(ClipPut("")
ConsoleWrite("[" & ClipGet() & "]" & @error))"),
            "[]0");
}

TEST(ClipboardScript, EmptyClipboardGivesOneWithError) {
  const ScopeExit emptier(&emptyClipboard);
  emptyClipboard();
  // With no text on the clipboard, ClipGet gives VarType 1 with value 1 and sets @error to 1.
  EXPECT_EQ(scriptOutput("$c = ClipGet()\n$e = @error\nConsoleWrite(VarType($c) & \"|\" & $c & \"|\" & $e)"), "1|1|1");
}

// A short valid sound file: 0.2 s of 8-bit mono silence at 8000 Hz.
void writeWave(const std::string& path) {
  // 1600 samples at 8000 per second last 0.2 s.
  const uint32_t samples = 1600;
  std::string data = "RIFF";
  // The integers are appended in host byte order, which on Windows is the little-endian order the
  // RIFF format uses.
  auto put32 = [&](uint32_t v) { data.append(reinterpret_cast<const char*>(&v), 4); };
  auto put16 = [&](uint16_t v) { data.append(reinterpret_cast<const char*>(&v), 2); };
  // RIFF size counts everything after this field: "WAVE" (4) + "fmt " (4) + chunk size (4) + 16
  // format bytes + "data" (4) + data size (4) = 36, plus the sample bytes.
  put32(36 + samples);
  data += "WAVEfmt ";
  put32(16);
  put16(1);      // PCM
  put16(1);      // mono
  put32(8000);   // samples per second
  put32(8000);   // bytes per second
  put16(1);      // block align
  put16(8);      // bits per sample
  data += "data";
  put32(samples);
  // 0x80 is the midpoint of unsigned 8-bit PCM, which is silence.
  data.append(samples, '\x80');
  std::ofstream(path, std::ios::binary) << data;
}

TEST(SoundScript, PlayReturnsPromptlyWithOrWithoutADevice) {
  ScratchFile wave("wexlar-sound");
  writeWave(wave.path());
  const auto start = Clock::now();
  // Every call, including one with an empty name and one with a missing file, must print "10":
  // result 1 and @error 0.
  EXPECT_EQ(scriptOutput("$f = '" + wave.path() + R"('
ConsoleWrite(SoundPlay($f, 1) & @error & "|")
ConsoleWrite(SoundPlay($f) & @error & "|")
ConsoleWrite(SoundPlay("") & @error & "|")
ConsoleWrite(SoundPlay("C:\wexlar-no-such-sound.wav", 1) & @error))"),
            "10|10|10|10");
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(20));
}

TEST(SoundScript, WaveVolumeRefusesOutOfRange) {
  // Expected "11|11|101010": 101 and -1 each give result 1 with @error 1, while 0, 50 and 100 each
  // give result 1 with @error 0.
  EXPECT_EQ(scriptOutput(R"(ConsoleWrite(SoundSetWaveVolume(101) & @error & "|" & SoundSetWaveVolume(-1) & @error & "|")
ConsoleWrite(SoundSetWaveVolume(0) & @error & SoundSetWaveVolume(50) & @error & SoundSetWaveVolume(100) & @error))"),
            "11|11|101010");
}

TEST(TimerScript, DiffMeasuresMillisecondsSinceInit) {
  // TimerInit and TimerDiff both give VarType 3, and an immediate difference lies in [0, 1000).
  // TimerStart/TimerStop around a 150 ms sleep must give at least 145, with room for the clock
  // tick noted in the script.
  EXPECT_EQ(scriptOutput(R"($t = TimerInit()
$d = TimerDiff($t)
ConsoleWrite(VarType($t) & VarType($d) & ($d >= 0) & ($d < 1000) & "|")
$t = TimerStart()
Sleep(150)
$d = TimerStop($t)
; Sleep counts on the millisecond clock, the timer on the high-resolution
; counter: the two may differ by a clock tick.
ConsoleWrite(($d >= 145) & ($d < 10000)))"),
            "3311|11");
}

TEST(MemoryScript, StatsAreKilobytesOfTheSystemsFigures) {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  ASSERT_TRUE(GlobalMemoryStatusEx(&status));
  // Only the physical and virtual totals are compared exactly; the other figures change between
  // the two reads.
  const std::string totalPhys = std::to_string(status.ullTotalPhys / 1024);  // a multiple of 1024 here
  const std::string totalVirtual = std::to_string(status.ullTotalVirtual / 1024);
  // Expected UBound 7, VarType 3 for [0] and [6], and [0] between 0 and 100. [1] and [5] must
  // equal the test's KiB figures, and each of [2], [4] and [6] must not exceed the total before
  // it.
  EXPECT_EQ(scriptOutput(R"($m = MemGetStats()
ConsoleWrite(UBound($m) & VarType($m[0]) & VarType($m[6]) & ($m[0] >= 0) & ($m[0] <= 100) & "|")
ConsoleWrite($m[1] & "|" & $m[5] & "|" & ($m[2] <= $m[1]) & ($m[4] <= $m[3]) & ($m[6] <= $m[5])))"),
            "73311|" + totalPhys + "|" + totalVirtual + "|111");
}

TEST(AdminScript, IsAdminAgreesWithTheShellsTest) {
  EXPECT_EQ(scriptOutput("ConsoleWrite(IsAdmin())"), IsUserAnAdmin() ? "1" : "0");
}

// A host whose main window is a window of the test.
class WindowHost : public EngineHost {
 public:
  // A WS_POPUP window without WS_VISIBLE never appears on screen, but its title can still be read
  // and set.
  WindowHost() : window_(CreateWindowExA(0, "STATIC", "start title", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                         nullptr, nullptr)) {}
  ~WindowHost() override { DestroyWindow(window_); }
  // The engine reaches the main window through this override, so the title built-ins act on the
  // test's window.
  HWND mainWindow() override { return window_; }

 private:
  HWND window_;
};

class MainWindowBuiltins : public testing::BuiltinCallTest {};

TEST_F(MainWindowBuiltins, TitleIsSetAndReadOnTheMainWindow) {
  WindowHost host;
  ASSERT_NE(host.mainWindow(), nullptr);
  // Cleared again at the end of the test, before host is destroyed.
  engine.setHost(&host);
  Variant result;
  // call returns 0 when the built-in ran and puts its value in result.
  ASSERT_EQ(call("WEXLARWINGETTITLE", {}, result), 0);
  EXPECT_EQ(result.toText(), "start title");
  ASSERT_EQ(call("WEXLARWINSETTITLE", {testing::S("wexlar marked")}, result), 0);
  EXPECT_EQ(result.toInt32(), 1);
  char title[64] = {};
  // The title is read back through the system, not through the engine.
  GetWindowTextA(host.mainWindow(), title, sizeof title);
  EXPECT_STREQ(title, "wexlar marked");
  engine.setHost(nullptr);
}

TEST_F(MainWindowBuiltins, BreakSwitchesTrayPausing) {
  Variant result;
  // An Int32 0 turns pausing off; the text "5" turns it back on and gives result 1.
  ASSERT_EQ(call("BREAK", {testing::I(0)}, result), 0);
  EXPECT_FALSE(app.pauseAllowed);
  ASSERT_EQ(call("BREAK", {testing::S("5")}, result), 0);
  EXPECT_TRUE(app.pauseAllowed);
  EXPECT_EQ(result.toInt32(), 1);
}

}  // namespace
}  // namespace wexlar

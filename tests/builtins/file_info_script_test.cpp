// File times, sizes, attributes, versions, names and shortcuts, run from
// scripts against real files and checked from the file system's side.
#include <windows.h>
#include <objidl.h>
#include <shlobj.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "builtins/file_test_folder.h"
#include "platform/com_apartment.h"
#include "platform/com_ptr.h"

namespace wexlar {
namespace {

using testing::FileTestFolder;

class FileInfoScript : public FileTestFolder {
 protected:
  // GetFileAttributesA returns INVALID_FILE_ATTRIBUTES, with every bit set, for a path it cannot
  // find, so a mask test on a missing file reads as set rather than clear.
  DWORD attributesOf(std::string_view name) const { return GetFileAttributesA(path(name).c_str()); }

  // The file's modified time in local time as YYYYMMDDhhmmss.
  std::string modifiedText(std::string_view name) const {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    FILETIME local{};
    SYSTEMTIME st{};
    if (!GetFileAttributesExA(path(name).c_str(), GetFileExInfoStandard, &data) ||
        !FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToSystemTime(&local, &st)) {
      return "<none>";
    }
    char text[32];
    // Fourteen digits plus the terminator fit easily in the 32 bytes.
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute,
                  st.wSecond);
    return text;
  }
};

TEST_F(FileInfoScript, AttributeLettersReadAndChanged) {
  writeFile("f", "");
  ASSERT_TRUE(SetFileAttributesA(path("f").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(CreateDirectoryA(path("dir").c_str(), nullptr));
  // The three results are joined by spaces. The missing file adds empty text followed by @error 1,
  // which gives the trailing "D 1".
  const ScriptResult r = run(
      "ConsoleWrite(FileGetAttrib($d & \"\\f\") & \" \" & FileGetAttrib($d & \"\\dir\") & \" \" & "
      "FileGetAttrib($d & \"\\none\") & @error)");
  // Wine reports A on every file.
  EXPECT_EQ(r.output, "RAH D 1");

  writeFile("g", "");
  // The expected "100" is the first call's 1 for "+RH-A", then 0 for the string "RX", then 0 for
  // the missing file.
  EXPECT_EQ(run("ConsoleWrite(FileSetAttrib($d & \"\\g\", \"+RH-A\") & FileSetAttrib($d & \"\\g\", \"RX\") & "
                "FileSetAttrib($d & \"\\none\", \"+R\"))").output,
            "100");
  // Only R, H and S are masked, because A may be reported on every file and would spoil an exact
  // compare.
  EXPECT_EQ(attributesOf("g") & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
            static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  // A single call both clears R and H and sets S. The read-only bit set before does not block the
  // change.
  EXPECT_EQ(run("ConsoleWrite(FileSetAttrib($d & \"\\g\", \"-R-H+S\"))").output, "1");
  EXPECT_EQ(attributesOf("g") & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
            static_cast<DWORD>(FILE_ATTRIBUTE_SYSTEM));
}

TEST_F(FileInfoScript, AttributesWithWildcardsAndRecursion) {
  ASSERT_TRUE(CreateDirectoryA(path("a").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(path("a\\b").c_str(), nullptr));
  writeFile("top.txt", "");
  writeFile("top.dat", "");
  writeFile("a\\mid.txt", "");
  writeFile("a\\b\\low.txt", "");
  // With no third argument only the top folder is matched, so a\mid.txt keeps its attributes and
  // top.dat is outside the pattern.
  EXPECT_EQ(run("ConsoleWrite(FileSetAttrib($d & \"\\*.txt\", \"+H\"))").output, "1");
  EXPECT_TRUE(attributesOf("top.txt") & FILE_ATTRIBUTE_HIDDEN);
  EXPECT_FALSE(attributesOf("top.dat") & FILE_ATTRIBUTE_HIDDEN);
  EXPECT_FALSE(attributesOf("a\\mid.txt") & FILE_ATTRIBUTE_HIDDEN);
  // With 1, files in a and a\b match too, while top.dat is still excluded by the pattern.
  EXPECT_EQ(run("ConsoleWrite(FileSetAttrib($d & \"\\*.txt\", \"+S\", 1))").output, "1");
  EXPECT_TRUE(attributesOf("a\\mid.txt") & FILE_ATTRIBUTE_SYSTEM);
  EXPECT_TRUE(attributesOf("a\\b\\low.txt") & FILE_ATTRIBUTE_SYSTEM);
  EXPECT_FALSE(attributesOf("top.dat") & FILE_ATTRIBUTE_SYSTEM);
  // Recursion needs exactly 1.
  EXPECT_EQ(run("ConsoleWrite(FileSetAttrib($d & \"\\*.dat\", \"+H\", 2))").output, "1");
  // With 2 the call still applies the pattern in the top folder, so top.dat becomes hidden.
  EXPECT_TRUE(attributesOf("top.dat") & FILE_ATTRIBUTE_HIDDEN);
  EXPECT_FALSE(attributesOf("a\\mid.txt") & FILE_ATTRIBUTE_HIDDEN);
}

TEST_F(FileInfoScript, TimesSetAndReadInLocalTime) {
  writeFile("t", "x");
  // The expected start is 1 from FileSetTime, the 14-digit time, UBound 6 and the six parts, then
  // 1 and the eight-digit date set for type 2. The time digits after that date are not compared.
  // The last five characters cover the too-short "123", the missing file's set and read, and
  // @error 1.
  const ScriptResult r = run(
      "ConsoleWrite(FileSetTime($d & \"\\t\", \"20041109170843\") & \" \" & FileGetTime($d & \"\\t\", 0, 1) & \" \")\n"
      "$a = FileGetTime($d & \"\\t\")\n"
      "ConsoleWrite(UBound($a) & \":\" & $a[0] & \"-\" & $a[1] & \"-\" & $a[2] & \"-\" & $a[3] & \"-\" & $a[4] & \"-\" & "
      "$a[5] & \" \")\n"
      "ConsoleWrite(FileSetTime($d & \"\\t\", \"20030102\", 2) & FileGetTime($d & \"\\t\", 2, 1) & \" \" & "
      "FileSetTime($d & \"\\t\", \"123\") & FileSetTime($d & \"\\none\", \"2004\") & FileGetTime($d & \"\\none\") & @error)\n");
  const std::string start = "1 20041109170843 6:2004-11-09-17-08-43 120030102";
  EXPECT_EQ(r.output.substr(0, start.size()), start);
  EXPECT_EQ(r.output.substr(r.output.size() - 5), " 0011");
  // The modified time still shows the first value, so the later call with type 2 left it alone.
  EXPECT_EQ(modifiedText("t"), "20041109170843");
}

TEST_F(FileInfoScript, SetTimeOnAFolderWithAndWithoutRecursion) {
  ASSERT_TRUE(CreateDirectoryA(path("dir").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(path("dir\\sub").c_str(), nullptr));
  writeFile("dir\\f", "");
  writeFile("dir\\sub\\g", "");
  const std::string fileBefore = modifiedText("dir\\f");
  // Without recursion only the folder's own time changes. The file inside keeps the time it had,
  // as the next checks confirm.
  EXPECT_EQ(run("ConsoleWrite(FileSetTime($d & \"\\dir\", \"19991231235958\"))").output, "1");
  EXPECT_EQ(modifiedText("dir"), "19991231235958");
  EXPECT_EQ(modifiedText("dir\\f"), fileBefore);
  // A trailing backslash with recursion 1 reaches the folder, its file, the subfolder and the
  // nested file alike.
  EXPECT_EQ(run("ConsoleWrite(FileSetTime($d & \"\\dir\\\", \"20010203040506\", 0, 1))").output, "1");
  for (const char* name : {"dir", "dir\\f", "dir\\sub", "dir\\sub\\g"}) EXPECT_EQ(modifiedText(name), "20010203040506") << name;
}

TEST_F(FileInfoScript, SizeOfSmallAndSparseFilesOverFourGigabytes) {
  writeFile("small", "12345");
  // 5 × 1073741824 + 7 = 5368709127 bytes, which is past 2^32, so a 32-bit size would wrap.
  constexpr int64_t kHuge = 5LL * 1024 * 1024 * 1024 + 7;
  {
    // Setting the end of an empty file makes it sparse: no disk space is used.
    const UniqueHandle file(CreateFileA(path("huge").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(file);
    DWORD ignored = 0;
    // The result is not checked, so the test goes on even where sparse files are refused;
    // SetEndOfFile then extends the file anyway.
    DeviceIoControl(file.get(), FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &ignored, nullptr);
    LARGE_INTEGER end{};
    end.QuadPart = kHuge;
    ASSERT_TRUE(SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN));
    ASSERT_TRUE(SetEndOfFile(file.get()));
  }
  const ScriptResult r = run(
      "$s = FileGetSize($d & \"\\huge\")\n"
      "ConsoleWrite(VarType($s) & \":\" & $s & \" \" & FileGetSize($d & \"\\small\") & \" \" & FileGetSize($d & "
      "\"\\sm*\") & \" \" & FileGetSize($d & \"\\none\") & @error)");
  // "5 5 01" is the small file, the sm* wildcard resolving to that same file, then the missing
  // file's 0 and @error 1.
  EXPECT_EQ(r.output, "2:" + std::to_string(kHuge) + " 5 5 01");
}

TEST_F(FileInfoScript, VersionOfALibraryAndOfAFileWithoutOne) {
  char system[MAX_PATH];
  ASSERT_GT(GetSystemDirectoryA(system, MAX_PATH), 0u);
  const std::string kernel = std::string(system) + "\\kernel32.dll";
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(kernel.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  std::string block(size, '\0');
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  ASSERT_TRUE(GetFileVersionInfoA(kernel.c_str(), 0, size, block.data()));
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&info), &length));
  // Each 32-bit half holds two 16-bit parts. HIWORD and LOWORD of MS then LS give the four numbers
  // joined by dots.
  const std::string expected = std::to_string(HIWORD(info->dwFileVersionMS)) + "." +
                               std::to_string(LOWORD(info->dwFileVersionMS)) + "." +
                               std::to_string(HIWORD(info->dwFileVersionLS)) + "." +
                               std::to_string(LOWORD(info->dwFileVersionLS));
  writeFile("plain.exe", "MZ");
  const ScriptResult r = run("ConsoleWrite(FileGetVersion(\"" + kernel + "\") & @error & \" \" & FileGetVersion($d & "
                             "\"\\plain.exe\") & \"/\" & @error & \" \" & "
                             "FileGetVersion(StringFormat(\"%032767d\", 7)) & \"/\" & @error)");
  EXPECT_EQ(r.output, expected + "0 0.0.0.0/1 0.0.0.0/1");
}

TEST_F(FileInfoScript, ShortAndLongNamesRoundTrip) {
  writeFile("a long file name.text", "");
  char shortName[MAX_PATH];
  ASSERT_GT(GetShortPathNameA(path("a long file name.text").c_str(), shortName, MAX_PATH), 0u);
  // If the file system kept no separate 8.3 name, the round trip would compare a path with itself
  // and prove nothing.
  ASSERT_NE(std::string(shortName), path("a long file name.text"));
  const ScriptResult r = run(
      "$s = FileGetShortName($d & \"\\a long file name.text\")\n"
      "ConsoleWrite($s & \"|\" & FileGetLongName($s) & \"|\" & FileGetShortName($d & \"\\none\") & @error & \"|\" & "
      "FileGetLongName(\"Q:\\\\\") & @error)");
  EXPECT_EQ(r.output, std::string(shortName) + "|" + path("a long file name.text") + "|" + path("none") + "1|Q:\\\\1");
}

TEST_F(FileInfoScript, ShortcutsRoundTrip) {
  // The arguments are target, link name (.lnk is added, as the exists check shows), working
  // folder, arguments, description, icon file, hot key, icon number 4 and state 3. The expected
  // output reads @error 0, UBound 7, then elements 1, 2, 3, 5 and 6.
  const ScriptResult r = run(
      "ConsoleWrite(FileCreateShortcut(@SystemDir & \"\\notepad.exe\", $d & \"\\note\", \"C:\\\", \"/p x\", \"Notes\", "
      "@SystemDir & \"\\shell32.dll\", \"^!n\", 4, 3) & \" \")\n"
      "$a = FileGetShortcut($d & \"\\note\")\n"
      "ConsoleWrite(@error & UBound($a) & \"|\" & $a[1] & \"|\" & $a[2] & \"|\" & $a[3] & \"|\" & $a[5] & \"|\" & $a[6])\n"
      "$b = FileGetShortcut($d & \"\\none\")\n"
      "ConsoleWrite(\" \" & $b & @error)\n");
  ASSERT_TRUE(exists("note.lnk"));
  // Read back through the shell link itself.
  const ComApartment com;
  ASSERT_TRUE(com.started());
  ComPtr<IShellLinkA> link;
  ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                         reinterpret_cast<void**>(link.receive()))));
  ComPtr<IPersistFile> file;
  ASSERT_TRUE(SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.receive()))));
  const std::string lnk = path("note.lnk");
  const std::wstring wide(lnk.begin(), lnk.end());
  ASSERT_TRUE(SUCCEEDED(file->Load(wide.c_str(), STGM_READ)));
  WORD hotkey = 0;
  ASSERT_TRUE(SUCCEEDED(link->GetHotkey(&hotkey)));
  // "^!n" must arrive as N with Control and Alt.
  EXPECT_EQ(hotkey, MAKEWORD('N', HOTKEYF_CONTROL | HOTKEYF_ALT));
  char target[MAX_PATH];
  ASSERT_TRUE(SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, 0)));
  EXPECT_NE(std::string(target).find("notepad.exe"), std::string::npos) << target;
  int show = 0;
  ASSERT_TRUE(SUCCEEDED(link->GetShowCmd(&show)));
  // Element 6 is compared with the show command the link reports, not with a fixed number.
  EXPECT_EQ(r.output, "1 07|C:\\|/p x|Notes|4|" + std::to_string(show) + " 11");
}

// The hot key stored in a shortcut file, read through the shell link; -1
// when the file cannot be loaded.
int storedHotkey(const std::string& lnk) {
  // The COM steps short-circuit in order, so result stays -1 if any creation, query, load or read
  // fails.
  int result = -1;
  // The apartment belongs to this call alone and ends when the function returns, after both
  // pointers are released.
  const ComApartment com;
  if (!com.started()) return result;
  ComPtr<IShellLinkA> link;
  ComPtr<IPersistFile> file;
  // Widening each byte to a wide character this way is only correct for ASCII paths.
  const std::wstring wide(lnk.begin(), lnk.end());
  WORD hotkey = 0;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                 reinterpret_cast<void**>(link.receive()))) &&
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.receive()))) &&
      SUCCEEDED(file->Load(wide.c_str(), STGM_READ)) && SUCCEEDED(link->GetHotkey(&hotkey))) {
    result = hotkey;
  }
  return result;
}

TEST_F(FileInfoScript, ShortcutHotkeyNamesKeysLikeSend) {
  // Every hot key that is kept gets Control and Alt, plus Shift when "+" is given. "#" adds
  // nothing to the stored value. A plain "m", F13 and NUMPADENTER store no hot key, yet creation
  // still returns 1.
  const struct {
    const char* hotkey;
    int stored;  // 0: the shortcut has no hot key
  } cases[] = {
      {"+{F12}", MAKEWORD(VK_F12, HOTKEYF_CONTROL | HOTKEYF_ALT | HOTKEYF_SHIFT)},
      {"^{Home}", MAKEWORD(VK_HOME, HOTKEYF_CONTROL | HOTKEYF_ALT)},
      {"!{numpad7}", MAKEWORD(VK_NUMPAD7, HOTKEYF_CONTROL | HOTKEYF_ALT)},
      {"{ENTER}", MAKEWORD(VK_RETURN, HOTKEYF_CONTROL | HOTKEYF_ALT)},
      {"#^+m", MAKEWORD('M', HOTKEYF_CONTROL | HOTKEYF_ALT | HOTKEYF_SHIFT)},
      {"m", 0},
      {"{F13}", 0},
      {"{NUMPADENTER}", 0},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    // A name per case keeps each shortcut in its own file, so one case cannot read another's hot
    // key.
    const std::string name = "key" + std::to_string(i);
    // Only the target, link name and hot key are given; the other arguments are empty.
    const ScriptResult r = run("ConsoleWrite(FileCreateShortcut(@SystemDir & \"\\notepad.exe\", $d & \"\\" + name +
                               "\", \"\", \"\", \"\", \"\", \"" + cases[i].hotkey + "\"))");
    EXPECT_EQ(r.output, "1") << cases[i].hotkey;
    EXPECT_EQ(storedHotkey(path(name + ".lnk")), cases[i].stored) << cases[i].hotkey;
  }
}

}  // namespace
}  // namespace wexlar

// A real runner packed with an icon and a version, read back through the
// system's own icon and version functions, and run; and packed without them,
// with the runner's bytes and resources as they were.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <filesystem>
#include <string>
#include <vector>
#include "pack/byte_order.h"
#include "pack/packer.h"
#include "platform/gdi_handles.h"
#include "platform/kernel_handles.h"
#include "support/pack_test_support.h"

namespace wexlar {
namespace {

using testing::ScratchDir;

// The runner is built one folder up from the test programs.
std::filesystem::path runnerPath() {
  // The length GetModuleFileNameA returns bounds the string; the two parent_path calls drop first
  // the file name and then its folder.
  char own[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, own, MAX_PATH);
  return std::filesystem::path(std::string(own, n)).parent_path().parent_path() / "wexlar.exe";
}

// The colour written into every pixel of the icon, then looked for in the packed program's icon.
constexpr COLORREF kIconColor = RGB(20, 180, 90);

// A 32 × 32 icon of one colour, 32 bits a pixel, as an .ico file.
std::string solidIcon() {
  constexpr int kSide = 32;
  std::vector<uint8_t> image;
  // A 40-byte bitmap header: its size, width, doubled height, one plane, 32 bits a pixel and six
  // zero fields; the sizes add to 40 when a word is four bytes and a half two.
  pack::putWord(image, 40);
  pack::putWord(image, kSide);
  pack::putWord(image, kSide * 2);  // colour rows, then the mask's
  pack::putHalf(image, 1);
  pack::putHalf(image, 32);
  for (int i = 0; i < 6; ++i) pack::putWord(image, 0);
  for (int i = 0; i < kSide * kSide; ++i) {
    // Pixels are stored blue, green, red, alpha; alpha 0xFF makes each pixel opaque.
    image.insert(image.end(), {GetBValue(kIconColor), GetGValue(kIconColor), GetRValue(kIconColor), 0xFF});
  }
  // 32 rows of 32 one-bit pixels at 4 bytes a row make 128 zero bytes, and a zero in the AND mask
  // keeps the colour pixel.
  image.resize(image.size() + kSide * 4, 0);  // the mask: every pixel shown
  std::vector<uint8_t> file = {0, 0, 1, 0, 1, 0, kSide, kSide, 0, 0, 1, 0, 32, 0};
  pack::putWord(file, static_cast<uint32_t>(image.size()));
  // The image begins at byte 22: the 14 bytes listed above plus the two four-byte values written
  // here.
  pack::putWord(file, 22);
  file.insert(file.end(), image.begin(), image.end());
  return std::string(file.begin(), file.end());
}

std::string packIn(const ScratchDir& dir, const std::string& output, const pack::ProgramIdentity& identity) {
  pack::PackRequest request{runnerPath().string(), (dir / "main.wx").string(), (dir / output).string(), {}, identity};
  pack::PackReport report;
  std::string error;
  // EXPECT is used because ASSERT cannot appear in a function that returns a value; a failed pack
  // still gives back the path, and the later checks fail on it.
  EXPECT_TRUE(pack::packScript(request, report, error)) << error;
  return (dir / output).string();
}

// The exit code of the program, run to its end (or 0xDEAD after 30 s).
DWORD runToEnd(const std::string& program) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  // Quoting keeps a path with spaces as one argument; CreateProcessA needs a writable command
  // line, hence line.data().
  std::string line = "\"" + program + "\"";
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) return 0xDEAD;
  const UniqueHandle process(info.hProcess), thread(info.hThread);
  DWORD code = 0xDEAD;
  // A program still running after 30 s is terminated with 0xDEAD as its exit code.
  if (WaitForSingleObject(info.hProcess, 30000) != WAIT_OBJECT_0) TerminateProcess(info.hProcess, 0xDEAD);
  GetExitCodeProcess(info.hProcess, &code);
  return code;
}

struct VersionBlock {
  std::vector<char> bytes;
  std::string text(const std::string& name) {
    char* value = nullptr;
    UINT length = 0;
    // 040904b0 picks the string table for language 0x0409 and code page 0x04b0 (1200), the same
    // pair the translation check expects.
    const std::string path = "\\StringFileInfo\\040904b0\\" + name;
    if (!VerQueryValueA(bytes.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) || !value) return "<none>";
    return value;
  }
};

VersionBlock versionOf(const std::string& file) {
  DWORD ignored = 0;
  VersionBlock block;
  // A size of 0 means no version resource could be read, and the test fails on the next line.
  block.bytes.resize(GetFileVersionInfoSizeA(file.c_str(), &ignored));
  EXPECT_FALSE(block.bytes.empty()) << file;
  if (!block.bytes.empty()) {
    EXPECT_TRUE(GetFileVersionInfoA(file.c_str(), 0, static_cast<DWORD>(block.bytes.size()), block.bytes.data()));
  }
  return block;
}

struct IconLook {
  UINT groups = 0;
  int width = 0;
  COLORREF middle = CLR_INVALID;
};

// How many icon groups the file has, and its first large icon's size and middle pixel.
IconLook iconOf(const std::string& file) {
  IconLook look;
  // Index -1 with no output arrays makes ExtractIconExA return the number of icons in the file
  // instead of extracting any.
  look.groups = ExtractIconExA(file.c_str(), -1, nullptr, nullptr, 0);
  HICON large = nullptr;
  if (ExtractIconExA(file.c_str(), 0, &large, nullptr, 1) != 1 || !large) return look;
  const UniqueIcon icon(large);
  ICONINFO info{};
  if (!GetIconInfo(icon.get(), &info)) return look;
  // GetIconInfo returns new colour and mask bitmaps that the caller must free, so both are held
  // even though only the colour one is read.
  const UniqueBitmap colour(info.hbmColor), mask(info.hbmMask);
  BITMAP bitmap{};
  GetObjectA(colour.get(), sizeof bitmap, &bitmap);
  look.width = bitmap.bmWidth;
  const UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
  // GetPixel reads through a DC, so the colour bitmap is selected in and the old object is
  // restored afterwards.
  const HGDIOBJ old = SelectObject(dc.get(), colour.get());
  look.middle = GetPixel(dc.get(), bitmap.bmWidth / 2, bitmap.bmHeight / 2);
  SelectObject(dc.get(), old);
  return look;
}

TEST(PackedIdentity, IconAndVersionReadBackAndTheProgramRuns) {
  ScratchDir dir;
  dir.write("main.wx", "Exit(7)\r\n");
  dir.write("app.ico", solidIcon());
  pack::ProgramIdentity identity;
  identity.iconFile = (dir / "app.ico").string();
  identity.version = pack::VersionNumber{1, 2, 3, 4};
  identity.description = "Packed identity test";
  identity.company = "Wexlar Examples";
  identity.copyright = "Copyright 2026 Wexlar Examples";
  const std::string packed = packIn(dir, "named.exe", identity);

  VersionBlock version = versionOf(packed);
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT size = 0;
  ASSERT_TRUE(VerQueryValueA(version.bytes.data(), "\\", reinterpret_cast<void**>(&fixed), &size) && fixed);
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010002u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0x00030004u);
  EXPECT_EQ(version.text("FileDescription"), "Packed identity test");
  EXPECT_EQ(version.text("CompanyName"), "Wexlar Examples");
  EXPECT_EQ(version.text("LegalCopyright"), "Copyright 2026 Wexlar Examples");
  EXPECT_EQ(version.text("FileVersion"), "1.2.3.4");
  WORD* translation = nullptr;
  ASSERT_TRUE(VerQueryValueA(version.bytes.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &size));
  // A single translation entry: a 2-byte language and a 2-byte code page, 4 bytes in all.
  ASSERT_EQ(size, 4u);
  EXPECT_EQ(translation[0], 0x0409);
  EXPECT_EQ(translation[1], 1200);

  const IconLook icon = iconOf(packed);
  EXPECT_EQ(icon.groups, iconOf(runnerPath().string()).groups);  // the main group replaced, the paused one kept
  EXPECT_EQ(icon.width, 32);
  // The first large icon must show the colour written, so the new icon replaced the runner's own.
  EXPECT_EQ(icon.middle, kIconColor);

  // The script exits with 7, so that exit code shows the packed program ran its script.
  EXPECT_EQ(runToEnd(packed), 7u);
}

TEST(PackedIdentity, WithoutOptionsTheRunnerStaysAsItWas) {
  ScratchDir dir;
  dir.write("main.wx", "Exit(7)\r\n");
  const std::string packed = packIn(dir, "plain.exe", {});
  const std::string runner = testing::readText(runnerPath());
  ASSERT_FALSE(runner.empty());
  // With no identity options the packed file must start with the runner's bytes unchanged;
  // whatever is added comes after them.
  EXPECT_EQ(testing::readText(packed).substr(0, runner.size()), runner);

  VersionBlock version = versionOf(packed);
  EXPECT_EQ(version.text("FileDescription"), "Wexlar script runner");
  const IconLook icon = iconOf(packed), runnerIcon = iconOf(runnerPath().string());
  EXPECT_EQ(icon.groups, runnerIcon.groups);
  EXPECT_EQ(icon.middle, runnerIcon.middle);
  // The runner's icon must differ from the test colour, or the first test could pass with no icon
  // replaced.
  EXPECT_NE(icon.middle, kIconColor);
  EXPECT_EQ(runToEnd(packed), 7u);
}

}  // namespace
}  // namespace wexlar

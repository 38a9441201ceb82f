// The path a script is known by: the full path in the long form the shell's
// parsing gives, however the path was written (case, short names, "." and
// ".." parts), and the full path as written when the shell cannot parse it.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <string>

#include "platform/ascii.h"
#include "platform/script_path.h"
#include "support/pack_test_support.h"

namespace wexlar {
namespace {

std::string fullPathOf(const std::string& path) {
  char buffer[MAX_PATH * 4];
  const DWORD n = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
  return n > 0 && n < sizeof buffer ? std::string(buffer, n) : path;
}

// The shell's own answer, through its one-call parser.
std::string shellLongPath(const std::string& path) {
  const std::string full = fullPathOf(path);
  std::wstring wide(full.size() + 1, L'\0');
  MultiByteToWideChar(CP_ACP, 0, full.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
  PIDLIST_ABSOLUTE item = nullptr;
  if (FAILED(SHParseDisplayName(wide.c_str(), nullptr, &item, 0, nullptr)) || !item) return full;
  char buffer[MAX_PATH] = {};
  const bool found = SHGetPathFromIDListA(item, buffer) && buffer[0] != '\0';
  CoTaskMemFree(item);
  return found ? buffer : full;
}

std::string lowered(std::string text) {
  for (char& c : text) c = lowerAscii(c);
  return text;
}

TEST(ScriptPath, IsTheShellsLongFormOfTheFullPath) {
  testing::ScratchDir dir;
  const std::string script = dir.write("A Long Folder\\Script File.wx", "").string();
  const std::string folder = dir.path().string();
  char shortName[MAX_PATH] = {};
  ASSERT_GT(GetShortPathNameA(script.c_str(), shortName, MAX_PATH), 0u);

  const std::string cases[] = {
      script,
      lowered(script),  // the drive letter too
      shortName,
      folder + "\\A Long Folder\\.\\..\\A Long Folder\\Script File.wx",
      folder + "/a long folder/script file.wx",
      folder + "\\A Long Folder\\absent.wx",
      folder + "\\A Long Folder\\",
      folder + "\\A Long Folder\\Script*.wx",
  };
  for (const std::string& path : cases) EXPECT_EQ(fullScriptPath(path), shellLongPath(path)) << path;
  // Each part as the folder lists it.
  EXPECT_EQ(fullScriptPath(lowered(script)), shellLongPath(folder) + "\\A Long Folder\\Script File.wx");
}

}  // namespace
}  // namespace wexlar

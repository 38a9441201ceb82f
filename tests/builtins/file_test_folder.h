#pragma once
// A folder of its own under the temporary folder for each file test, made
// empty before the test and removed with everything in it afterwards, pass
// or fail. Scripts see its path as $d; the test reads and writes its files
// with the system's own calls.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/kernel_handles.h"
#include "support/script_harness.h"

namespace wexlar::testing {

// Deletes `path` and everything below it, read-only items included.
inline void removeTree(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL | (attributes & FILE_ATTRIBUTE_DIRECTORY));
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    DeleteFileA(path.c_str());
    return;
  }
  WIN32_FIND_DATAA found;
  if (UniqueFindHandle search{FindFirstFileA((path + "\\*").c_str(), &found)}) {
    do {
      const std::string name = found.cFileName;
      if (name != "." && name != "..") removeTree(path + "\\" + name);
    } while (FindNextFileA(search.get(), &found));
  }
  RemoveDirectoryA(path.c_str());
}

class FileTestFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0u);
    folder_ = std::string(temp) + "wexlar-files-" + std::to_string(GetCurrentProcessId()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    removeTree(folder_);
    ASSERT_TRUE(CreateDirectoryA(folder_.c_str(), nullptr)) << folder_;
  }
  void TearDown() override {
    removeTree(folder_);
    EXPECT_EQ(GetFileAttributesA(folder_.c_str()), INVALID_FILE_ATTRIBUTES) << "left behind: " << folder_;
  }

  std::string path(std::string_view name) const { return folder_ + "\\" + std::string(name); }

  // The script runs with $d naming the test folder.
  ScriptResult run(std::string_view body) const { return runScript("$d = \"" + folder_ + "\"\n" + std::string(body)); }

  void writeFile(std::string_view name, std::string_view bytes) const {
    const UniqueHandle file(CreateFileA(path(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file) << name;
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    ASSERT_EQ(written, bytes.size());
  }

  // The file's whole content; "<missing>" when it cannot be opened.
  std::string readFile(std::string_view name) const {
    const UniqueHandle file(CreateFileA(path(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return "<missing>";
    std::string content;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) content.append(buffer, got);
    return content;
  }

  bool exists(std::string_view name) const { return GetFileAttributesA(path(name).c_str()) != INVALID_FILE_ATTRIBUTES; }
  bool isFolder(std::string_view name) const {
    const DWORD attributes = GetFileAttributesA(path(name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  }

  std::string folder_;
};

}  // namespace wexlar::testing

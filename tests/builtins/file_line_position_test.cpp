// FileReadLine(name, n) goes on from where the read of line n - 1 left off
// instead of reading the file again from its start, and starts over when the
// file changed in between.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "builtins/builtin_call.h"
#include "builtins/file_test_folder.h"

namespace wexlar {
namespace {

using namespace wexlar::testing;

class FileLinePosition : public BuiltinCallTest {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0u);
    file_ = std::string(temp) + "wexlar-line-position-" + std::to_string(GetCurrentProcessId()) + ".txt";
  }
  void TearDown() override { removeTree(file_); }

  // Overwrites the file's first bytes in place and puts its write time back,
  // so only its content tells that it changed.
  void overwriteStart(std::string_view bytes) {
    const UniqueHandle file(CreateFileA(file_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                                        nullptr));
    ASSERT_TRUE(file);
    FILETIME written{};
    ASSERT_TRUE(GetFileTime(file.get(), nullptr, nullptr, &written));
    DWORD put = 0;
    ASSERT_TRUE(WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr));
    ASSERT_TRUE(SetFileTime(file.get(), nullptr, nullptr, &written));
  }

  std::string line(int n) {
    Variant result;
    EXPECT_EQ(call("FILEREADLINE", {S(file_), I(n)}, result), 0);
    return std::string(result.toText());
  }

  std::string file_;
};

TEST_F(FileLinePosition, NextLineContinuesWithoutReadingFromTheStart) {
  Variant ignored;
  ASSERT_EQ(call("FILEWRITE", {S(file_), S("xxxx\r\nL2\r\nL3\r\nL4\r\n")}, ignored), 0);
  EXPECT_EQ(line(1), "xxxx");
  EXPECT_EQ(line(2), "L2");
  // Read from the start, this would now be "L2"; going on from line 2, it is "L3".
  overwriteStart("x\nxx");
  EXPECT_EQ(line(3), "L3");
  // An earlier line is read from the start again.
  EXPECT_EQ(line(2), "xx");
}

TEST_F(FileLinePosition, AChangedFileIsReadFromTheStart) {
  Variant ignored;
  ASSERT_EQ(call("FILEWRITE", {S(file_), S("a\r\nb\r\nc\r\n")}, ignored), 0);
  EXPECT_EQ(line(1), "a");
  ASSERT_EQ(call("FILEWRITE", {S(file_), S("d\r\n")}, ignored), 0);  // new size
  EXPECT_EQ(line(2), "b");
  EXPECT_EQ(line(4), "d");
  EXPECT_EQ(line(5), "");
  EXPECT_EQ(engine.errorCode(), -1);
}

}  // namespace
}  // namespace wexlar

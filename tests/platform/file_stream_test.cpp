// A file stream's writes after its first gather until a flush or the end of
// the stream, and then land at the end of the file in order, observed from
// the file system's side.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/file_stream.h"

namespace wexlar {
namespace {

class FileStreamWrites : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0u);
    path_ = std::string(temp) + "wexlar-file-stream-" + std::to_string(GetCurrentProcessId()) + ".txt";
  }
  void TearDown() override { DeleteFileA(path_.c_str()); }

  int64_t sizeOnDisk() const {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path_.c_str(), GetFileExInfoStandard, &data)) return -1;
    return (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  }

  std::string path_;
};

TEST_F(FileStreamWrites, GatherUntilFlushedThenLandInOrder) {
  FileStream stream;
  ASSERT_TRUE(stream.open(path_.c_str(), FileAccess::Write));
  // The first write goes out at once (a file that takes nothing fails it).
  EXPECT_TRUE(stream.write("one "));
  EXPECT_FALSE(stream.hasPendingWrites());
  EXPECT_EQ(sizeOnDisk(), 4);
  EXPECT_TRUE(stream.write("two"));
  EXPECT_TRUE(stream.hasPendingWrites());
  EXPECT_EQ(sizeOnDisk(), 4);
  EXPECT_TRUE(stream.flush());
  EXPECT_FALSE(stream.hasPendingWrites());
  EXPECT_EQ(sizeOnDisk(), 7);
  // A write as big as the buffer goes out at once, after what gathered.
  EXPECT_TRUE(stream.write("!"));
  const std::string big(70000, 'b');
  EXPECT_TRUE(stream.write(big));
  EXPECT_FALSE(stream.hasPendingWrites());
  EXPECT_EQ(sizeOnDisk(), 7 + 1 + 70000);
}

TEST_F(FileStreamWrites, AFullBufferGoesOutAndTheRestOnDestruction) {
  {
    FileStream stream;
    ASSERT_TRUE(stream.open(path_.c_str(), FileAccess::Write));
    const std::string line(1000, 'x');
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(stream.write(line));
    // 64 KiB gather at most.
    EXPECT_GE(sizeOnDisk(), 100000 - 65536);
    EXPECT_LT(sizeOnDisk(), 100000);
  }
  EXPECT_EQ(sizeOnDisk(), 100000);
}

TEST_F(FileStreamWrites, AppendingGoesAfterWhatOthersWroteMeanwhile) {
  FileStream first, second;
  ASSERT_TRUE(first.open(path_.c_str(), FileAccess::Append));
  ASSERT_TRUE(second.open(path_.c_str(), FileAccess::Append));
  EXPECT_TRUE(first.write("a"));
  EXPECT_TRUE(second.write("b"));
  EXPECT_TRUE(first.write("c"));
  EXPECT_TRUE(second.write("d"));
  EXPECT_TRUE(second.flush());
  EXPECT_TRUE(first.flush());
  FileStream reader;
  ASSERT_TRUE(reader.open(path_.c_str(), FileAccess::Read));
  std::string text;
  reader.read(10, text);
  EXPECT_EQ(text, "abdc");
}

}  // namespace
}  // namespace wexlar

// The line-origin entry: written by the packer, read back by the loader's
// parser, and refused whole when any field is out of place.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "archive/archive_format.h"
#include "archive/archive_line_origins.h"
#include "pack/line_origins_writer.h"
#include "support/pack_test_support.h"

namespace wexlar::archive {
namespace {

using testing::putWordAt;

const std::vector<std::string> kFiles = {"Z:\\src\\main.wx", "Z:\\src\\lib\\util.wx"};
const std::vector<LineSource> kLines = {{0, 1}, {0, 2}, {0, 3}, {1, 1}, {1, 2}, {0, 5}, {0, 6}, {1, 9}};

TEST(LineOrigins, RoundTripKeepsEveryLine) {
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(pack::encodeLineOrigins(kFiles, kLines, bytes));
  LineOriginTable table;
  // The expected line count is passed in, and a stored count above it is refused, as the damaged
  // cases below check.
  ASSERT_TRUE(parseLineOrigins(bytes, kLines.size(), table));
  EXPECT_EQ(table.files, kFiles);
  ASSERT_EQ(table.lines.size(), kLines.size());
  for (std::size_t i = 0; i < kLines.size(); ++i) {
    EXPECT_EQ(table.lines[i].fileIndex, static_cast<int>(kLines[i].fileIndex)) << i;
    EXPECT_EQ(table.lines[i].lineNumber, static_cast<int>(kLines[i].lineNumber)) << i;
  }
  // Runs keep it small: 4 runs of 3 words after the header and paths.
  EXPECT_EQ(bytes.size(), 4 + 4 + 4 + (4 + kFiles[0].size()) + (4 + kFiles[1].size()) + 4 + 4 + 4 * 12);
}

// Each call breaks one rule the parser also enforces: a file index past the two files, an empty
// path, and a path one byte over kMaxOriginPathLength.
TEST(LineOrigins, WriterRefusesWhatTheReaderWouldRefuse) {
  std::vector<uint8_t> bytes;
  EXPECT_FALSE(pack::encodeLineOrigins(kFiles, std::vector<LineSource>{{2, 1}}, bytes));
  EXPECT_FALSE(pack::encodeLineOrigins(std::vector<std::string>{""}, std::vector<LineSource>{}, bytes));
  EXPECT_FALSE(pack::encodeLineOrigins(std::vector<std::string>{std::string(kMaxOriginPathLength + 1, 'p')},
                                       std::vector<LineSource>{}, bytes));
}

TEST(LineOrigins, DamagedEntriesAreRefused) {
  std::vector<uint8_t> good;
  ASSERT_TRUE(pack::encodeLineOrigins(kFiles, kLines, good));
  // These are the offsets of the words the cases overwrite. The magic is at 0, the version at 4
  // and the file count at 8, then each path is a length word and its bytes. With paths of 14 and
  // 18 bytes, the line count lands at 12 + 4 + 14 + 4 + 18 = 52, the run count at 56 and the first
  // run at 60, so its file index, first line and length sit at 60, 64 and 68.
  const std::size_t fileCount = 8;
  const std::size_t firstPathLength = 12;
  const std::size_t lineCount = 12 + 4 + kFiles[0].size() + 4 + kFiles[1].size();
  const std::size_t runCount = lineCount + 4;
  const std::size_t firstRun = runCount + 4;
  struct Case {
    const char* name;
    std::size_t offset;
    uint32_t value;
  };
  // Each case changes one word and must fail on its own. A start line of 0x7FFFFFFF in a
  // three-line run puts its last line past the int range, and a file count of 3 sends the parser
  // after a third path the data does not hold.
  const Case cases[] = {
      {"magic", 0, 0x4E4C5859u},
      {"version", 4, 2},
      {"file count above the limit", fileCount, kMaxOriginFiles + 1},
      {"file count beyond the data", fileCount, 3},
      {"empty path", firstPathLength, 0},
      {"path beyond the data", firstPathLength, 0xFFFFFFFFu},
      {"line count above the allowed", lineCount, 9},
      {"line count below the runs", lineCount, 7},
      {"more runs than lines", runCount, 9},
      {"run of a file that does not exist", firstRun, 2},
      {"empty run", firstRun + 8, 0},
      {"run longer than the lines", firstRun + 8, 100},
      {"line numbers past the integer range", firstRun + 4, 0x7FFFFFFFu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = good;
    putWordAt(bytes, c.offset, c.value);
    LineOriginTable table;
    EXPECT_FALSE(parseLineOrigins(bytes, kLines.size(), table));
    // A refused entry leaves the table empty, never half filled.
    EXPECT_TRUE(table.files.empty());
    EXPECT_TRUE(table.lines.empty());
  }
  // Trailing bytes and every truncation are refused too.
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  LineOriginTable table;
  EXPECT_FALSE(parseLineOrigins(longer, kLines.size(), table));
  // Every prefix must fail, the empty one included, so each field's length check is reached.
  for (std::size_t cut = 0; cut < good.size(); ++cut) {
    EXPECT_FALSE(parseLineOrigins(std::span<const uint8_t>(good.data(), cut), kLines.size(), table)) << cut;
  }
}

}  // namespace
}  // namespace wexlar::archive

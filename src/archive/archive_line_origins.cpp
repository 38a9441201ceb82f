/*
 * Parses the line-origin entry into a LineOriginTable, reading little-endian words and
 * length-prefixed paths through a bounds-checked Cursor and rejecting any value outside the
 * format's limits. parse fills the table step by step, and parseLineOrigins resets it before and
 * after, so a caller sees either a complete table or an empty one.
 */
#include "archive/archive_line_origins.h"

#include <cstring>
#include <limits>
#include "archive/archive_format.h"

namespace wexlar::archive {

namespace {

class Cursor {
 public:
  explicit Cursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool word(uint32_t& v) {
    // pos_ only advances after a successful check, so it never exceeds the size and this
    // subtraction cannot wrap.
    if (bytes_.size() - pos_ < 4) return false;
    const uint8_t* p = bytes_.data() + pos_;
    v = uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
    pos_ += 4;
    return true;
  }
  bool text(uint32_t length, std::string& out) {
    if (bytes_.size() - pos_ < length) return false;
    out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return true;
  }
  bool atEnd() const { return pos_ == bytes_.size(); }

 private:
  std::span<const uint8_t> bytes_;
  std::size_t pos_ = 0;
};

bool parse(std::span<const uint8_t> bytes, uint64_t maxLines, LineOriginTable& table) {
  Cursor in(bytes);
  std::string magic;
  uint32_t version = 0, fileCount = 0;
  if (!in.text(4, magic) || magic != kLinesMagic || !in.word(version) || version != kLinesVersion ||
      !in.word(fileCount) || fileCount > kMaxOriginFiles) {
    return false;
  }
  table.files.resize(fileCount);
  for (std::string& path : table.files) {
    uint32_t length = 0;
    if (!in.word(length) || length == 0 || length > kMaxOriginPathLength || !in.text(length, path) ||
        path.find('\0') != std::string::npos) {
      return false;
    }
  }
  uint32_t lineCount = 0, runCount = 0;
  // Every run covers at least one line, so more runs than lines could never validate.
  if (!in.word(lineCount) || lineCount > maxLines || !in.word(runCount) || runCount > lineCount) {
    return false;
  }
  table.lines.reserve(lineCount);
  for (uint32_t r = 0; r < runCount; ++r) {
    uint32_t fileIndex = 0, firstLine = 0, count = 0;
    // count is checked against the lines still unassigned, so the runs cannot overshoot lineCount;
    // the last bound keeps firstLine + k within int, e.g. firstLine 2147483647 with count 2 is
    // rejected.
    if (!in.word(fileIndex) || !in.word(firstLine) || !in.word(count) || fileIndex >= fileCount ||
        count == 0 || count > lineCount - table.lines.size() ||
        uint64_t{firstLine} + count - 1 > uint64_t{std::numeric_limits<int>::max()}) {
      return false;
    }
    for (uint32_t k = 0; k < count; ++k) {
      table.lines.push_back(LineOrigin{static_cast<int>(fileIndex), static_cast<int>(firstLine + k)});
    }
  }
  // The runs must account for exactly lineCount lines, and the entry must have no trailing bytes.
  return table.lines.size() == lineCount && in.atEnd();
}

}  // namespace

bool parseLineOrigins(std::span<const uint8_t> bytes, uint64_t maxLines, LineOriginTable& table) {
  table = LineOriginTable{};
  if (parse(bytes, maxLines, table)) return true;
  // Clears the partly filled table a failed parse leaves behind.
  table = LineOriginTable{};
  return false;
}

}  // namespace wexlar::archive

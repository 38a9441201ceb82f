#include "script/script_lines.h"

#include <algorithm>

#include "platform/full_path.h"
#include "script/directive_rules.h"

namespace wexlar {
namespace {

std::string_view capped(std::string_view text) {
  return text.substr(0, std::min(text.size(), ScriptLines::kMaxLineLength));
}

// Reads a script text physical line by physical line, trimmed, and keeps
// count of the line ends passed so far (CR LF, CR and LF each count once).
class PhysicalLineReader {
 public:
  PhysicalLineReader(const char* buffer, std::size_t size) : data_(buffer, size) {}

  bool atEnd() const { return pos_ >= data_.size(); }
  // 0-based number of the physical line the next read starts on.
  std::size_t physicalLine() const { return lineEnds_; }

  // The next line: up to a CR or LF, the end, or 4095 characters; then the
  // run of CRs and the run of LFs after it are skipped.
  std::string_view next() {
    const std::size_t start = pos_;
    const std::size_t limit = std::min(data_.size(), start + ScriptLines::kMaxLineLength);
    while (pos_ < limit && data_[pos_] != '\r' && data_[pos_] != '\n') ++pos_;
    const std::string_view line = data_.substr(start, pos_ - start);
    const std::size_t endsFrom = pos_;
    while (pos_ < data_.size() && data_[pos_] == '\r') ++pos_;
    while (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
    countLineEnds(data_.substr(endsFrom, pos_ - endsFrom));
    return trim(line);
  }

 private:
  static std::string_view trim(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const std::size_t last = line.find_last_not_of(" \t\r\n");
    return line.substr(first, last - first + 1);
  }

  void countLineEnds(std::string_view ends) {
    for (std::size_t i = 0; i < ends.size(); ++i) {
      if (ends[i] == '\r' && i + 1 < ends.size() && ends[i + 1] == '\n') ++i;
      ++lineEnds_;
    }
  }

  std::string_view data_;
  std::size_t pos_ = 0;
  std::size_t lineEnds_ = 0;
};

}  // namespace

void ScriptLines::addLine(int lineNumber, std::string_view text, int fileIndex) {
  if (!lines_.empty()) {
    const std::string& last = lines_.back().text;
    if (last.empty() || last.front() == ';') lines_.pop_back();
  }
  lines_.push_back(Line{std::string(capped(text)), lineNumber, fileIndex});
}

void ScriptLines::appendToLast(std::string_view text) {
  if (lines_.empty()) return;
  std::string& last = lines_.back().text;
  last.append(capped(text));
  if (last.size() > kMaxLineLength) last.resize(kMaxLineLength);
}

int ScriptLines::addSourceFile(std::string_view path) {
  std::string full = fullPathName(std::string(path));  // no full form: the path as given
  for (int k = 0; k < sourceFileCount_; ++k) {
    if (sameFileName(sourceFiles_[static_cast<std::size_t>(k)], full)) return k;
  }
  if (sourceFileCount_ >= kMaxSourceFiles) return -1;
  sourceFiles_[static_cast<std::size_t>(sourceFileCount_)] = std::move(full);
  return sourceFileCount_++;
}

std::vector<int> ScriptLines::addSourceFiles(std::span<const std::string> paths) {
  std::vector<int> indexes;
  indexes.reserve(paths.size());
  for (const std::string& path : paths) indexes.push_back(addSourceFile(path));
  return indexes;
}

int ScriptLines::lineNumberOf(int i) const {
  return i >= 1 && i <= lineCount() ? lines_[static_cast<std::size_t>(i) - 1].lineNumber : -1;
}

int ScriptLines::fileIndexOf(int i) const {
  return i >= 1 && i <= lineCount() ? lines_[static_cast<std::size_t>(i) - 1].fileIndex : -1;
}

const std::string* ScriptLines::sourceFilePath(int k) const {
  if (k < 0 || k >= sourceFileCount_) return nullptr;
  const std::string& path = sourceFiles_[static_cast<std::size_t>(k)];
  return path.empty() ? nullptr : &path;
}

void ScriptLines::loadFromText(const char* buffer, std::size_t size, int fileIndex,
                               std::span<const LineOrigin> origins) {
  PhysicalLineReader reader(buffer, size);
  bool continues = false;   // the previous line ended with '_'
  bool discarding = false;  // the previous line was a dropped directive
  while (!reader.atEnd()) {
    const std::size_t physical = reader.physicalLine();
    std::string_view line = reader.next();
    const bool marked = !line.empty() && line.back() == '_';
    if (marked) line.remove_suffix(1);

    if (continues) {
      // A joined-on line is never filtered; the rest of a dropped directive
      // is dropped with it rather than glued onto an unrelated line.
      if (!discarding) appendToLast(line);
      continues = marked;
      continue;
    }
    discarding = false;
    if (!line.empty() && line.front() == '#') {
      if (opensCommentBlock(line)) {
        // Everything up to the matching close is dropped, nested blocks too.
        int depth = 0;
        while (!reader.atEnd() && depth >= 0) {
          const std::string_view inner = reader.next();
          if (opensCommentBlock(inner)) {
            ++depth;
          } else if (closesCommentBlock(inner)) {
            --depth;
          }
        }
        continues = false;
      } else {
        discarding = true;
        continues = marked;
      }
      continue;
    }
    if (physical < origins.size()) {
      addLine(origins[physical].lineNumber, line, origins[physical].fileIndex);
    } else {
      addLine(0, line, fileIndex);
    }
    continues = marked;
  }
}

void ScriptLines::freeAll() {
  lines_.clear();
  lines_.shrink_to_fit();
  for (std::string& path : sourceFiles_) std::string().swap(path);
  sourceFileCount_ = 0;
  indexed_ = false;
  fromSourceFiles_ = false;
}

}  // namespace wexlar

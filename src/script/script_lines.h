#pragma once
// The store of the script's logical lines: filled once at start-up (from the
// archive appended to the executable, from a script file, or from the /c
// line), read-only while the script runs. A line index is the 1-based
// position of a logical line.
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "archive/line_origin.h"
#include "script/archive_loader.h"

namespace wexlar {

class ScriptLines {
 public:
  static constexpr std::size_t kMaxLineLength = 4095;
  static constexpr int kMaxSourceFiles = 64;

  // Appends a logical line (text cut to 4095 characters). When the current
  // last line is empty or starts with ';', it is replaced by the new one, so
  // blank lines and whole-line comments never take a line index (except as
  // the very last line).
  void addLine(int lineNumber, std::string_view text, int fileIndex);
  // Concatenates `text` to the last line, cut to 4095 characters; nothing
  // when the store is empty.
  void appendToLast(std::string_view text);

  // Registers a source file by its full path (same path ignoring case gives
  // the same index). Returns its index, or -1 when 64 paths are held already.
  int addSourceFile(std::string_view path);
  // Registers each of `paths`; their indexes, in order.
  std::vector<int> addSourceFiles(std::span<const std::string> paths);

  // Called once after the last addLine. Lines live in a vector, so look-ups
  // are constant time anyway; kept as the point after which the store is
  // read-only.
  void buildIndex() { indexed_ = true; }

  // Text of line `i` (1-based), or nullptr when `i` is outside 1..lineCount().
  // The pointer stays valid until freeAll().
  const std::string* lineText(int i) const {
    return i >= 1 && static_cast<std::size_t>(i) <= lines_.size()
               ? &lines_[static_cast<std::size_t>(i) - 1].text
               : nullptr;
  }
  // Source line number / file index of line `i`, or -1 outside 1..lineCount().
  int lineNumberOf(int i) const;
  int fileIndexOf(int i) const;
  // Path of source-file entry `k`, or nullptr when `k` is outside 0..63 or unused.
  const std::string* sourceFilePath(int k) const;

  int lineCount() const { return static_cast<int>(lines_.size()); }
  bool indexed() const { return indexed_; }

  // Splits a script text (need not be NUL-terminated) into logical lines:
  // physical lines end at CR LF, CR or LF and are cut at 4095 characters;
  // lines are trimmed; a trailing '_' joins the next line on; comment blocks
  // (#cs/#comments-start .. #ce/#comments-end, nested) and every other line
  // starting with '#' are dropped. Lines are stored with line number 0 and
  // `fileIndex`, unless `origins` covers the physical line (0-based, counting
  // line ends CR LF, CR or LF) where a logical line starts: then that origin's
  // line number and file index are used.
  void loadFromText(const char* buffer, std::size_t size, int fileIndex,
                    std::span<const LineOrigin> origins = {});

  // Reads the script out of the archive appended to `executablePath` and loads
  // it; on failure tells the user "Unable to open the script file." through
  // `notice` (a message box when none is given) and returns false. Defined
  // with the archive reader.
  bool loadFromArchive(const std::string& executablePath, archive::LoaderNotice notice = nullptr);

  // Reads the script file `path` (a full path) and the files it #includes,
  // found as the packer finds them (`includeDirs` for #include <file>); every
  // line keeps its file and line number. On failure tells the user through
  // `notice`: "Unable to open the script file." when `path` cannot be read,
  // the file, line and problem when an #include cannot be followed.
  bool loadFromFile(const std::string& path, std::span<const std::string> includeDirs,
                    archive::LoaderNotice notice = nullptr);
  // Whether the lines came from script files as written, rather than from an
  // archive or the /c line: FileInstall then copies from those files' folders.
  bool fromSourceFiles() const { return fromSourceFiles_; }

  // Frees every line and source-file entry.
  void freeAll();

 private:
  struct Line {
    std::string text;
    int lineNumber;
    int fileIndex;
  };
  std::vector<Line> lines_;
  std::array<std::string, kMaxSourceFiles> sourceFiles_;
  int sourceFileCount_ = 0;
  bool indexed_ = false;
  bool fromSourceFiles_ = false;
};

}  // namespace wexlar

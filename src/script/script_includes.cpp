#include "script/script_includes.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include "script/directive_rules.h"
#include "script/source_paths.h"

namespace wexlar {

namespace {

namespace fs = std::filesystem;

std::string_view trimLine(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = line.find_last_not_of(" \t\r\n");
  return line.substr(first, last - first + 1);
}

// Line ends in a run of CRs and LFs: CR LF counts once, a lone CR or LF once.
uint32_t countLineEnds(std::string_view run) {
  uint32_t n = 0;
  for (std::size_t i = 0; i < run.size(); ++i) {
    if (run[i] == '\r' && i + 1 < run.size() && run[i + 1] == '\n') ++i;
    ++n;
  }
  return n;
}

struct IncludeTarget {
  std::string name;
  bool angled = false;  // <file>: from the include directories
};

enum class Directive { NotInclude, Include, Malformed };

// `#include` followed by a blank or the opening quote, then "file", 'file' or
// <file>, then nothing but blanks or a ';' comment. Other words that begin
// with #include (such as #include-once) are ordinary directives.
Directive parseInclude(std::string_view line, IncludeTarget& target) {
  if (!startsWithNoCase(line, "#include")) return Directive::NotInclude;
  std::string_view rest = line.substr(8);
  if (rest.empty() || std::string_view(" \t\"'<").find(rest.front()) == std::string_view::npos) {
    return rest.empty() ? Directive::Malformed : Directive::NotInclude;
  }
  rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
  if (rest.empty()) return Directive::Malformed;
  const char open = rest.front();
  const char close = open == '<' ? '>' : open;
  if (open != '"' && open != '\'' && open != '<') return Directive::Malformed;
  const std::size_t end = rest.find(close, 1);
  if (end == std::string_view::npos || end == 1) return Directive::Malformed;
  target.name = std::string(rest.substr(1, end - 1));
  target.angled = open == '<';
  std::string_view tail = rest.substr(end + 1);
  tail.remove_prefix(std::min(tail.find_first_not_of(" \t"), tail.size()));
  return tail.empty() || tail.front() == ';' ? Directive::Include : Directive::Malformed;
}

class Expander {
 public:
  Expander(const std::vector<std::string>& includeDirs, ExpandedScript& out, std::string& error)
      : includeDirs_(includeDirs), out_(out), error_(error) {}

  bool run(const std::string& scriptPath) {
    const fs::path path = hostPath(scriptPath);
    if (!expandFile(path, pathText(path), /*included=*/false)) return false;
    buildLineTable();
    return true;
  }

 private:
  struct Marker {
    std::size_t offset;  // where a piece of a source file starts in the output
    uint32_t fileIndex;
    uint32_t lineNumber;
  };
  struct Frame {
    fs::path canonical;
    std::string shown;
  };

  bool fail(const std::string& shown, uint32_t line, const std::string& message) {
    error_ = shown + ":" + std::to_string(line) + ": " + message;
    return false;
  }

  uint32_t fileIndexOf(const fs::path& canonical) {
    const std::string text = pathText(canonical);
    const auto [it, added] = fileIndexes_.try_emplace(text, static_cast<uint32_t>(out_.files.size()));
    if (added) out_.files.push_back(text);
    return it->second;
  }

  bool appendPiece(std::string_view text, uint32_t fileIndex, uint32_t lineNumber) {
    if (text.empty()) return true;
    if (out_.text.size() + text.size() > kMaxExpandedSize) {
      error_ = "the assembled script passes " + std::to_string(kMaxExpandedSize >> 20) +
               " MiB (repeated includes?)";
      return false;
    }
    markers_.push_back(Marker{out_.text.size(), fileIndex, lineNumber});
    out_.text.append(text);
    return true;
  }

  bool resolve(const IncludeTarget& target, const fs::path& includingDir, fs::path& found) {
    std::error_code ec;
    if (!target.angled) {
      found = besideFile(target.name, includingDir);
      return fs::is_regular_file(found, ec);
    }
    for (const std::string& dir : includeDirs_) {
      found = hostPath(dir) / hostPath(target.name);
      if (fs::is_regular_file(found, ec)) return true;
    }
    return false;
  }

  std::string cycleText(const fs::path& repeated) const {
    std::string chain;
    bool inCycle = false;
    for (const Frame& f : stack_) {
      if (f.canonical == repeated) inCycle = true;
      if (inCycle) chain += f.shown + " -> ";
    }
    for (const Frame& f : stack_) {
      if (f.canonical == repeated) return chain + f.shown;
    }
    return chain;
  }

  bool expandFile(const fs::path& path, const std::string& shown, bool included) {
    std::string text;
    if (!readWholeFile(path, text)) {
      error_ = "cannot read " + shown;
      return false;
    }
    const fs::path canonical = canonicalPath(path);
    const uint32_t fileIndex = fileIndexOf(canonical);
    stack_.push_back(Frame{canonical, shown});

    std::size_t pos = 0, pieceStart = 0;
    uint32_t line = 1, pieceLine = 1;
    while (pos < text.size()) {
      // One line as the loader reads it: up to CR or LF, the end, or 4095
      // characters; then the run of CRs and the run of LFs.
      const std::size_t start = pos;
      const uint32_t startLine = line;
      const std::size_t limit = std::min(text.size(), start + kMaxScriptLineLength);
      while (pos < limit && text[pos] != '\r' && text[pos] != '\n') ++pos;
      const std::string_view raw(text.data() + start, pos - start);
      const std::size_t endsFrom = pos;
      while (pos < text.size() && text[pos] == '\r') ++pos;
      while (pos < text.size() && text[pos] == '\n') ++pos;
      line += countLineEnds(std::string_view(text.data() + endsFrom, pos - endsFrom));

      IncludeTarget target;
      const Directive d = classify(trimLine(raw), fileIndex, startLine, target);
      if (d == Directive::NotInclude) continue;
      if (d == Directive::Malformed) {
        stack_.pop_back();
        return fail(shown, startLine, "malformed #include (expected #include \"file\" or #include <file>)");
      }
      fs::path found;
      if (!resolve(target, path.parent_path(), found)) {
        stack_.pop_back();
        return fail(shown, startLine,
                    "cannot find include file " + target.name +
                        (target.angled ? " in the include directories" : ""));
      }
      const fs::path foundCanonical = canonicalPath(found);
      for (const Frame& f : stack_) {
        if (f.canonical == foundCanonical) {
          const std::string chain = cycleText(foundCanonical);
          stack_.pop_back();
          return fail(shown, startLine, "include cycle refused: " + chain);
        }
      }
      // The directive's line is replaced by the included text.
      if (!appendPiece(std::string_view(text.data() + pieceStart, start - pieceStart), fileIndex,
                       pieceLine) ||
          !expandFile(found, pathText(found), true)) {
        stack_.pop_back();
        return false;
      }
      pieceStart = pos;
      pieceLine = line;
    }
    const bool ok = appendPiece(std::string_view(text.data() + pieceStart, text.size() - pieceStart),
                                fileIndex, pieceLine);
    stack_.pop_back();
    if (!ok) return false;
    // An included text always ends its last line, so the including file's next
    // line starts a line of its own. A lone CR gets its LF so that a CR which
    // follows cannot merge with it.
    if (included && !out_.text.empty() && out_.text.back() != '\n') {
      out_.text += out_.text.back() == '\r' ? "\n" : "\r\n";
    }
    return true;
  }

  // Runs the loader's filter over one trimmed line and says whether it is an
  // #include to expand; records the logical lines the loader would store.
  Directive classify(std::string_view line, uint32_t fileIndex, uint32_t lineNumber,
                     IncludeTarget& target) {
    if (commentDepth_ >= 0) {
      if (opensCommentBlock(line)) {
        ++commentDepth_;
      } else if (closesCommentBlock(line) && --commentDepth_ < 0) {
        continues_ = false;
      }
      return Directive::NotInclude;
    }
    const bool marked = !line.empty() && line.back() == '_';
    std::string_view content = line;
    if (marked) content.remove_suffix(1);
    if (continues_) {
      if (!discarding_ && !out_.logicalLines.empty()) {
        std::string& last = out_.logicalLines.back().text;
        last.append(content.substr(0, kMaxScriptLineLength));
        if (last.size() > kMaxScriptLineLength) last.resize(kMaxScriptLineLength);
      }
      continues_ = marked;
      return Directive::NotInclude;
    }
    discarding_ = false;
    if (!line.empty() && line.front() == '#') {
      if (opensCommentBlock(line)) {
        commentDepth_ = 0;
        continues_ = false;
        return Directive::NotInclude;
      }
      const Directive d = parseInclude(line, target);
      if (d != Directive::NotInclude) {
        continues_ = false;
        return d;
      }
      discarding_ = true;
      continues_ = marked;
      return Directive::NotInclude;
    }
    out_.logicalLines.push_back(LogicalLine{std::string(content), LineSource{fileIndex, lineNumber}});
    continues_ = marked;
    return Directive::NotInclude;
  }

  // One origin per line of the output, counted as the loader counts them.
  void buildLineTable() {
    const std::string& text = out_.text;
    std::size_t next = 0;  // next marker to take
    Marker current{0, 0, 1};
    uint32_t sinceMarker = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
      while (next < markers_.size() && markers_[next].offset <= pos) {
        current = markers_[next++];
        sinceMarker = 0;
      }
      out_.lines.push_back(LineSource{current.fileIndex, current.lineNumber + sinceMarker});
      while (pos < text.size() && text[pos] != '\r' && text[pos] != '\n') ++pos;
      if (pos < text.size()) {
        pos += (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
        ++sinceMarker;
      }
    }
  }

  const std::vector<std::string>& includeDirs_;
  ExpandedScript& out_;
  std::string& error_;
  std::vector<Frame> stack_;
  std::map<std::string, uint32_t> fileIndexes_;
  std::vector<Marker> markers_;
  int commentDepth_ = -1;  // -1: not inside a comment block
  bool continues_ = false;
  bool discarding_ = false;
};

}  // namespace

bool expandScript(const std::string& scriptPath, const std::vector<std::string>& includeDirs,
                  ExpandedScript& out, std::string& error) {
  out = ExpandedScript{};
  error.clear();
  Expander expander(includeDirs, out, error);
  return expander.run(scriptPath);
}

}  // namespace wexlar

#pragma once
// The pipes between the script and the programs Run starts with standard
// streams of their own: which streams Run's flags ask for, the pipes made for
// one start, the script's ends kept by process ID until the script lets them
// go (StdioClose, or the end of the script), and the reads and writes that
// never keep the script waiting.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/kernel_handles.h"

namespace wexlar {

// Run's stdio flags: 1 a standard input pipe, 2 a standard output pipe, 4 a
// standard error pipe, 8 standard error into the standard output pipe (8
// makes that pipe by itself, and takes the place of 4). Other bits are
// ignored; 0 asks for nothing.
struct StdioRequest {
  bool input = false;
  bool output = false;
  bool error = false;  // a pipe of its own
  bool errorToOutput = false;

  bool any() const noexcept { return input || output || error; }
  static StdioRequest fromFlags(int32_t flags) noexcept;
};

// The script's ends of one child's pipes. A stream the child got no pipe for
// has `has…` false; a closed input keeps `hasInput` with no handle.
struct ChildPipes {
  UniqueHandle input;   // written by the script (non-blocking)
  UniqueHandle output;  // read by the script; standard error too when merged
  UniqueHandle error;
  bool hasInput = false;
  bool hasOutput = false;
  bool hasError = false;

  bool any() const noexcept { return hasInput || hasOutput || hasError; }
};

// The pipes of one start: the script's ends and the child's, which are
// inheritable and go to the child in its start-up information. Streams the
// script did not ask for get inheritable copies of the script's own standard
// handles, so the child still writes where it would have. The child's ends
// must be closed right after the child is made (closeChildEnds), or the
// script would never see the end of its output.
class ChildStdioStart {
 public:
  // False when a pipe could not be made (the system's error is the last one).
  bool open(const StdioRequest& request);
  HANDLE childInput() const noexcept { return childInput_.get(); }
  HANDLE childOutput() const noexcept { return childOutput_.get(); }
  HANDLE childError() const noexcept { return childError_.get(); }
  void closeChildEnds() noexcept;
  // The script's ends, handed over once the child runs.
  ChildPipes takeScriptEnds() noexcept { return std::move(script_); }

 private:
  ChildPipes script_;
  UniqueHandle childInput_, childOutput_, childError_;
};

// The script's pipes by process ID.
class ChildStdioTable {
 public:
  // Keeps `pipes` for `pid`. A process ID the system hands out again takes
  // the place (and closes the pipes) of the ended child that had it.
  void add(uint32_t pid, ChildPipes pipes);
  ChildPipes* find(uint32_t pid) noexcept;
  // Closes the pid's pipes and forgets it; false when it is not kept.
  bool remove(uint32_t pid) noexcept;
  void clear() noexcept;
  std::size_t size() const noexcept { return children_.size(); }

 private:
  std::map<uint32_t, ChildPipes> children_;
};

// The script's table; its pipes are closed when the script ends.
ChildStdioTable& childStdio();
// Keeps a started child's pipes in the script's table.
void keepChildPipes(uint32_t pid, ChildPipes pipes);

// Pipe buffers: large enough that a chatty child seldom waits for the script.
inline constexpr uint32_t kPipeBufferSize = 64 * 1024;
// The most one read takes at once.
inline constexpr std::size_t kReadLimit = 1024 * 1024;

struct PipeRead {
  std::string data;
  bool ended = false;       // the writing side is closed and nothing is left
  bool cannotPeek = false;  // the handle is no pipe the system can look into
};

// What `pipe` holds now, at most `limit` bytes, without waiting for more;
// with `peek` the data stays in the pipe.
PipeRead readAvailable(HANDLE pipe, bool peek, std::size_t limit = kReadLimit);

// Puts the pipe's writing end into non-blocking mode, for writeWhatFits.
bool makeWritesNonBlocking(HANDLE pipe) noexcept;
// Writes as much of `data` as the pipe's buffer takes now; the count written,
// or -1 when the reading side is closed (the child ended or closed its input).
int64_t writeWhatFits(HANDLE pipe, std::string_view data);

}  // namespace wexlar

#include "builtins/child_stdio.h"

#include <algorithm>

#include "engine/script_end_release.h"

namespace wexlar {

namespace {

// The pieces writeWhatFits hands the pipe: a non-blocking write that does not
// fit whole may write nothing at all (Wine's do), so the data goes in pieces
// well under the buffer's size and stops at the first that is refused.
constexpr std::size_t kWritePiece = 4096;

// An inheritable pipe: `read` and `write` ends, with the script's end made
// not inheritable again so that no other child gets a copy of it.
bool makePipe(UniqueHandle& read, UniqueHandle& write, bool scriptReads) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, kPipeBufferSize)) return false;
  read.reset(readEnd);
  write.reset(writeEnd);
  return SetHandleInformation(scriptReads ? readEnd : writeEnd, HANDLE_FLAG_INHERIT, 0) != FALSE;
}

// An inheritable copy of one of the script's own standard handles (none when
// the script has none).
UniqueHandle inheritableCopy(DWORD which) {
  const HANDLE own = GetStdHandle(which);
  if (own == nullptr || own == INVALID_HANDLE_VALUE) return UniqueHandle();
  HANDLE copy = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS))
    return UniqueHandle();
  return UniqueHandle(copy);
}

void releaseChildPipes() { childStdio().clear(); }

}  // namespace

StdioRequest StdioRequest::fromFlags(int32_t flags) noexcept {
  StdioRequest request;
  request.input = (flags & 1) != 0;
  request.errorToOutput = (flags & 8) != 0;
  request.output = (flags & 2) != 0 || request.errorToOutput;
  request.error = (flags & 4) != 0 && !request.errorToOutput;
  return request;
}

bool ChildStdioStart::open(const StdioRequest& request) {
  script_.hasInput = request.input;
  script_.hasOutput = request.output;
  script_.hasError = request.error;
  if (request.input) {
    if (!makePipe(childInput_, script_.input, false) || !makeWritesNonBlocking(script_.input.get()))
      return false;
  } else {
    childInput_ = inheritableCopy(STD_INPUT_HANDLE);
  }
  if (request.output) {
    if (!makePipe(script_.output, childOutput_, true)) return false;
  } else {
    childOutput_ = inheritableCopy(STD_OUTPUT_HANDLE);
  }
  if (request.error) {
    if (!makePipe(script_.error, childError_, true)) return false;
  } else if (request.errorToOutput) {
    HANDLE copy = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), childOutput_.get(), GetCurrentProcess(), &copy, 0, TRUE,
                         DUPLICATE_SAME_ACCESS))
      return false;
    childError_.reset(copy);
  } else {
    childError_ = inheritableCopy(STD_ERROR_HANDLE);
  }
  return true;
}

void ChildStdioStart::closeChildEnds() noexcept {
  childInput_.reset();
  childOutput_.reset();
  childError_.reset();
}

void ChildStdioTable::add(uint32_t pid, ChildPipes pipes) { children_[pid] = std::move(pipes); }

ChildPipes* ChildStdioTable::find(uint32_t pid) noexcept {
  const auto found = children_.find(pid);
  return found == children_.end() ? nullptr : &found->second;
}

bool ChildStdioTable::remove(uint32_t pid) noexcept { return children_.erase(pid) != 0; }

void ChildStdioTable::clear() noexcept { children_.clear(); }

ChildStdioTable& childStdio() {
  static ChildStdioTable table;
  return table;
}

void keepChildPipes(uint32_t pid, ChildPipes pipes) {
  childStdio().add(pid, std::move(pipes));
  releaseWhenScriptEnds(&releaseChildPipes);
}

PipeRead readAvailable(HANDLE pipe, bool peek, std::size_t limit) {
  PipeRead read;
  DWORD available = 0;
  if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) {
    // A pipe reports its end only once it is empty.
    if (GetLastError() == ERROR_BROKEN_PIPE) {
      read.ended = true;
    } else {
      read.cannotPeek = true;
    }
    return read;
  }
  const auto wanted = static_cast<DWORD>(std::min<std::size_t>(available, limit));
  if (wanted == 0) return read;
  read.data.resize(wanted);
  DWORD got = 0;
  // What the pipe holds is there: neither call waits.
  const BOOL done = peek ? PeekNamedPipe(pipe, read.data.data(), wanted, &got, nullptr, nullptr)
                         : ReadFile(pipe, read.data.data(), wanted, &got, nullptr);
  read.data.resize(done ? got : 0);
  return read;
}

bool makeWritesNonBlocking(HANDLE pipe) noexcept {
  DWORD mode = PIPE_NOWAIT;
  return SetNamedPipeHandleState(pipe, &mode, nullptr, nullptr) != FALSE;
}

int64_t writeWhatFits(HANDLE pipe, std::string_view data) {
  std::size_t total = 0;
  while (total < data.size()) {
    const auto piece = static_cast<DWORD>(std::min(kWritePiece, data.size() - total));
    DWORD written = 0;
    if (!WriteFile(pipe, data.data() + total, piece, &written, nullptr))
      return total == 0 ? -1 : static_cast<int64_t>(total);
    total += written;
    if (written < piece) break;  // the buffer is full
  }
  return static_cast<int64_t>(total);
}

}  // namespace wexlar

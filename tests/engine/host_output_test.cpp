// The default host's standard output: a line reaches whoever reads the
// output as soon as it ends, text without a line end waits in the buffer.
// Standard error gets every text at once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "engine/engine_host.h"

namespace wexlar {
namespace {

// Points one of the C runtime's standard streams at a pipe for the test's
// length.
class StreamToPipe {
 public:
  explicit StreamToPipe(FILE* stream) : stream_(stream) {
    std::fflush(stream_);
    savedFd_ = _dup(_fileno(stream_));
    CreatePipe(&read_, &write_, nullptr, 1 << 16);
    const int pipeFd = _open_osfhandle(reinterpret_cast<intptr_t>(write_), _O_BINARY);
    _dup2(pipeFd, _fileno(stream_));
    _close(pipeFd);  // closes write_; the stream keeps its own duplicate
    // A pipe makes the stream fully buffered, as when output is redirected.
    std::setvbuf(stream_, nullptr, _IOFBF, 4096);
  }
  ~StreamToPipe() {
    std::fflush(stream_);
    _dup2(savedFd_, _fileno(stream_));
    _close(savedFd_);
    std::setvbuf(stream_, nullptr, stream_ == stderr ? _IONBF : _IOFBF, 4096);
    CloseHandle(read_);
  }
  // What has reached the pipe so far, without waiting.
  std::string available() {
    std::string text;
    DWORD ready = 0;
    while (PeekNamedPipe(read_, nullptr, 0, nullptr, &ready, nullptr) && ready > 0) {
      std::string chunk(ready, '\0');
      DWORD got = 0;
      if (!ReadFile(read_, chunk.data(), ready, &got, nullptr)) break;
      text.append(chunk, 0, got);
    }
    return text;
  }

 private:
  FILE* stream_;
  int savedFd_ = -1;
  HANDLE read_ = nullptr;
  HANDLE write_ = nullptr;
};

TEST(HostOutput, ALineGoesOutWhenItEnds) {
  EngineHost host;
  StreamToPipe pipe(stdout);
  host.writeOutput("partial ");
  EXPECT_EQ(pipe.available(), "");
  host.writeOutput("line\nmore");
  EXPECT_EQ(pipe.available(), "partial line\nmore");
  host.writeOutput("tail");
  EXPECT_EQ(pipe.available(), "");
}

TEST(HostOutput, ErrorTextGoesOutAtOnce) {
  EngineHost host;
  StreamToPipe pipe(stderr);
  host.writeError("partial ");
  EXPECT_EQ(pipe.available(), "partial ");
  host.writeError("line\n");
  EXPECT_EQ(pipe.available(), "line\n");
}

}  // namespace
}  // namespace wexlar

// The default host's standard output: a line reaches whoever reads the
// output as soon as it ends, text without a line end waits in the buffer.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "engine/engine_host.h"

namespace wexlar {
namespace {

// Points the C runtime's standard output at a pipe for the test's length.
class StdoutToPipe {
 public:
  StdoutToPipe() {
    std::fflush(stdout);
    savedFd_ = _dup(_fileno(stdout));
    CreatePipe(&read_, &write_, nullptr, 1 << 16);
    const int pipeFd = _open_osfhandle(reinterpret_cast<intptr_t>(write_), _O_BINARY);
    _dup2(pipeFd, _fileno(stdout));
    _close(pipeFd);  // closes write_; stdout keeps its own duplicate
    // A pipe makes the stream fully buffered, as when output is redirected.
    std::setvbuf(stdout, nullptr, _IOFBF, 4096);
  }
  ~StdoutToPipe() {
    std::fflush(stdout);
    _dup2(savedFd_, _fileno(stdout));
    _close(savedFd_);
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
  int savedFd_ = -1;
  HANDLE read_ = nullptr;
  HANDLE write_ = nullptr;
};

TEST(HostOutput, ALineGoesOutWhenItEnds) {
  EngineHost host;
  StdoutToPipe pipe;
  host.writeOutput("partial ");
  EXPECT_EQ(pipe.available(), "");
  host.writeOutput("line\nmore");
  EXPECT_EQ(pipe.available(), "partial line\nmore");
  host.writeOutput("tail");
  EXPECT_EQ(pipe.available(), "");
}

}  // namespace
}  // namespace wexlar

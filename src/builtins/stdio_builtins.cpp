// The standard streams: those of the programs Run started with pipes (Run's
// stdio flags), read and written by process ID, and the script's own
// standard input and error. Nothing here waits: a read gives what is there
// now, a write puts in what the pipe takes now.
//
// @error of the child built-ins: 1 the stream is over (StdoutRead and
// StderrRead: the child closed it, or ended, and nothing is left; StdinWrite:
// the input was closed, by StdinWrite($pid) or by the child), 2 the process
// ID names no child with pipes (never started with them, or let go by
// StdioClose or the end of the script), 3 the child has no pipe for that
// stream.
#include <string>

#include "builtins/builtin_families.h"
#include "builtins/child_stdio.h"
#include "builtins/script_input.h"

namespace wexlar {

namespace {

constexpr int32_t kStreamEnded = 1;
constexpr int32_t kUnknownChild = 2;
constexpr int32_t kNoSuchPipe = 3;

uint32_t childId(const BuiltinCall& call) { return static_cast<uint32_t>(call.args[0].toInt64()); }

bool peekArgument(const BuiltinCall& call, std::size_t index) {
  return call.args.has(index) && call.args[index].isTrue();
}

enum class Stream { Output, Error };

int readChildStream(BuiltinCall& call, Stream stream) {
  ChildPipes* pipes = childStdio().find(childId(call));
  if (!pipes) return call.failText(kUnknownChild);
  const bool piped = stream == Stream::Output ? pipes->hasOutput : pipes->hasError;
  if (!piped) return call.failText(kNoSuchPipe);
  const HANDLE pipe = stream == Stream::Output ? pipes->output.get() : pipes->error.get();
  PipeRead read = readAvailable(pipe, peekArgument(call, 1));
  if (read.ended || read.cannotPeek) return call.failText(kStreamEnded);
  call.result.setString(read.data);
  return 0;
}

int stdoutRead(BuiltinCall& call) { return readChildStream(call, Stream::Output); }
int stderrRead(BuiltinCall& call) { return readChildStream(call, Stream::Error); }

// StdinWrite($pid, $data) gives the count of bytes the pipe took now (maybe
// fewer than given: the rest is the script's to write again);
// StdinWrite($pid) closes the child's input, so that it reads its end, and
// gives 0.
int stdinWrite(BuiltinCall& call) {
  ChildPipes* pipes = childStdio().find(childId(call));
  if (!pipes) return call.fail(kUnknownChild, 0);
  if (!pipes->hasInput) return call.fail(kNoSuchPipe, 0);
  if (!pipes->input) return call.fail(kStreamEnded, 0);
  if (!call.args.has(1)) {
    pipes->input.reset();
    return call.returnInt(0);
  }
  const int64_t written = writeWhatFits(pipes->input.get(), call.args[1].toText());
  if (written < 0) return call.fail(kStreamEnded, 0);
  return call.returnInt(static_cast<int32_t>(written));
}

int stdioClose(BuiltinCall& call) { return call.returnInt(childStdio().remove(childId(call)) ? 1 : 0); }

// @error 1 once the input is over (or the script has none).
int consoleRead(BuiltinCall& call) {
  InputRead read = readScriptInput(peekArgument(call, 0));
  if (read.ended) return call.failText(1);
  call.result.setString(read.data);
  return 0;
}

int consoleWriteError(BuiltinCall& call) {
  call.writeError(call.args[0].toText());
  return 0;
}

constexpr BuiltinDeclaration kDeclarations[] = {
    {"CONSOLEREAD", &consoleRead},
    {"CONSOLEWRITEERROR", &consoleWriteError},
    {"STDERRREAD", &stderrRead},
    {"STDINWRITE", &stdinWrite},
    {"STDIOCLOSE", &stdioClose},
    {"STDOUTREAD", &stdoutRead},
};

}  // namespace

std::span<const BuiltinDeclaration> stdioBuiltins() { return kDeclarations; }

}  // namespace wexlar

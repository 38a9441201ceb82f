/*
 * Runs a script text on its own thread with a 64 MB stack and collects what it did. The text is
 * split into one line origin per physical line, loaded into ScriptLines and indexed, then an
 * Engine runs it with /ErrorStdOut set, under a host that keeps output and drops the error stream.
 * Exit code, last error and lines executed are copied into the result once the run ends. Native
 * built-ins are registered once per process, on the first call.
 */
#include "native_script_run.h"

#include <pthread.h>

#include <vector>

#include "engine/application_state.h"
#include "engine/engine.h"
#include "engine/engine_host.h"
#include "native_families.h"
#include "script/script_lines.h"

namespace wexlar {

namespace {

constexpr size_t kStackBytes = 64u << 20;  // the runner's own (its link sets --stack)

// Keeps everything written to output; error-stream text is dropped, as errorStdOut sends error
// reports to output.
class CapturingHost : public EngineHost {
 public:
  void writeOutput(std::string_view text) override { output.append(text); }
  void writeError(std::string_view) override {}
  std::string output;
};

struct RunRequest {
  std::string_view text;
  uint64_t lineLimit = 0;
  NativeRunResult result;
};

void runOnThisThread(RunRequest& request) {
  const std::string_view text = request.text;
  // One origin per physical line, so each logical line reports its own number.
  std::vector<LineOrigin> origins;
  origins.push_back(LineOrigin{-1, 1});
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    // A CRLF pair counts as one break because the '\r' step moves onto the '\n'; "a\r\nb\nc" gives
    // origins 1, 2 and 3, and a text ending in a break gets one more.
    if (text[i] == '\r' || text[i] == '\n') origins.push_back(LineOrigin{-1, static_cast<int>(origins.size()) + 1});
  }
  ScriptLines lines;
  lines.loadFromText(text.data(), text.size(), -1, origins);
  lines.buildIndex();

  ApplicationState app;
  app.errorStdOut = true;
  CapturingHost host;
  Engine engine(lines, app, &host);
  engine.lineLimit = request.lineLimit;
  // If initialise fails the script does not run and the exit code is 1.
  if (engine.initialise("C:\\wexlar\\script.exe") != 0) {
    app.exitCode = 1;
  } else {
    engine.run(1);
  }
  request.result.output = std::move(host.output);
  request.result.exitCode = app.exitCode;
  request.result.lastError = engine.lastError();
  request.result.linesExecuted = engine.linesExecuted();
}

}  // namespace

NativeRunResult runNativeScript(std::string_view text, uint64_t lineLimit) {
  // A function-local static runs the registration only on the first call, and C++ initialises it
  // once even when calls race.
  static const bool registered = (registerNativeBuiltins(), true);
  static_cast<void>(registered);
  RunRequest request{text, lineLimit, {}};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kStackBytes);
  pthread_t thread;
  // A lambda without captures converts to the plain function pointer pthread_create takes.
  const auto body = [](void* parameter) -> void* {
    runOnThisThread(*static_cast<RunRequest*>(parameter));
    return nullptr;
  };
  if (pthread_create(&thread, &attributes, body, &request) == 0) {
    // The request lives on the caller's stack, so joining before the result is read is what keeps
    // it valid.
    pthread_join(thread, nullptr);
  } else {
    runOnThisThread(request);  // no thread to be had: the caller's own stack
  }
  pthread_attr_destroy(&attributes);
  return std::move(request.result);
}

}  // namespace wexlar

/*
 * Builds a line table from a script text and runs it once through a new Engine on the given host.
 * It then copies the run's exit code, exit method, last error, error count and executed line count
 * into a ScriptResult. runScript supplies a capturing host and moves what it captured into the
 * result. scriptOutput also fails the calling test when any error was counted. errorReport builds
 * the expected report text that tests compare against.
 */
#include "support/script_harness.h"

#include <vector>

#include "engine/application_state.h"
#include "engine/engine.h"
#include "script/script_lines.h"
#include "support/capturing_host.h"

namespace wexlar {

namespace {

ScriptResult run(std::string_view text, EngineHost& host) {
  // One origin per physical line, so each logical line reports its own number.
  std::vector<LineOrigin> origins;
  origins.push_back(LineOrigin{-1, 1});
  for (size_t i = 0; i < text.size(); ++i) {
    // A CR LF pair is stepped past to its LF so that it counts as one break, while a lone CR or LF
    // also counts as one.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    if (text[i] == '\r' || text[i] == '\n')
      origins.push_back(LineOrigin{-1, static_cast<int>(origins.size()) + 1});
  }

  ScriptLines lines;
  lines.loadFromText(text.data(), text.size(), -1, origins);
  lines.buildIndex();

  ApplicationState app;
  app.errorStdOut = true;
  ScriptResult result;
  Engine engine(lines, app, &host);
  // When initialise fails, the script is not run and the result reports exit code 1.
  if (engine.initialise("C:\\wexlar\\script.exe") != 0) {
    app.exitCode = 1;
  } else {
    engine.run(1);
  }
  result.exitCode = app.exitCode;
  result.exitMethod = app.exitMethod;
  result.lastError = engine.lastError();
  result.errorCount = static_cast<int>(engine.errorCount());
  result.linesExecuted = engine.linesExecuted();
  return result;
}

}  // namespace

ScriptResult runScript(std::string_view text) {
  testing::CapturingHost host;
  ScriptResult result = run(text, host);
  result.output = std::move(host.output);
  return result;
}

ScriptResult runScriptOn(EngineHost& host, std::string_view text) { return run(text, host); }

std::string scriptOutput(std::string_view text) {
  const ScriptResult r = runScript(text);
  EXPECT_EQ(r.errorCount, 0) << r.output;
  return r.output;
}

std::string errorReport(int lineNumber, std::string_view message, std::string_view lineText,
                        int caretColumn) {
  std::string caret;
  if (caretColumn >= 0)
    caret = std::string(lineText.substr(0, static_cast<size_t>(caretColumn))) + "^ ERROR";
  return " (" + std::to_string(lineNumber) + ") : ==> " + std::string(message) + ": \n" +
         std::string(lineText) + " \n" + caret + "\n";
}

}  // namespace wexlar

#pragma once
// Runs a script text in-process through a fresh Engine, the way the runner
// would with /ErrorStdOut: standard output and error reports are captured.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace wexlar {

class EngineHost;

struct ScriptResult {
  std::string output;  // ConsoleWrite text and error report lines
  int exitCode = 0;
  int exitMethod = 0;
  int lastError = 0;   // number of the last error reported, 0 for none
  int errorCount = 0;
  unsigned long long linesExecuted = 0;  // lines the run loop executed
};

// Each physical line of `text` keeps its 1-based number in error reports, so
// a report names the line as written (the file part of the report is empty).
ScriptResult runScript(std::string_view text);
// As runScript, on `host`, which keeps what the script writes.
ScriptResult runScriptOn(EngineHost& host, std::string_view text);

// The output of a script expected to run without a script error (a report
// fails the calling test and shows the output).
std::string scriptOutput(std::string_view text);

// The report line for `error` with `message`, as /ErrorStdOut writes it.
std::string errorReport(int lineNumber, std::string_view message, std::string_view lineText,
                        int caretColumn);

// A table row of the script tests that compare standard output.
struct ScriptCase {
  const char* name;
  const char* script;
  const char* output;
};

// Names parameterised cases after their `name` field.
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};
inline constexpr CaseName caseName{};

}  // namespace wexlar

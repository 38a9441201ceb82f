#pragma once
// Runs a script text natively through a fresh Engine, as the runner does with
// /ErrorStdOut (error reports go to the output), within a budget of lines.
#include <cstdint>
#include <string>
#include <string_view>

namespace wexlar {

struct NativeRunResult {
  std::string output;  // ConsoleWrite text and error report lines
  int exitCode = 0;
  int lastError = 0;   // the number of the last script error, 0 for none
  uint64_t linesExecuted = 0;
};

// On a thread with the runner's 64 MB stack, as nested calls need it.
NativeRunResult runNativeScript(std::string_view text, uint64_t lineLimit);

}  // namespace wexlar

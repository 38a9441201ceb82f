/*
 * Implements the engine's default host output, its error reporter, its clock helpers and its
 * initialisation. An error report gives the file, the line number and the line's text, plus either
 * a caret under the column or extra text. It goes to standard output when errorStdOut is set, and
 * to an error box otherwise. Either way the script-end releases run first, and the engine is left
 * stopping with exit code 1. initialise must succeed before run().
 */
#include "engine/engine.h"

#include <cstdio>
#include <ctime>

#include "core/random_mt19937.h"
#include "engine/script_end_release.h"
#include "platform/system_clock.h"
#include "platform/system_messages.h"
#include "res/resource_ids.h"

namespace wexlar {

const Token TokenView::kEnd = Token::make(TokenKind::EndOfLine, 0);

void EngineHost::writeOutput(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  // Whole lines go out at once, so whoever reads the output (a console, a
  // log, another program) follows a long script's progress; text without a
  // line end stays buffered until a line ends or the script does.
  if (text.find('\n') != std::string_view::npos) std::fflush(stdout);
}

void EngineHost::writeError(std::string_view text) {
  // Errors go out at once, whatever buffering the stream was given.
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

// A null host falls back to defaultHost_, so host_ is never null.
Engine::Engine(ScriptLines& scriptLines, ApplicationState& application, EngineHost* host)
    : lines(scriptLines), app(application), host_(host ? host : &defaultHost_),
      tokens_(scriptLines) {
  blocks_.reserve(64);
}

Engine::~Engine() = default;

// --- error reporter ---

int Engine::reportError(ScriptError number, int column) { return reportErrorAt(number, column, nullptr); }

int Engine::reportErrorWithText(ScriptError number, std::string_view text) {
  // The text is copied so it can be passed by pointer; a non-null pointer replaces the caret, and
  // the column is then ignored.
  const std::string extra(text);
  return reportErrorAt(number, -1, &extra);
}

int Engine::reportErrorWithDetail(ScriptError number, int column, std::string_view detail) {
  return reportErrorAt(number, column, nullptr, detail);
}

int Engine::reportErrorAt(ScriptError number, int column, const std::string* extraText, std::string_view detail) {
  const std::string caption = tableMessage(IDS_ERROR_CAPTION);
  std::string message = tableMessage(static_cast<int>(number));
  if (!detail.empty()) message.append(" (").append(detail).append(")");
  const std::string* lineText = lines.lineText(currentLine_);
  const std::string text = lineText ? *lineText : std::string();
  const int lineNumber = lines.lineNumberOf(currentLine_);
  const std::string* path = lines.sourceFilePath(lines.fileIndexOf(currentLine_));

  std::string caret;
  // The caret is the line's text cut at the column, clamped to the line's length; for example,
  // column 4 on "Local $x" gives "Loca^ ERROR".
  if (!extraText && column >= 0)
    caret = text.substr(0, std::min(text.size(), static_cast<size_t>(column))) + "^ ERROR";

  // These run before the report is written or the box is shown.
  runScriptEndReleases();
  if (app.errorStdOut) {
    std::string out = path ? *path : std::string();
    out += " (" + std::to_string(lineNumber) + ") : ==> " + message + ": \n" + text + " \n" +
           (extraText ? *extraText : caret) + "\n";
    writeOutput(out);
    // writeOutput goes through the host, so stdout is flushed here whatever the host does.
    std::fflush(stdout);
  } else {
    std::string box = path ? "Line " + std::to_string(lineNumber) + "  (File \"" + *path + "\"):\n\n"
                           : "Line " + std::to_string(lineNumber) + ":\n\n";
    box += text;
    if (extraText) {
      box += "\n\nError: " + message + "\n\n" + *extraText;
    } else {
      box += "\n";
      if (column >= 0) box += caret + "\n";
      box += "\nError: " + message;
    }
    showErrorBox(host_->mainWindow(), box, caption);
  }
  state_ = kStateStopping;
  // A script that stopped on an error ends the process with code 1.
  app.exitCode = 1;
  ++errorCount_;
  lastError_ = static_cast<int32_t>(number);
  // Returns 1 so that callers can pass reportError's result straight back as a failure status.
  return 1;
}

std::string Engine::systemErrorText(long code) { return wexlar::systemErrorText(code); }

// --- time ---

uint32_t Engine::tickNow() { return millisecondClock(); }

uint32_t Engine::elapsedMs(uint32_t start) {
  const uint32_t now = millisecondClock();
  // On a clock wrap the unsigned subtraction comes round modulo 2^32: start 0xFFFFFFF0 and now
  // 0x10 give 0x20, minus 1, which is 31.
  return now >= start ? now - start : now - start - 1;
}

void Engine::preciseSleep(int32_t ms) { wexlar::preciseSleep(ms); }

// --- initialisation ---

int Engine::initialise(std::string_view scriptPath) {
  // The passes run in order, and || stops at the first one that reports.
  if (scanAddedWords() || blockCheck() || buildFunctionTable() || checkFunctionNames()) return 1;

  scriptFullPath_.assign(scriptPath);
  // Only a backslash splits the path: "C:\dir\run.x" gives the name "run.x" and the directory
  // "C:\dir". A path with no backslash is all name, with an empty directory.
  const size_t slash = scriptFullPath_.find_last_of('\\');
  if (slash == std::string::npos) {
    scriptName_ = scriptFullPath_;
    scriptDir_.clear();
  } else {
    scriptName_ = scriptFullPath_.substr(slash + 1);
    scriptDir_ = scriptFullPath_.substr(0, slash);
  }

  // The seconds since the epoch times the local milliseconds; the product wraps in 32 bits.
  seedRandom(static_cast<uint32_t>(std::time(nullptr)) * localTimeMilliseconds());
  currentLine_ = 0;
  return 0;
}

}  // namespace wexlar

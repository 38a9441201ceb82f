#include "engine/engine.h"

#include <windows.h>
#include <mmsystem.h>

#include <cstdio>
#include <ctime>

#include "core/random_mt19937.h"
#include "engine/script_end_release.h"
#include "platform/os_version.h"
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

Engine::Engine(ScriptLines& scriptLines, ApplicationState& application, EngineHost* host)
    : lines(scriptLines), app(application), host_(host ? host : &defaultHost_),
      tokens_(scriptLines) {
  blocks_.reserve(64);
}

Engine::~Engine() = default;

// --- error reporter ---

namespace {

std::string loadMessage(int number) {
  char buffer[4096];
  int n = LoadStringA(GetModuleHandleA(nullptr), static_cast<UINT>(number), buffer, sizeof buffer);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

}  // namespace

int Engine::reportError(ScriptError number, int column) { return reportErrorAt(number, column, nullptr); }

int Engine::reportErrorWithText(ScriptError number, std::string_view text) {
  const std::string extra(text);
  return reportErrorAt(number, -1, &extra);
}

int Engine::reportErrorWithDetail(ScriptError number, int column, std::string_view detail) {
  return reportErrorAt(number, column, nullptr, detail);
}

int Engine::reportErrorAt(ScriptError number, int column, const std::string* extraText, std::string_view detail) {
  const std::string caption = loadMessage(IDS_ERROR_CAPTION);
  std::string message = loadMessage(static_cast<int>(number));
  if (!detail.empty()) message.append(" (").append(detail).append(")");
  const std::string* lineText = lines.lineText(currentLine_);
  const std::string text = lineText ? *lineText : std::string();
  const int lineNumber = lines.lineNumberOf(currentLine_);
  const std::string* path = lines.sourceFilePath(lines.fileIndexOf(currentLine_));

  std::string caret;
  if (!extraText && column >= 0)
    caret = text.substr(0, std::min(text.size(), static_cast<size_t>(column))) + "^ ERROR";

  runScriptEndReleases();
  if (app.errorStdOut) {
    std::string out = path ? *path : std::string();
    out += " (" + std::to_string(lineNumber) + ") : ==> " + message + ": \n" + text + " \n" +
           (extraText ? *extraText : caret) + "\n";
    writeOutput(out);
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
    MessageBoxA(host_->mainWindow(), box.c_str(), caption.c_str(),
                MB_SETFOREGROUND | MB_SYSTEMMODAL | MB_ICONERROR);
  }
  state_ = kStateStopping;
  // A script that stopped on an error ends the process with code 1.
  app.exitCode = 1;
  ++errorCount_;
  lastError_ = static_cast<int32_t>(number);
  return 1;
}

std::string Engine::systemErrorText(long code) {
  DWORD error = code == -1 ? GetLastError() : static_cast<DWORD>(code);
  char buffer[4096] = {};
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                 MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), buffer, sizeof buffer - 1, nullptr);
  return buffer;
}

// --- time ---

uint32_t Engine::tickNow() { return timeGetTime(); }

uint32_t Engine::elapsedMs(uint32_t start) {
  const uint32_t now = timeGetTime();
  return now >= start ? now - start : now - start - 1;
}

void Engine::preciseSleep(int32_t ms) {
  if (ms < 0) return;
  const int32_t threshold = osVersion().is9x ? 55 : 10;
  LARGE_INTEGER frequency, start, now;
  if (ms == 0 || ms >= threshold || !QueryPerformanceFrequency(&frequency) ||
      !QueryPerformanceCounter(&start)) {
    Sleep(static_cast<DWORD>(ms));
    return;
  }
  do {
    Sleep(0);
    QueryPerformanceCounter(&now);
  } while ((now.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart < ms);
}

// --- initialisation ---

int Engine::initialise(std::string_view scriptPath) {
  if (scanAddedWords() || blockCheck() || buildFunctionTable() || checkFunctionNames()) return 1;

  scriptFullPath_.assign(scriptPath);
  const size_t slash = scriptFullPath_.find_last_of('\\');
  if (slash == std::string::npos) {
    scriptName_ = scriptFullPath_;
    scriptDir_.clear();
  } else {
    scriptName_ = scriptFullPath_.substr(slash + 1);
    scriptDir_ = scriptFullPath_.substr(0, slash);
  }

  SYSTEMTIME now;
  GetLocalTime(&now);
  seedRandom(static_cast<uint32_t>(std::time(nullptr)) * now.wMilliseconds);
  currentLine_ = 0;
  return 0;
}

}  // namespace wexlar

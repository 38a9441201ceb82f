// The engine services a built-in reaches through its call.
#include "engine/builtin_call.h"

#include "engine/engine.h"
#include "script/script_lines.h"

namespace wexlar {

// Each accessor hands back a reference to the engine's own member, so whatever a handler changes
// through it stays in the engine after the call returns.
Options& BuiltinCall::options() noexcept { return engine_.options; }
VariableScopes& BuiltinCall::variables() noexcept { return engine_.variables; }
ApplicationState& BuiltinCall::app() noexcept { return engine_.app; }
// Unlike the accessors around it, the window-search state is reached through the engine's
// touchSearch call rather than read as a member.
WindowSearchState& BuiltinCall::search() noexcept { return engine_.touchSearch(); }
FamilyStates& BuiltinCall::familyStates() noexcept { return engine_.families; }
ObjectEventQueue& BuiltinCall::objectEvents() noexcept { return engine_.objectEvents; }
const std::string& BuiltinCall::scriptFullPath() const noexcept { return engine_.scriptFullPath_; }

const std::string* BuiltinCall::runningSourceFile() const noexcept {
  const ScriptLines& lines = engine_.lines;
  // The engine's current line is mapped to the index of the file it came from, and that index to
  // the file's path; when the lines were not read from source files there is no path to give.
  return lines.fromSourceFiles() ? lines.sourceFilePath(lines.fileIndexOf(engine_.currentLine_)) : nullptr;
}

// A const view of the engine's family states for code that holds an engine but no BuiltinCall.
const FamilyStates& familyStatesOf(const Engine& engine) { return engine.families; }

// invokeHandler zeroes the engine's extendedCode_ before every handler, so a value set here lasts
// only until the next built-in call.
void BuiltinCall::setExtended(int32_t value) noexcept { engine_.extendedCode_ = value; }

void BuiltinCall::writeOutput(std::string_view text) { engine_.writeOutput(text); }
void BuiltinCall::writeError(std::string_view text) { engine_.writeError(text); }

HWND__* BuiltinCall::mainWindow() noexcept { return engine_.host().mainWindow(); }
EngineHost& BuiltinCall::host() noexcept { return engine_.host(); }
std::unique_ptr<HotkeyBindings>& BuiltinCall::hotkeys() noexcept { return engine_.hotkeys; }
AdlibState& BuiltinCall::adlib() noexcept { return engine_.adlib; }

bool BuiltinCall::userFunctionExists(std::string_view name) const noexcept {
  return engine_.userFunctions.findFunction(name) != nullptr;
}

void BuiltinCall::trayIconHiddenChanged(bool hidden) { engine_.host().trayIconHiddenChanged(hidden); }

std::string BuiltinCall::systemErrorText(long code) { return Engine::systemErrorText(code); }

int BuiltinCall::waitFor(const WaitCondition& condition, Variant& waitResult, int32_t defaultResult) {
  return engine_.waitFor(condition, waitResult, defaultResult);
}

void BuiltinCall::preciseSleep(int32_t ms) { Engine::preciseSleep(ms); }

void BuiltinCall::pumpMessages() { engine_.pumpMessages(); }

int BuiltinCall::callFunction(std::string_view name, Variant& returned, int32_t initialReturn,
                              bool& found) {
  // The function's return value lands in `returned`; `found` is filled by the engine's lookup.
  return engine_.callFunctionByName(name, false, found, &returned, initialReturn);
}

// Passing -1 gives no column, whereas the detail form below points at builtinColumn_, which
// callCompiledBuiltin sets to the call's column just before the handler runs.
int BuiltinCall::scriptError(ScriptError number) { return engine_.reportError(number, -1); }
int BuiltinCall::scriptErrorWithDetail(ScriptError number, std::string_view detail) {
  return engine_.reportErrorWithDetail(number, engine_.builtinColumn_, detail);
}

int BuiltinCall::scriptErrorWithText(ScriptError number, std::string_view text) {
  return engine_.reportErrorWithText(number, text);
}

}  // namespace wexlar

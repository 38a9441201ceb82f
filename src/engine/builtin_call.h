#pragma once
// A built-in's whole view of the interpreter: its arguments, its result and
// @error, and the few engine services a handler may use. Handlers include
// this header only, never the engine's.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/variant.h"
#include "core/variant_list.h"
#include "engine/family_state.h"
#include "res/script_errors.h"

struct HWND__;  // the window handle type of the system headers

namespace wexlar {

class Engine;
class EngineHost;
class HotkeyBindings;
class ObjectEventQueue;
class VariableScopes;
struct AdlibState;
struct ApplicationState;
struct Options;
struct WaitCondition;
struct WindowSearchState;

// The evaluated arguments of one call. Reading past the last one gives Int32
// 0; the `…Or` readers give a default for an argument that was not passed.
class BuiltinArgs {
 public:
  explicit BuiltinArgs(VariantList& list) noexcept : list_(list) {}

  std::size_t size() const noexcept { return list_.size(); }
  bool has(std::size_t index) const noexcept { return index < list_.size(); }
  const Variant& operator[](std::size_t index) const noexcept { return list_[index]; }
  // The argument itself, for a handler that takes its value over (the
  // argument is not read again).
  Variant& take(std::size_t index) noexcept { return list_[index]; }
  std::span<const Variant> all() const noexcept { return list_.items(); }

  int32_t intOr(std::size_t index, int32_t fallback) const noexcept {
    return has(index) ? list_[index].toInt32() : fallback;
  }
  double doubleOr(std::size_t index, double fallback) const noexcept {
    return has(index) ? list_[index].toDouble() : fallback;
  }
  std::string_view textOr(std::size_t index, std::string_view fallback) const {
    return has(index) ? list_[index].toText() : fallback;
  }

 private:
  VariantList& list_;
};

// One call of a built-in. On entry the result is Int32 1 and @error is 0.
class BuiltinCall {
 public:
  BuiltinCall(Engine& engine, VariantList& args, Variant& result, int32_t& errorCode) noexcept
      : args(args), result(result), engine_(engine), errorCode_(errorCode) {}
  BuiltinCall(const BuiltinCall&) = delete;
  BuiltinCall& operator=(const BuiltinCall&) = delete;

  BuiltinArgs args;
  Variant& result;

  // @error.
  void setError(int32_t code) noexcept { errorCode_ = code; }
  int32_t error() const noexcept { return errorCode_; }
  // @extended (0 on entry): a number that tells more about the result.
  void setExtended(int32_t value) noexcept;
  // An ordinary failure: @error `code` and the Int32 result `value`. Returns
  // 0, the status of a handler that did not raise a script error.
  int fail(int32_t code, int32_t value) noexcept {
    errorCode_ = code;
    result.setInt32(value);
    return 0;
  }
  // The Int32 result `value` with @error 0.
  int returnInt(int32_t value) noexcept { return fail(0, value); }
  // An empty text result with @error `code`.
  int failText(int32_t code) {
    errorCode_ = code;
    result.setString({});
    return 0;
  }

  // --- engine services ---
  Options& options() noexcept;
  VariableScopes& variables() noexcept;
  ApplicationState& app() noexcept;
  WindowSearchState& search() noexcept;
  // The state the handler's family keeps for the whole run (T names its slot).
  template <class T>
  T& familyState() {
    return familyStates().get<T>();
  }
  FamilyStates& familyStates() noexcept;
  // Where objects' events wait for the run loop to call their functions.
  ObjectEventQueue& objectEvents() noexcept;
  // The script's full path (@ScriptFullPath): the running executable's, or
  // the script file's when one was run directly.
  const std::string& scriptFullPath() const noexcept;
  // The file the running line was read from when the script runs from its
  // source files; nullptr for a packed script or the /c line.
  const std::string* runningSourceFile() const noexcept;
  void writeOutput(std::string_view text);
  void writeError(std::string_view text);
  void trayIconHiddenChanged(bool hidden);
  // The hidden main window (owner of the popups, holder of the tray icon);
  // nullptr when the script runs without one.
  HWND__* mainWindow() noexcept;
  // The system's message for an error code (-1: the thread's last error).
  static std::string systemErrorText(long code);
  // The shell (its main window receives the hotkeys), the script's hotkeys
  // (none until the hotkey built-ins make their table) and the Adlib
  // function's state.
  EngineHost& host() noexcept;
  std::unique_ptr<HotkeyBindings>& hotkeys() noexcept;
  AdlibState& adlib() noexcept;
  bool userFunctionExists(std::string_view name) const noexcept;

  // Pumps messages and polls until `condition` ends the wait (the run loop
  // keeps servicing hotkeys, Adlib and GUI events meanwhile). `waitResult`
  // starts as Int32 `defaultResult`. Returns 1 when the script stopped on an
  // error meanwhile, else 0.
  int waitFor(const WaitCondition& condition, Variant& waitResult, int32_t defaultResult = 1);
  // A pause exact to the millisecond for short delays (the window built-ins'
  // WinWaitDelay pause); a negative time returns at once.
  static void preciseSleep(int32_t ms);
  // Dispatches the messages waiting for the thread now (a poll that must see
  // the user's input at once).
  void pumpMessages();
  // Runs the user function `name` without arguments in a fresh scope; its
  // return value starts as Int32 `initialReturn`. `found` tells whether it
  // exists. Returns 1 when its body stopped on a script error.
  int callFunction(std::string_view name, Variant& returned, int32_t initialReturn, bool& found);

  // Raises a script error (the script stops). Returns 1, the handler's status.
  int scriptError(ScriptError number);
  int scriptErrorWithText(ScriptError number, std::string_view text);
  // The error pointing at the call, its message followed by `detail`.
  int scriptErrorWithDetail(ScriptError number, std::string_view detail);

 private:
  Engine& engine_;
  int32_t& errorCode_;
};

// Returns 0, or 1 after a script error was raised through the call.
using BuiltinHandler = int (*)(BuiltinCall& call);

// The whole work of a built-in that only reads its arguments and never fails
// (no @error, no @extended, no engine service): `args` are the arguments
// given, `result` is none of them. A call of such a built-in skips the
// argument list and reads plain variables where they lie.
using BuiltinShortcut = void (*)(std::span<const Variant* const> args, Variant& result);

// The most arguments a shortcut takes.
inline constexpr std::size_t kMostShortcutArguments = 4;

// The handler of a built-in made of its shortcut.
template <BuiltinShortcut shortcut>
int handlerOf(BuiltinCall& call) {
  std::array<const Variant*, kMostShortcutArguments> values{};
  const std::size_t count = call.args.size() < kMostShortcutArguments ? call.args.size() : kMostShortcutArguments;
  for (std::size_t i = 0; i < count; ++i) values[i] = &call.args[i];
  shortcut(std::span<const Variant* const>(values.data(), count), call.result);
  return 0;
}

}  // namespace wexlar

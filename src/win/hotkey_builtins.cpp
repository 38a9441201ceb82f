// HotKeySet, AdlibEnable and AdlibDisable: user functions that the run loop
// calls between statements, on a key combination pressed anywhere or every
// period.
#include <windows.h>
#include <mmsystem.h>

#include <memory>

#include "engine/async_functions.h"
#include "engine/engine_host.h"
#include "win/hotkey_table.h"
#include "win/key_syntax.h"
#include "win/win_builtin_families.h"

namespace wexlar {

namespace {

constexpr int32_t kDefaultAdlibPeriodMs = 250;

int16_t layoutKey(char c) { return VkKeyScanA(c); }

// The script's hotkey table, made at its first use. The engine holds it as
// the run loop's view of it; only this function puts one there, so what it
// holds is a HotkeyTable.
HotkeyTable& scriptHotkeys(BuiltinCall& call) {
  std::unique_ptr<HotkeyBindings>& held = call.hotkeys();
  if (!held) held = std::make_unique<HotkeyTable>();
  return static_cast<HotkeyTable&>(*held);
}

int hotKeySet(BuiltinCall& call) {
  const bool binding = call.args.has(1);
  const std::string_view function = binding ? call.args[1].toText() : std::string_view{};
  if (binding && !call.userFunctionExists(function))
    return call.scriptError(ScriptError::UnknownFunction);
  const std::optional<Hotkey> hotkey = parseHotkey(call.args[0].toText(), &layoutKey);
  if (!hotkey) return call.returnInt(0);

  HotkeyTable& table = scriptHotkeys(call);
  const int bound = table.find(hotkey->keyCode());
  if (bound >= 0) {
    if (binding) table.slot(bound)->functionName.assign(function);
    else table.unbind(bound);
    return 0;
  }
  const int id = binding ? table.freeSlot() : -1;
  if (id < 0 || !table.bind(id, call.host().mainWindow(), HotkeyEntry{hotkey->keyCode(), std::string(function)},
                            hotkey->modifiers, hotkey->virtualKey))
    call.result.setInt32(0);
  return 0;
}

int adlibEnable(BuiltinCall& call) {
  AdlibState& adlib = call.adlib();
  adlib.enabled = false;
  const std::string_view function = call.args[0].toText();
  if (!call.userFunctionExists(function)) return call.scriptError(ScriptError::UnknownFunction);
  adlib.functionName.assign(function);
  adlib.lastCall = timeGetTime();
  const int32_t period = call.args.intOr(1, kDefaultAdlibPeriodMs);
  adlib.intervalMs = static_cast<uint32_t>(period > 0 ? period : kDefaultAdlibPeriodMs);
  adlib.enabled = true;
  return 0;
}

int adlibDisable(BuiltinCall& call) {
  call.adlib().enabled = false;
  return 0;
}

constexpr BuiltinDeclaration kDeclarations[] = {
    {"HOTKEYSET", &hotKeySet},
    {"ADLIBENABLE", &adlibEnable},
    {"ADLIBDISABLE", &adlibDisable},
};

}  // namespace

std::span<const BuiltinDeclaration> hotkeyBuiltins() { return kDeclarations; }

}  // namespace wexlar

// Opt / WexlarSetOption: changes one run-time option and returns its
// previous value.
#include "engine/option_builtins.h"
#include "engine/application_state.h"
#include "engine/options.h"

namespace wexlar {

namespace {

int setOption(BuiltinCall& call) {
  Options& options = call.options();
  const bool wasHidden = options.trayIconHidden;
  if (!exchangeOption(options, call.args[0].toText(), call.args[1], call.result))
    return call.scriptError(ScriptError::UnknownOption);
  // The shell's tray tip reads the debug flag from the application state.
  call.app().trayIconDebug = options.trayIconDebug;
  if (options.trayIconHidden != wasHidden) call.trayIconHiddenChanged(options.trayIconHidden);
  return 0;
}

constexpr BuiltinDeclaration kDeclarations[] = {
    {"OPT", &setOption},
    {"WEXLARSETOPTION", &setOption},
};

}  // namespace

std::span<const BuiltinDeclaration> optionBuiltins() { return kDeclarations; }

}  // namespace wexlar

// Opt / WexlarSetOption: changes one run-time option and returns its
// previous value.
#include <array>

#include "builtins/builtin_families.h"
#include "core/variant_list.h"
#include "engine/engine.h"
#include "engine/options.h"

namespace wexlar {

namespace {

constexpr int kUnknownOption = 139;  // "Unknown option or bad parameter specified."

int setOption(Engine& engine, VariantList& args, Variant& result) {
  if (!exchangeOption(engine.options, args[0].toText(), args[1], result))
    return engine.reportError(kUnknownOption, -1);
  // The shell's tray tip reads the debug flag from the application state.
  engine.app.trayIconDebug = engine.options.trayIconDebug;
  return 0;
}

constexpr std::array kBindings = {
    BuiltinBinding{"OPT", setOption},
    BuiltinBinding{"WEXLARSETOPTION", setOption},
};

}  // namespace

std::span<const BuiltinBinding> optionBuiltinBindings() { return kBindings; }

}  // namespace wexlar

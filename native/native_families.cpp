/*
 * Binds the portable built-in families (core, string, regex, math, options) and the engine's
 * macros through the shared registration calls; built-ins outside these families stay unbound.
 */
#include "native_families.h"

#include "builtins/builtin_families.h"
#include "engine/builtin_table.h"
#include "engine/macros.h"
#include "engine/option_builtins.h"

namespace wexlar {

namespace {

constexpr BuiltinFamily kNativeFamilies[] = {&coreBuiltins, &stringBuiltins, &regexBuiltins, &mathBuiltins,
                                             &optionBuiltins};
constexpr MacroFamily kNativeMacros[] = {&engineMacros};

}  // namespace

void registerNativeBuiltins() {
  registerBuiltinFamilies(kNativeFamilies);
  registerMacroFamilies(kNativeMacros);
}

}  // namespace wexlar

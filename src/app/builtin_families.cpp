// Adding a family is its file pair, its line in the family header of its
// layer, and one line in the list below.
#include "app/builtin_families.h"

#include "builtins/builtin_families.h"
#include "engine/macros.h"
#include "engine/option_builtins.h"
#include "gui/gui_builtin_families.h"
#include "win/win_builtin_families.h"

namespace wexlar {

namespace {

constexpr BuiltinFamily kBuiltinFamilies[] = {
    &coreBuiltins, &stringBuiltins, &regexBuiltins, &mathBuiltins, &optionBuiltins, &fileInstallBuiltins,
    &windowBuiltins,
    &controlBuiltins,
    &registryBuiltins,
    &driveBuiltins,
    &dllBuiltins,
    &internetBuiltins,
    &mouseBuiltins,
    &dialogBuiltins,
    &popupBuiltins,
    &guiBuiltins,
    &guiControlBuiltins,
    &fileIoBuiltins,
    &fileSearchBuiltins,
    &fileInfoBuiltins,
    &fileCopyBuiltins,
    &fileShortcutBuiltins,
    &processBuiltins,
    &stdioBuiltins,
    &objectBuiltins,
    &systemBuiltins,
    &iniBuiltins,
    &keyBuiltins,
    &hotkeyBuiltins,
};

// Families that neither touch files nor let another program look at the
// script: written data may stay buffered across their calls.
constexpr BuiltinFamily kFileQuietFamilies[] = {&stringBuiltins, &regexBuiltins, &mathBuiltins};

constexpr MacroFamily kMacroFamilies[] = {&engineMacros, &systemMacros, &internetMacros};

}  // namespace

std::span<const BuiltinFamily> builtinFamilies() { return kBuiltinFamilies; }

void registerBuiltins() {
  registerBuiltinFamilies(kBuiltinFamilies);
  markFamiliesKeepingWritesPending(kFileQuietFamilies);
  registerMacroFamilies(kMacroFamilies);
}

}  // namespace wexlar

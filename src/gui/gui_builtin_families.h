#pragma once
// The families of built-ins that show the script's own windows, dialogs and
// popups (app/builtin_families.cpp registers them).
#include <span>

#include "engine/builtin_declaration.h"

namespace wexlar {

std::span<const BuiltinDeclaration> dialogBuiltins();      // gui/dialog_builtins.cpp
std::span<const BuiltinDeclaration> popupBuiltins();       // gui/popup_builtins.cpp
std::span<const BuiltinDeclaration> guiBuiltins();         // gui/gui_window_builtins.cpp
std::span<const BuiltinDeclaration> guiControlBuiltins();  // gui/gui_control_builtins.cpp

}  // namespace wexlar

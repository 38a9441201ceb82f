#pragma once
// The families of built-ins that drive other programs' windows, controls,
// keys and the mouse (app/builtin_families.cpp registers them).
#include <span>

#include "engine/builtin_declaration.h"

namespace wexlar {

std::span<const BuiltinDeclaration> windowBuiltins();   // win/window_builtins.cpp
std::span<const BuiltinDeclaration> controlBuiltins();  // win/control_builtins.cpp
std::span<const BuiltinDeclaration> keyBuiltins();      // win/key_builtins.cpp
std::span<const BuiltinDeclaration> hotkeyBuiltins();   // win/hotkey_builtins.cpp
std::span<const BuiltinDeclaration> mouseBuiltins();    // win/mouse_builtins.cpp

}  // namespace wexlar

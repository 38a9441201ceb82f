#pragma once
// Each family of built-ins lists its handlers here; the engine's table takes
// every family's bindings and fills in its rows by name.
#include <span>
#include "engine/builtin_handler.h"

namespace wexlar {

std::span<const BuiltinBinding> stringBuiltinBindings();  // builtins/string_builtins.cpp
std::span<const BuiltinBinding> mathBuiltinBindings();    // builtins/math_builtins.cpp
std::span<const BuiltinBinding> coreBuiltinBindings();    // builtins/core_builtins.cpp
std::span<const BuiltinBinding> optionBuiltinBindings();  // engine/option_builtins.cpp
std::span<const BuiltinBinding> fileInstallBuiltinBindings();  // builtins/file_install.cpp

}  // namespace wexlar

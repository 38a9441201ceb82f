#pragma once
// The engine's own family of built-ins: the run-time options.
#include <span>

#include "engine/builtin_declaration.h"

namespace wexlar {

std::span<const BuiltinDeclaration> optionBuiltins();  // engine/option_builtins.cpp

}  // namespace wexlar

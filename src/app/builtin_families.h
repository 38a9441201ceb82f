#pragma once
// The runner's built-ins and macros: every family, from each layer that declares one,
// listed in one place and bound into the engine's table at start. The engine
// itself knows no family but its own.
#include <span>

#include "engine/builtin_table.h"

namespace wexlar {

// Every family, in binding order.
std::span<const BuiltinFamily> builtinFamilies();

// Binds every family into the built-in table. Called at start, before any
// script runs; calling it again changes nothing.
void registerBuiltins();

}  // namespace wexlar

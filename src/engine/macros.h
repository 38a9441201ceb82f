#pragma once
// Macros: the read-only `@name` values of expressions (error code, clock,
// folders, system information, show-state constants, a few characters), and
// the `@`-variables that the engine publishes as globals.
#include <span>
#include <string_view>

#include "engine/macro_entry.h"

namespace wexlar {

class Engine;
class Variant;

// The macros that read the interpreter's state (engine/engine_macros.cpp).
std::span<const MacroEntry> engineMacros();

// The macro named `name` (any case, without '@'), or nullptr: a name can be
// resolved once, when its line is compiled, and its row called on every run.
const MacroEntry* findMacro(std::string_view name);
// The macro's value now.
inline void callMacro(const MacroEntry& macro, const Engine& engine, Variant& out) { macro.value(engine, out); }

// Same lookup by bare name (without '@'), reporting nothing: returns 0 with
// the value, or 1 when the name is neither a macro nor an `@`-variable. Used
// for `@name@` inside expanded string literals, where an unknown name simply
// produces nothing.
int lookupMacro(Engine& engine, std::string_view name, Variant& out);

}  // namespace wexlar

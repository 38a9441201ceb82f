#pragma once
// The built-in function table: one row per built-in name (in the order of
// script/builtin_names.h, so a Builtin token's index selects the row), with its
// handler, argument counts and flags, filled from every family's
// declarations. A row without a handler raises the "not available" script
// error naming the function when called.
#include <span>

#include "engine/builtin_declaration.h"

namespace wexlar {

struct BuiltinEntry {
  const char* name;  // upper case
  BuiltinHandler handler;  // nullptr: not built
  int minArgs;
  int maxArgs;
  bool inspectsOnly;
};

// The process-wide table, built on first use.
std::span<const BuiltinEntry> builtinTable();

}  // namespace wexlar

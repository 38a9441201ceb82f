#pragma once
// The built-in function table: one row per built-in name (in the order of
// builtin_names.h, so a Builtin token's index selects the row), with its
// handler and argument counts. Rows whose family is not built raise a script
// error naming the function when called.
#include <span>
#include <string>

#include "engine/builtin_handler.h"

namespace wexlar {

struct BuiltinEntry {
  const char* name;  // upper case
  BuiltinHandler handler;
  int minArgs;
  int maxArgs;
  bool available;  // false: the row has the "not available" handler
  // The handler only looks at its arguments' type and shape: an array
  // variable passed bare is lent to it instead of being copied.
  bool inspectsOnly;
};

// The process-wide table, built on first use from every family's bindings.
std::span<const BuiltinEntry> builtinTable();

}  // namespace wexlar

#pragma once
// The built-in function table: one row per built-in name (in the order of
// script/builtin_names.h, so a Builtin token's index selects the row), with its
// handler, argument counts and flags, filled from the declarations of the
// families registered at start (the engine lists none itself: the runner's
// shell does). A row without a handler raises the "not available" script
// error naming the function when called. And the macro table: the rows of
// the macro families registered at start, in their order.
#include <span>

#include "engine/builtin_declaration.h"
#include "engine/macro_entry.h"

namespace wexlar {

struct BuiltinEntry {
  const char* name;  // upper case
  BuiltinHandler handler;  // nullptr: not built
  int minArgs;
  int maxArgs;
  bool inspectsOnly;
  // Calls leave the writes gathered in the script's file handles where they
  // are (see FileHandleTable::flushWrites).
  bool keepsWritesPending;
  // The handler's whole work without an argument list, or nullptr.
  BuiltinShortcut shortcut;
};

// A family of built-ins: its handlers, each declared by name.
using BuiltinFamily = std::span<const BuiltinDeclaration> (*)();

// Binds the families' handlers to their rows, in order; a row that an earlier
// family bound keeps its handler. Registering a family again changes nothing.
void registerBuiltinFamilies(std::span<const BuiltinFamily> families);

// Marks the built-ins of families that neither touch files nor let another
// program look at the script (strings, math) as keeping writes pending.
void markFamiliesKeepingWritesPending(std::span<const BuiltinFamily> families);

// The process-wide table.
std::span<const BuiltinEntry> builtinTable();

// A family of macros: its rows.
using MacroFamily = std::span<const MacroEntry> (*)();

// Adds the families' rows to the macro table, in order; registering a family
// again changes nothing. Done at start, before any line is compiled.
void registerMacroFamilies(std::span<const MacroFamily> families);

// The process-wide macro table.
std::span<const MacroEntry> macroTable();

}  // namespace wexlar

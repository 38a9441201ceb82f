/*
 * Keeps the process-wide built-in and macro tables. The built-in table is built on first use with
 * one unbound row per entry of builtinNames, in that order, so a name's index is its row.
 * registerBuiltinFamilies then fills each row's handler, shortcut and flags from the families'
 * declarations, and markFamiliesKeepingWritesPending may set the write flag afterwards. The macro
 * table starts empty and grows by appending the rows of each family not registered before.
 * builtinTable and macroTable return views of the current vectors.
 */
#include "engine/builtin_table.h"

#include <algorithm>
#include <vector>

namespace wexlar {

namespace {

// Every name's row, unbound until the families are registered.
std::vector<BuiltinEntry>& rows() {
  // A function-local static, so the rows are built once, on the first call of any function here.
  static std::vector<BuiltinEntry> table = [] {
    std::vector<BuiltinEntry> named;
    named.reserve(kBuiltinCount);
    for (const BuiltinName& row : builtinNames())
      named.push_back(BuiltinEntry{row.name, nullptr, row.minArgs, row.maxArgs, false, false, nullptr});
    return named;
  }();
  return table;
}

std::vector<MacroEntry>& macroRows() {
  static std::vector<MacroEntry> table;
  return table;
}

}  // namespace

void registerBuiltinFamilies(std::span<const BuiltinFamily> families) {
  std::vector<BuiltinEntry>& table = rows();
  for (BuiltinFamily family : families) {
    for (const BuiltinDeclaration& declaration : family()) {
      BuiltinEntry& entry = table[static_cast<size_t>(declaration.index)];
      // The first binding of a row wins, which is why registering the same family again changes
      // nothing.
      if (entry.handler) continue;  // bound twice: the binding test names it
      entry.handler = declaration.handler;
      entry.shortcut = declaration.shortcut;
      entry.inspectsOnly = hasFlag(declaration.flags, BuiltinFlags::InspectsOnly);
      entry.keepsWritesPending = hasFlag(declaration.flags, BuiltinFlags::KeepsWritesPending);
    }
  }
}

void markFamiliesKeepingWritesPending(std::span<const BuiltinFamily> families) {
  std::vector<BuiltinEntry>& table = rows();
  for (BuiltinFamily family : families) {
    for (const BuiltinDeclaration& declaration : family()) {
      // The flag is set whatever the declaration's own flags say, and whether or not a handler was
      // bound.
      table[static_cast<size_t>(declaration.index)].keepsWritesPending = true;
    }
  }
}

std::span<const BuiltinEntry> builtinTable() { return rows(); }

void registerMacroFamilies(std::span<const MacroFamily> families) {
  static std::vector<MacroFamily> registered;
  for (MacroFamily family : families) {
    // Families are told apart by their function pointers, so a family repeated within one call is
    // also skipped.
    if (std::find(registered.begin(), registered.end(), family) != registered.end()) continue;
    registered.push_back(family);
    const std::span<const MacroEntry> rows = family();
    // insert may reallocate the vector, so a span taken from macroTable before a later
    // registration does not see the new rows.
    macroRows().insert(macroRows().end(), rows.begin(), rows.end());
  }
}

std::span<const MacroEntry> macroTable() { return macroRows(); }

}  // namespace wexlar

#include "engine/builtin_table.h"

#include <vector>

#include "builtins/builtin_families.h"

namespace wexlar {

namespace {

std::vector<BuiltinEntry> buildTable() {
  std::vector<BuiltinEntry> table;
  table.reserve(kBuiltinCount);
  for (const BuiltinName& row : builtinNames())
    table.push_back(BuiltinEntry{row.name, nullptr, row.minArgs, row.maxArgs, false});
  for (BuiltinFamily family : kBuiltinFamilies) {
    for (const BuiltinDeclaration& declaration : family()) {
      BuiltinEntry& entry = table[static_cast<size_t>(declaration.index)];
      if (entry.handler) continue;  // bound twice: the binding test names it
      entry.handler = declaration.handler;
      entry.inspectsOnly = declaration.flags == BuiltinFlags::InspectsOnly;
    }
  }
  return table;
}

std::vector<MacroEntry> buildMacroTable() {
  std::vector<MacroEntry> table;
  for (MacroFamily family : kMacroFamilies) {
    const std::span<const MacroEntry> rows = family();
    table.insert(table.end(), rows.begin(), rows.end());
  }
  return table;
}

}  // namespace

std::span<const BuiltinEntry> builtinTable() {
  static const std::vector<BuiltinEntry> table = buildTable();
  return table;
}

std::span<const MacroEntry> macroTable() {
  static const std::vector<MacroEntry> table = buildMacroTable();
  return table;
}

}  // namespace wexlar

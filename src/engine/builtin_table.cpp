#include "engine/builtin_table.h"

#include <vector>

namespace wexlar {

namespace {

// Every name's row, unbound until the families are registered.
std::vector<BuiltinEntry>& rows() {
  static std::vector<BuiltinEntry> table = [] {
    std::vector<BuiltinEntry> named;
    named.reserve(kBuiltinCount);
    for (const BuiltinName& row : builtinNames())
      named.push_back(BuiltinEntry{row.name, nullptr, row.minArgs, row.maxArgs, false});
    return named;
  }();
  return table;
}

}  // namespace

void registerBuiltinFamilies(std::span<const BuiltinFamily> families) {
  std::vector<BuiltinEntry>& table = rows();
  for (BuiltinFamily family : families) {
    for (const BuiltinDeclaration& declaration : family()) {
      BuiltinEntry& entry = table[static_cast<size_t>(declaration.index)];
      if (entry.handler) continue;  // bound twice: the binding test names it
      entry.handler = declaration.handler;
      entry.inspectsOnly = declaration.flags == BuiltinFlags::InspectsOnly;
    }
  }
}

std::span<const BuiltinEntry> builtinTable() { return rows(); }

}  // namespace wexlar

#include "engine/builtin_table.h"

#include <array>
#include <string_view>
#include <vector>

#include "builtins/builtin_families.h"
#include "engine/builtin_names.h"

namespace wexlar {

namespace {

std::vector<BuiltinEntry> buildTable() {
  std::vector<BuiltinEntry> table;
  table.reserve(kBuiltinCount);
  for (const BuiltinName& row : builtinNames())
    table.push_back(BuiltinEntry{row.name, nullptr, row.minArgs, row.maxArgs, false, false});
  for (const char* name : {"UBOUND", "ISARRAY", "VARTYPE"}) {
    const int index = findBuiltin(name);
    if (index >= 0) table[static_cast<size_t>(index)].inspectsOnly = true;
  }

  using Family = std::span<const BuiltinBinding> (*)();
  const Family families[] = {
      &coreBuiltinBindings,
      &stringBuiltinBindings,
      &mathBuiltinBindings,
      &optionBuiltinBindings,
      &fileInstallBuiltinBindings,
  };
  for (Family family : families) {
    for (const BuiltinBinding& binding : family()) {
      int index = findBuiltin(binding.name);
      if (index < 0 || !binding.handler) continue;
      BuiltinEntry& entry = table[static_cast<size_t>(index)];
      if (entry.available) continue;  // the first family to bind a name keeps it
      entry.handler = binding.handler;
      entry.available = true;
    }
  }
  return table;
}

}  // namespace

std::span<const BuiltinEntry> builtinTable() {
  static const std::vector<BuiltinEntry> table = buildTable();
  return table;
}

}  // namespace wexlar

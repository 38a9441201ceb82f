#include "engine/macros.h"

#include <string>
#include <unordered_map>

#include "core/variant.h"
#include "engine/builtin_table.h"
#include "engine/engine.h"
#include "platform/ascii.h"
#include "script/token.h"

namespace wexlar {

namespace {

// No macro name is this long: a longer name can only be an @-variable.
constexpr size_t kLongestName = 31;

}  // namespace

const MacroEntry* findMacro(std::string_view name) {
  static const std::unordered_map<std::string_view, const MacroEntry*> index = [] {
    std::unordered_map<std::string_view, const MacroEntry*> map;
    // A name given twice keeps its first row: the table test names it.
    for (const MacroEntry& macro : macroTable()) map.emplace(macro.name, &macro);
    return map;
  }();
  if (name.size() > kLongestName) return nullptr;
  // Upper-cased in a small buffer, so a lookup allocates nothing.
  char upper[kLongestName];
  for (size_t i = 0; i < name.size(); ++i) upper[i] = upperAscii(name[i]);
  const auto it = index.find(std::string_view(upper, name.size()));
  return it == index.end() ? nullptr : it->second;
}

int lookupMacro(Engine& engine, std::string_view name, Variant& out) {
  if (const MacroEntry* macro = findMacro(name)) {
    callMacro(*macro, engine, out);
    return 0;
  }
  std::string variableName;
  variableName.reserve(name.size() + 1);
  variableName += '@';
  variableName += name;
  if (const Variant* value = engine.variables.lookup(variableName, ScopeMode::Nearest)) {
    out.copyFrom(*value);
    return 0;
  }
  return 1;
}

}  // namespace wexlar

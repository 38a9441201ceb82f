#pragma once
// One macro: its name and the function that gives its value. A macro reads
// and never fails: the function only writes `out`. Families of macros declare
// their rows as built-in families declare their handlers (see
// builtins/builtin_families.h).
#include <string_view>

namespace wexlar {

class Engine;
class Variant;

using MacroFunction = void (*)(const Engine& engine, Variant& out);

struct MacroEntry {
  std::string_view name;  // upper case, without the '@'
  MacroFunction value;
};

}  // namespace wexlar

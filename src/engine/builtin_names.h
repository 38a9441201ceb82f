#pragma once
// The names of the built-in functions with their argument counts, in
// ascending byte order: a row's index is what a Builtin token carries.
#include <span>
#include <string_view>

namespace wexlar {

struct BuiltinName {
  const char* name;  // upper case
  int minArgs;
  int maxArgs;
};

inline constexpr int kBuiltinCount = 276;

// All rows, sorted by name.
std::span<const BuiltinName> builtinNames();

// Row index of `upperName` (binary search, byte comparison), or -1.
int findBuiltin(std::string_view upperName);

// Row `index`, or nullptr when it is outside 0..275.
const BuiltinName* builtinName(int index);

}  // namespace wexlar

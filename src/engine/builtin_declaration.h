#pragma once
// How a family of built-ins declares its handlers: by the built-in's name,
// checked against the name table when the family is compiled (a misspelt
// name does not compile), with the handler's flags.
#include <cstdint>
#include <string_view>

#include "engine/builtin_call.h"
#include "script/builtin_names.h"

namespace wexlar {

enum class BuiltinFlags : uint8_t {
  None = 0,
  // The handler only looks at its arguments' type and shape: an array
  // variable passed bare is lent to it instead of being copied.
  InspectsOnly = 1,
  // The handler flushes what it needs of the writes gathered in the
  // script's file handles itself (see FileHandleTable::flushWrites), so the
  // call does not flush them all first.
  KeepsWritesPending = 2,
};

constexpr bool hasFlag(BuiltinFlags flags, BuiltinFlags flag) {
  return (static_cast<uint8_t>(flags) & static_cast<uint8_t>(flag)) != 0;
}

// Names a shortcut in a declaration: {"MOD", Shortcut<&mathMod>{}}.
template <BuiltinShortcut>
struct Shortcut {};

struct BuiltinDeclaration {
  int index;  // row of the name table
  BuiltinHandler handler;
  BuiltinFlags flags;
  BuiltinShortcut shortcut = nullptr;

  consteval BuiltinDeclaration(std::string_view upperName, BuiltinHandler handlerFunction,
                               BuiltinFlags handlerFlags = BuiltinFlags::None)
      : index(checkedIndex(upperName)), handler(handlerFunction), flags(handlerFlags) {}
  // A built-in that is all shortcut (see BuiltinShortcut): its handler is
  // made of it.
  template <BuiltinShortcut shortcutFunction>
  consteval BuiltinDeclaration(std::string_view upperName, Shortcut<shortcutFunction>)
      : index(checkedIndex(upperName)), handler(&handlerOf<shortcutFunction>), flags(BuiltinFlags::None),
        shortcut(shortcutFunction) {}

 private:
  static consteval int checkedIndex(std::string_view upperName) {
    const int row = findBuiltin(upperName);
    if (row < 0) throw "not a built-in name";  // stops compilation
    return row;
  }
};

}  // namespace wexlar

#pragma once
// The one calling convention of every built-in function, and how a family of
// built-ins hands its handlers to the engine's table.
#include <span>

namespace wexlar {

class Engine;
class Variant;
class VariantList;

// On entry `result` is Int32 1 and engine.errorCode (@error) is 0. Returns 0,
// or 1 after a script error was reported through the engine's reporter.
using BuiltinHandler = int (*)(Engine& engine, VariantList& args, Variant& result);

// One row of a family's handlers: the upper-case built-in name and its handler.
struct BuiltinBinding {
  const char* name;
  BuiltinHandler handler;
};

}  // namespace wexlar

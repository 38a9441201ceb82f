// Built-ins that work on the interpreter itself: standard output, Sleep,
// type and shape queries, variables by name, calling a function by name and
// setting @error.
#include <windows.h>

#include <array>

#include "builtins/builtin_families.h"
#include "core/array_ops.h"
#include "core/variant_list.h"
#include "engine/engine.h"

namespace wexlar {

namespace {

int consoleWrite(Engine& engine, VariantList& args, Variant&) {
  engine.writeOutput(args[0].toText());
  return 0;
}

int sleepBuiltin(Engine& engine, VariantList& args, Variant& result) {
  const int32_t ms = args[0].toInt32();
  if (ms <= 0) {
    Sleep(0);
    return 0;
  }
  engine.waitStart = Engine::tickNow();
  engine.waitTimeout = static_cast<uint32_t>(ms);
  Variant waited;
  const int status = engine.waitFor(kStateSleeping, waited);
  result.setInt32(1);
  return status;
}

int varType(Engine&, VariantList& args, Variant& result) {
  result.setInt32(static_cast<int32_t>(args[0].type()));
  return 0;
}

int evalBuiltin(Engine& engine, VariantList& args, Variant& result) {
  const std::string_view name = args[0].toText();
  const Variant* variable =
      engine.variables.isDeclared(name) != 0 ? engine.variables.lookup(name, ScopeMode::Nearest)
                                             : nullptr;
  if (!variable) {
    result.setString("");
    engine.errorCode = 1;
    return 0;
  }
  result.copyFrom(*variable);
  return 0;
}

int assignBuiltin(Engine& engine, VariantList& args, Variant& result) {
  const std::string name(args[0].toText());
  const int32_t flags = args.size() > 2 ? args[2].toInt32() : 0;
  const ScopeMode mode = (flags & 2)   ? ScopeMode::Global
                         : (flags & 1) ? ScopeMode::Local
                                       : ScopeMode::Nearest;
  if (Variant* variable = engine.variables.lookup(name, mode)) {
    variable->copyFrom(args[1]);
  } else if (flags & 4) {
    result.setInt32(0);
  } else {
    engine.variables.declare(name, args[1], mode);
  }
  return 0;
}

int isDeclared(Engine& engine, VariantList& args, Variant& result) {
  result.setInt32(engine.variables.isDeclared(args[0].toText()));
  return 0;
}

int uBound(Engine& engine, VariantList& args, Variant& result) {
  const Variant& array = args[0];
  if (!array.isArray()) {
    result.setInt32(0);
    engine.errorCode = 1;
    return 0;
  }
  if (args.size() < 2) {
    result.setInt32(dimensionSize(array, 1));
    return 0;
  }
  const int32_t size = dimensionSize(array, args[1].toInt32());
  result.setInt32(size);
  if (size == 0) engine.errorCode = 2;
  return 0;
}

int callBuiltin(Engine& engine, VariantList& args, Variant& result) {
  const uint32_t errorsBefore = engine.errorCount;
  if (!engine.callFunctionByName(args[0].toText(), false, &result, 1)) {
    engine.errorCode = 1;
    return 0;
  }
  return engine.errorCount != errorsBefore ? 1 : 0;
}

int setError(Engine& engine, VariantList& args, Variant&) {
  engine.errorCode = args[0].toInt32();
  return 0;
}

constexpr std::array<BuiltinBinding, 9> kBindings = {{
    {"ASSIGN", &assignBuiltin},
    {"CALL", &callBuiltin},
    {"CONSOLEWRITE", &consoleWrite},
    {"EVAL", &evalBuiltin},
    {"ISDECLARED", &isDeclared},
    {"SETERROR", &setError},
    {"SLEEP", &sleepBuiltin},
    {"UBOUND", &uBound},
    {"VARTYPE", &varType},
}};

}  // namespace

std::span<const BuiltinBinding> coreBuiltinBindings() { return kBindings; }

}  // namespace wexlar

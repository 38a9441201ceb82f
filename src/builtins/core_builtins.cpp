// Built-ins that work on the interpreter itself: standard output, Sleep,
// type and shape queries, variables by name, calling a function by name and
// setting @error.
#include "builtins/builtin_families.h"
#include "core/array_ops.h"
#include "core/variable_scope.h"
#include "engine/wait_condition.h"
#include "platform/system_clock.h"

namespace wexlar {

namespace {

int consoleWrite(BuiltinCall& call) {
  call.writeOutput(call.args[0].toText());
  return 0;
}

int sleepBuiltin(BuiltinCall& call) {
  const int32_t ms = call.args[0].toInt32();
  // Zero or negative times skip the wait condition and return right after sleepMs(0).
  if (ms <= 0) {
    sleepMs(0);
    return 0;
  }
  WaitCondition condition;
  condition.timeoutMs = static_cast<uint32_t>(ms);
  condition.timeoutResultZero = false;
  Variant waited;
  // The wait's status becomes the built-in's status, and the waited value is discarded.
  return call.waitFor(condition, waited);
}

int varType(BuiltinCall& call) {
  call.result.setInt32(static_cast<int32_t>(call.args[0].type()));
  return 0;
}

int evalBuiltin(BuiltinCall& call) {
  const std::string_view name = call.args[0].toText();
  VariableScopes& variables = call.variables();
  // Only a name that isDeclared reports is looked up; otherwise the call ends with failText(1).
  const Variant* variable =
      variables.isDeclared(name) != 0 ? variables.lookup(name, ScopeMode::Nearest) : nullptr;
  if (!variable) return call.failText(1);
  call.result.copyFrom(*variable);
  return 0;
}

int assignBuiltin(BuiltinCall& call) {
  const std::string_view name = call.args[0].toText();
  const int32_t flags = call.args.intOr(2, 0);
  // Bit 2 picks the global scope and wins over bit 1, which picks the local one: flags 3 give
  // Global, and 0 gives Nearest.
  const ScopeMode mode = (flags & 2)   ? ScopeMode::Global
                         : (flags & 1) ? ScopeMode::Local
                                       : ScopeMode::Nearest;
  VariableScopes& variables = call.variables();
  if (Variant* variable = variables.lookup(name, mode)) {
    variable->copyFrom(call.args[1]);
  } else if (flags & 4) {
    call.result.setInt32(0);
  } else {
    // A missing variable is created in the scope that mode picked, holding the value.
    variables.declare(name, call.args[1], mode);
  }
  return 0;
}

int isDeclared(BuiltinCall& call) {
  call.result.setInt32(call.variables().isDeclared(call.args[0].toText()));
  return 0;
}

int uBound(BuiltinCall& call) {
  const Variant& array = call.args[0];
  if (!array.isArray()) return call.fail(1, 0);
  // Without a dimension argument, the first dimension's size is returned.
  if (call.args.size() < 2) {
    call.result.setInt32(dimensionSize(array, 1));
    return 0;
  }
  const int32_t size = dimensionSize(array, call.args[1].toInt32());
  call.result.setInt32(size);
  // A size of 0 for a named dimension also sets @error to 2.
  if (size == 0) call.setError(2);
  return 0;
}

int callBuiltin(BuiltinCall& call) {
  bool found = false;
  // Arguments from index 1 on go to the called function. An unknown name sets @error 1, and the
  // call's status is passed on.
  const int status = call.callFunction(call.args[0].toText(), call.result, 1, found);
  if (!found) call.setError(1);
  return status;
}

int setError(BuiltinCall& call) {
  call.setError(call.args[0].toInt32());
  return 0;
}

constexpr BuiltinDeclaration kDeclarations[] = {
    {"ASSIGN", &assignBuiltin},
    {"CALL", &callBuiltin},
    {"CONSOLEWRITE", &consoleWrite},
    {"EVAL", &evalBuiltin},
    {"ISDECLARED", &isDeclared},
    {"SETERROR", &setError},
    {"SLEEP", &sleepBuiltin},
    {"UBOUND", &uBound, BuiltinFlags::InspectsOnly},
    {"VARTYPE", &varType, BuiltinFlags::InspectsOnly},
};

}  // namespace

std::span<const BuiltinDeclaration> coreBuiltins() { return kDeclarations; }

}  // namespace wexlar

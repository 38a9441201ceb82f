// Calls of user functions: arguments are worked out in the caller's scope,
// parameters bound in a fresh local scope (by value, or as aliases of the
// caller's variables for ByRef), and the body runs in a nested run loop.
#include "engine/engine.h"
#include "engine/macros.h"

namespace wexlar {

int Engine::callCompiledUser(const CompiledExpression& e, const ExpressionNode& n, Variant& out) {
  const UserFunction& function = userFunctions.at(n.nameId);
  if (n.has(ExpressionNode::kHasRef) || n.has(ExpressionNode::kTakesDefaults))
    return callWithReferences(e, n, function, out);
  // Arguments run in the caller's scope: a single one into a value here,
  // more onto the shared argument stack.
  if (n.right == 1) {
    Variant value;
    if (evaluateNode(e, e.arguments[static_cast<size_t>(n.left)], value)) return 1;
    variables.pushScope();
    variables.bindLocal(function.params[0].nameId, std::move(value));
  } else {
    const size_t base = argumentStack_.size();
    for (int32_t i = 0; i < n.right; ++i) {
      Variant value;
      if (evaluateNode(e, e.arguments[static_cast<size_t>(n.left + i)], value)) {
        argumentStack_.resize(base);
        return 1;
      }
      argumentStack_.push_back(std::move(value));
    }
    variables.pushScope();
    for (size_t i = 0; i < function.params.size(); ++i)
      variables.bindLocal(function.params[i].nameId, std::move(argumentStack_[base + i]));
    argumentStack_.resize(base);
  }
  return runCalledBody(function, out, n.right);
}

int Engine::callWithReferences(const CompiledExpression& e, const ExpressionNode& n, const UserFunction& function,
                               Variant& out) {
  // By-value arguments go onto the shared argument stack; ByRef ones are
  // kept as (variable, subscripts): an element is found again on every use,
  // so re-dimensioning its array (by a later argument or by the body) never
  // leaves the parameter pointing at freed storage.
  const size_t base = argumentStack_.size();
  const size_t refBase = referenceArguments_.size();
  auto unwind = [&]() {
    argumentStack_.resize(base);
    referenceArguments_.resize(refBase);
    return 1;
  };
  for (int32_t i = 0; i < n.right; ++i) {
    const int32_t root = e.arguments[static_cast<size_t>(n.left + i)];
    if (root < 0) {
      argumentStack_.emplace_back();  // Default: bound below
      continue;
    }
    const ExpressionNode& argument = e.node(root);
    if (argument.kind == ExpressionNode::Kind::RefArgument) {
      if (resolveReference(e, argument, referenceArguments_.emplace_back())) return unwind();
      argumentStack_.emplace_back();  // placeholder keeping parameter order
      continue;
    }
    Variant value;
    if (evaluateNode(e, root, value)) return unwind();
    argumentStack_.push_back(std::move(value));
  }

  // ByRef elements must still exist now that every argument has run.
  for (size_t r = refBase; r < referenceArguments_.size(); ++r) {
    const ReferenceArgument& ref = referenceArguments_[r];
    if (ref.element && !elementAt(*ref.variable, ref.subscripts)) {
      reportError(ScriptError::SubscriptOutOfRange, ref.column);
      return unwind();
    }
  }

  // Parameters left out or given as Default take their defaults (a ByRef
  // one as a value of its own); the defaults are read before the new scope.
  const auto given = [&](size_t i) {
    return i < static_cast<size_t>(n.right) && e.arguments[static_cast<size_t>(n.left) + i] >= 0;
  };
  for (size_t i = 0; i < function.params.size(); ++i) {
    if (given(i)) continue;
    const UserParameter& param = function.params[i];
    if (i >= static_cast<size_t>(n.right)) argumentStack_.emplace_back();
    Variant& slot = argumentStack_[base + i];
    if (param.defaultMacro)
      callMacro(*param.defaultMacro, *this, slot);
    else
      slot.copyFrom(param.defaultValue);
  }

  variables.pushScope();
  size_t refIndex = refBase;
  for (size_t i = 0; i < function.params.size(); ++i) {
    const UserParameter& param = function.params[i];
    if (param.byRef && given(i)) {
      const ReferenceArgument& ref = referenceArguments_[refIndex++];
      if (ref.element)
        variables.declareElementAlias(
            param.nameId, ref.variable,
            std::span<const int32_t>(ref.subscripts.values.data(), static_cast<size_t>(ref.subscripts.count)));
      else
        variables.declareAlias(param.nameId, ref.variable);
    } else {
      variables.bindLocal(param.nameId, std::move(argumentStack_[base + i]));
    }
  }
  argumentStack_.resize(base);
  referenceArguments_.resize(refBase);

  // An error inside the body has been reported already; the expression or
  // statement that made the call is abandoned without a second report.
  return runCalledBody(function, out, n.right);
}

}  // namespace wexlar

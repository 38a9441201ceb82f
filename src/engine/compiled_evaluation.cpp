// Running compiled expressions: each node is worked out into the value the
// caller hands in, left operand first, so operands are fetched in the order
// the tokens give them and every error comes from the operand that raises it.
#include "engine/engine.h"
#include "engine/expression_operators.h"
#include "engine/macros.h"

namespace wexlar {

using namespace expression;
using Kind = ExpressionNode::Kind;

namespace {

std::span<const CompiledSubscript> subscriptsOf(const CompiledExpression& e, const ExpressionNode& n) {
  // A subscripted node keeps its subscripts as a run in e.subscripts: `left` is where the run
  // starts and `right` how many it holds, so left 3 and right 2 give entries 3 and 4.
  return std::span<const CompiledSubscript>(e.subscripts).subspan(static_cast<size_t>(n.left),
                                                                  static_cast<size_t>(n.right));
}

}  // namespace

int Engine::evaluateBinary(const CompiledExpression& e, const ExpressionNode& n, Variant& out) {
  // Operators up to kEqual compare and give Int32 1 or 0; leafComparison settles operands that lie
  // ready, and only when it returns false does comparisonTruthOf work them out.
  if (n.op <= kEqual) {
    bool truth = false;
    if (!leafComparison(e, n, truth) && comparisonTruthOf(e, n, truth)) return 1;
    out.setInt32(truth ? 1 : 0);
    return 0;
  }
  const ExpressionNode& right = e.node(n.right);
  // The left operand is worked out straight into `out`, and the right one is then applied onto it
  // in place, so no temporary is needed for the left side.
  if (evaluateNode(e, n.left, out)) return 1;
  // A plain variable or a number on the right is read where it lies.
  if (right.kind == Kind::Variable) {
    const Variant* variable = variables.lookup(right.nameId, ScopeMode::Nearest);
    // Reported at the right operand's column, and only after the left operand has already run.
    if (!variable) return reportError(ScriptError::UndeclaredVariable, right.column);
    applyBinaryInline(n.op, out, *variable);
    return 0;
  }
  if (right.kind == Kind::Number) {
    applyBinaryInline(n.op, out, right.value);
    return 0;
  }
  // Any other right operand needs a value of its own, because `out` already holds the left one.
  Variant value;
  if (evaluateNode(e, n.right, value)) return 1;
  applyBinaryInline(n.op, out, value);
  return 0;
}

int Engine::otherTruth(const CompiledExpression& e, int32_t index, bool& truth) {
  Variant value;
  if (evaluateNode(e, index, value)) return 1;
  truth = value.isTrue();
  return 0;
}

int Engine::comparisonTruthOf(const CompiledExpression& e, const ExpressionNode& n, bool& truth) {
  // Not both operands lie ready (see leafComparison): the left one is worked
  // out first, and the right one read or worked out after it (the left one
  // may have changed it).
  Variant leftValue, rightValue;
  if (evaluateNode(e, n.left, leftValue)) return 1;
  // comparedLeaf gives a pointer to a value that lies ready, or nullptr; it is asked only after
  // the left operand has run.
  const Variant* right = comparedLeaf(e, n.right);
  if (!right) {
    if (evaluateNode(e, n.right, rightValue)) return 1;
    right = &rightValue;
  }
  truth = comparisonTruth(n.op, leftValue, *right);
  return 0;
}

int Engine::andOrTruth(const CompiledExpression& e, const ExpressionNode& n, bool& truth) {
  if (truthOf(e, n.left, truth)) return 1;
  // And is settled by a false left operand and Or by a true one: for Or with a true left, truth
  // equals true, so the right operand is skipped.
  if (truth == (n.kind == Kind::Or)) {
    // Decided by the left operand: the right one is not run.
    if (n.has(ExpressionNode::kDecidedFails)) return reportError(ScriptError::ErrorInExpression, n.column);
    return 0;
  }
  return truthOf(e, n.right, truth);
}

int Engine::evaluateOther(const CompiledExpression& e, const ExpressionNode& n, Variant& out) {
  // The rarer nodes, apart so that the common ones run in a small function.
  switch (n.kind) {
    case Kind::Text:
      // With either expansion option on, the literal is expanded at each run; otherwise it is
      // copied unchanged.
      if (options.expandEnvStrings || options.expandVarStrings) {
        expandLiteral(n.value.toText(), out);
        return 0;
      }
      out.copyFrom(n.value);
      return 0;
    case Kind::Element:
      return evaluateElement(e, n, out);
    case Kind::Macro:
      if (n.macro) {
        callMacro(*n.macro, *this, out);
        return 0;
      }
      // A macro with no entry falls back to a variable of the same name before it is reported as
      // unknown.
      if (const Variant* published = variables.lookup(n.nameId, ScopeMode::Nearest)) {
        out.copyFrom(*published);
        return 0;
      }
      return reportError(ScriptError::UnknownMacro, n.column);
    case Kind::Builtin:
      return callCompiledBuiltin(e, n, out);
    case Kind::Negate:
      if (evaluateNode(e, n.left, out)) return 1;
      negate(out);
      return 0;
    case Kind::Not:
      if (evaluateNode(e, n.left, out)) return 1;
      out.logicalNot();
      return 0;
    case Kind::And:
    case Kind::Or: {
      bool truth = false;
      if (andOrTruth(e, n, truth)) return 1;
      out.setInt32(truth ? 1 : 0);
      return 0;
    }
    case Kind::Lendable:
      if (const Variant* variable = variables.lookup(n.nameId, ScopeMode::Nearest)) {
        out.copyFrom(*variable);
        return 0;
      }
      return reportError(ScriptError::UndeclaredVariable, n.column);
    case Kind::RefArgument: {
      // Outside a call, a reference argument is only resolved for its errors, and `out` is left
      // untouched.
      ReferenceArgument ref;
      return resolveReference(e, n, ref);
    }
    case Kind::Fail:
      return evaluateFail(e, n);
    case Kind::Member:
      return evaluateMember(e, n, out);
    default:
      break;
  }
  return reportError(ScriptError::ErrorInExpression, n.column);
}

int Engine::evaluateFail(const CompiledExpression& e, const ExpressionNode& n) {
  // Each operand runs for its effects and errors and its value is discarded; the node returns 1 on
  // every path.
  for (int32_t i = 0; i < n.right; ++i) {
    Variant dropped;
    if (evaluateNode(e, e.arguments[static_cast<size_t>(n.left + i)], dropped)) return 1;
  }
  if (!n.has(ExpressionNode::kReports)) return 1;  // the last operand reported
  if (n.has(ExpressionNode::kWithText)) return reportErrorWithText(n.error, n.value.toText());
  return reportError(n.error, n.column);
}

int Engine::evaluateSubscripts(const CompiledExpression& e, std::span<const CompiledSubscript> list,
                               SubscriptList& out) {
  // Count and overflow are reset, so the caller's list can be reused.
  out.count = 0;
  out.tooMany = false;
  for (const CompiledSubscript& subscript : list) {
    Variant value;
    if (evaluateNode(e, subscript.root, value)) return 1;
    const int32_t s = value.toInt32();
    if (s < 0) return reportError(ScriptError::BadSubscript, subscript.column);
    // Subscripts beyond the most dimensions still run, but only tooMany records them; elementAt
    // then returns nullptr, and that is reported as out of range.
    if (out.count < ArrayValue::kMaxDimensions)
      out.values[static_cast<size_t>(out.count++)] = s;
    else
      out.tooMany = true;
  }
  return 0;
}

int Engine::evaluateElement(const CompiledExpression& e, const ExpressionNode& n, Variant& out) {
  // The variable is looked up before its subscripts run, and the element
  // only after all of them: a subscript may re-dimension the array.
  if (const Variant* element = elementInPlace(e, n)) {
    out.copyFrom(*element);
    return 0;
  }
  Variant* variable = variables.lookup(n.nameId, ScopeMode::Nearest);
  if (!variable) return reportError(ScriptError::UndeclaredVariable, n.column);
  if (!variable->isArray()) {
    // `out` gets the variable's value before the error is reported.
    out.copyFrom(*variable);
    return reportError(ScriptError::SubscriptOnNonArray, n.bracketColumn);
  }
  SubscriptList subscripts;
  if (evaluateSubscripts(e, subscriptsOf(e, n), subscripts)) return 1;
  // A bad subscript flagged at compile time is reported only after all the subscripts have run, so
  // their errors come first.
  if (n.has(ExpressionNode::kSubscriptError)) return reportError(ScriptError::BadSubscript, n.errorColumn);
  const Variant* element = elementAt(*variable, subscripts);
  if (!element) return reportError(ScriptError::SubscriptOutOfRange, n.column);
  out.copyFrom(*element);
  return 0;
}

int Engine::resolveReference(const CompiledExpression& e, const ExpressionNode& n, ReferenceArgument& ref) {
  Variant* target = variables.lookup(n.nameId, ScopeMode::Nearest);
  if (!target) return reportError(ScriptError::UndeclaredVariable, n.column);
  // A constant is never handed to a parameter that could change it.
  if (n.has(ExpressionNode::kMaybeConstant) && variables.isConstant(n.nameId, ScopeMode::Nearest))
    return constantError(n.column);
  // The reference is filled in before its subscripts run, so a failure part-way leaves it partly
  // set.
  ref.variable = target;
  ref.subscripts.count = 0;
  ref.column = n.column;
  ref.element = false;
  // A non-array, or a name without brackets, is referenced as the whole variable.
  if (target->isArray() && n.has(ExpressionNode::kBracket)) {
    if (evaluateSubscripts(e, subscriptsOf(e, n), ref.subscripts)) return 1;
    if (n.has(ExpressionNode::kSubscriptError)) return reportError(ScriptError::BadSubscript, n.errorColumn);
    if (!elementAt(*target, ref.subscripts)) return reportError(ScriptError::SubscriptOutOfRange, n.column);
    ref.element = true;
    if (n.has(ExpressionNode::kElementNextBad))
      return reportError(ScriptError::ExpectedVariableInCall, n.elementNextColumn);
    return 0;
  }
  if (n.has(ExpressionNode::kNextBad)) return reportError(ScriptError::ExpectedVariableInCall, n.nextColumn);
  return 0;
}

Variant* Engine::elementAt(Variant& variable, const SubscriptList& subscripts) {
  ArrayValue* array = variable.asArray();
  if (!array || subscripts.tooMany) return nullptr;
  return array->element(
      std::span<const int32_t>(subscripts.values.data(), static_cast<size_t>(subscripts.count)));
}

const Variant* Engine::elementInPlace(const CompiledExpression& e, const ExpressionNode& n) {
  // Flags other than kBracket alone, such as the error flags, send the node to the general path,
  // which reports their errors.
  if (n.flags != ExpressionNode::kBracket) return nullptr;
  Variant* variable = variables.lookup(n.nameId, ScopeMode::Nearest);
  ArrayValue* array = variable ? variable->asArray() : nullptr;
  // More subscripts than the most dimensions, or a missing or non-array variable, also leave the
  // node to the general path.
  if (!array || n.right > ArrayValue::kMaxDimensions) return nullptr;
  std::array<int32_t, ArrayValue::kMaxDimensions> values;
  const auto count = static_cast<size_t>(n.right);
  for (size_t i = 0; i < count; ++i) {
    const int32_t root = e.subscripts[static_cast<size_t>(n.left) + i].root;
    // nodeValue gives a subscript's value only when reading it runs no code; any other subscript
    // sends the node to the general path.
    const Variant* value = nodeValue(e.node(root));
    if (!value) return nullptr;
    const int32_t s = value->toInt32();
    // A negative subscript is left to the general path, which reports BadSubscript at that
    // subscript's column.
    if (s < 0) return nullptr;
    values[i] = s;
  }
  // When the element is out of range this returns nullptr, and evaluateElement works the node out
  // again the general way and reports SubscriptOutOfRange; for example, a[2] on an array of two
  // elements.
  return array->element(std::span<const int32_t>(values.data(), count));
}

}  // namespace wexlar

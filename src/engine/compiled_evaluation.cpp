// Running a compiled expression: each node is worked out into the value the
// caller hands in, left operand first, so operands are fetched in the order
// the tokens give them and every error comes from the operand that raises it.
#include "engine/engine.h"
#include "engine/expression_operators.h"

namespace wexlar {

using namespace expression;
using Kind = ExpressionNode::Kind;

int Engine::evaluateBinary(const CompiledExpression& e, const ExpressionNode& n, const TokenView& t,
                           Variant& out) {
  if (evaluateNode(e, n.left, t, out)) return 1;
  // A plain variable or a number on the right is read where it lies.
  const ExpressionNode& right = e.nodes[static_cast<size_t>(n.right)];
  if (right.kind == Kind::Variable) {
    const Variant* variable = variables.lookup(right.nameId, ScopeMode::Nearest);
    if (!variable) return reportError(ScriptError::UndeclaredVariable, right.column);
    applyBinaryInline(n.op, out, *variable);
    return 0;
  }
  if (right.kind == Kind::Number) {
    applyBinaryInline(n.op, out, right.value);
    return 0;
  }
  Variant value;
  if (evaluateNode(e, n.right, t, value)) return 1;
  applyBinaryInline(n.op, out, value);
  return 0;
}

int Engine::evaluateOther(const CompiledExpression& e, const ExpressionNode& n, const TokenView& t,
                          Variant& out) {
  // The rarer nodes, apart so that the common ones run in a small function.
  switch (n.kind) {
    case Kind::Text:
      if (options.expandEnvStrings || options.expandVarStrings) {
        int pos = n.pos;
        return fetchOperand(t, pos, out);
      }
      out.copyFrom(n.value);
      return 0;
    case Kind::Element:
      return evaluateElement(e, n, t, out);
    case Kind::Operand: {
      int pos = n.pos;
      return fetchOperand(t, pos, out);
    }
    case Kind::Builtin:
      return callCompiledBuiltin(e, n, t, out);
    case Kind::Negate:
      if (evaluateNode(e, n.left, t, out)) return 1;
      negate(out);
      return 0;
    case Kind::Not:
      if (evaluateNode(e, n.left, t, out)) return 1;
      out.logicalNot();
      return 0;
    case Kind::And:
    case Kind::Or: {
      if (evaluateNode(e, n.left, t, out)) return 1;
      const bool isOr = n.kind == Kind::Or;
      if (out.isTrue() == isOr) {
        // Decided by the left operand: the right one is not run.
        out.setInt32(isOr ? 1 : 0);
        return 0;
      }
      Variant value;
      if (evaluateNode(e, n.right, t, value)) return 1;
      applyBinary(isOr ? kOr : kAnd, out, value);
      return 0;
    }
    default:
      break;
  }
  return reportError(ScriptError::ErrorInExpression, n.column);
}

int Engine::evaluateElement(const CompiledExpression& e, const ExpressionNode& n, const TokenView& t,
                            Variant& out) {
  // The variable is looked up before its subscripts run, and the element
  // only after all of them: a subscript may re-dimension the array.
  Variant* variable = variables.lookup(n.nameId, ScopeMode::Nearest);
  if (!variable) return reportError(ScriptError::UndeclaredVariable, n.column);
  if (!variable->isArray()) {
    out.copyFrom(*variable);
    return reportError(ScriptError::SubscriptOnNonArray, n.bracketColumn);
  }
  std::array<int32_t, ArrayValue::kMaxDimensions> values;
  const auto count = static_cast<size_t>(n.right);
  for (size_t i = 0; i < count; ++i) {
    const CompiledSubscript& subscript = e.subscripts[static_cast<size_t>(n.left) + i];
    Variant value;
    if (evaluateNode(e, subscript.root, t, value)) return 1;
    const int32_t s = value.toInt32();
    if (s < 0) return reportError(ScriptError::BadSubscript, subscript.column);
    values[i] = s;
  }
  ArrayValue* array = variable->asArray();
  const Variant* element = array ? array->element(std::span<const int32_t>(values.data(), count)) : nullptr;
  if (!element) return reportError(ScriptError::SubscriptOutOfRange, n.column);
  out.copyFrom(*element);
  return 0;
}

int Engine::callCompiledBuiltin(const CompiledExpression& e, const ExpressionNode& n, const TokenView& t,
                                Variant& out) {
  const ArgumentListHold hold(*this);
  VariantList& args = hold.list;
  for (int32_t i = 0; i < n.right; ++i) {
    Variant value;
    if (evaluateNode(e, e.arguments[static_cast<size_t>(n.left + i)], t, value)) return 1;
    args.append(std::move(value));
  }
  const int status = invokeHandler(*n.builtin, args, out);
  args.clear();
  return status;
}

int Engine::callCompiledUser(const CompiledExpression& e, const ExpressionNode& n, const TokenView& t,
                             Variant& out) {
  const UserFunction& function = userFunctions.at(n.nameId);
  // Arguments run in the caller's scope: a single one into a value here,
  // more onto the shared argument stack.
  if (n.right == 1) {
    Variant value;
    if (evaluateNode(e, e.arguments[static_cast<size_t>(n.left)], t, value)) return 1;
    variables.pushScope();
    variables.bindLocal(function.params[0].nameId, std::move(value));
  } else {
    const size_t base = argumentStack_.size();
    for (int32_t i = 0; i < n.right; ++i) {
      Variant value;
      if (evaluateNode(e, e.arguments[static_cast<size_t>(n.left + i)], t, value)) {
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
  return runCalledBody(function, out);
}

const CompiledExpression* Engine::compiledAt(const TokenView& t, int pos) {
  if (pos >= t.end || static_cast<size_t>(pos) >= t.list.size()) return nullptr;
  const Token& first = t.list.at(pos);
  if (!first.compileTried) {
    first.compileTried = true;
    std::optional<CompiledExpression> compiled;
    if (compiling_) compiled = compileExpression(t, pos, userFunctions);
    if (compiled) first.compiled = &compiledExpressions_.emplace_back(std::move(*compiled));
  }
  const CompiledExpression* e = first.compiled;
  return e && e->viewEnd == t.end ? e : nullptr;
}

int Engine::evaluateCompiled(const TokenView& t, int& pos, Variant& out, bool& done) {
  const CompiledExpression* e = compiledAt(t, pos);
  done = e != nullptr;
  if (!e) return 0;
  if (evaluateNode(*e, e->root, t, out)) return 1;
  pos = e->endPos;
  return 0;
}

}  // namespace wexlar

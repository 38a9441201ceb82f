// Variables in statements: the assignment statement in every shape, and the
// declarations Dim/Local/Global/ReDim.
#include <array>

#include "core/array_ops.h"
#include "engine/engine.h"
#include "engine/expression_operators.h"

namespace wexlar {

namespace {

constexpr int kMaxSubscripts = ArrayValue::kMaxDimensions;

}  // namespace

int Engine::assignment(const CompiledLine& line) {
  Variant* variable = variables.lookup(line.nameId, ScopeMode::Nearest);
  if (!variable) {
    if (options.mustDeclareVars) return reportError(ScriptError::UndeclaredVariable, line.column);
    if (line.bracket) return reportError(ScriptError::ArrayNotDimensioned, line.column);
    // The variable exists before the right-hand side runs.
    variable = variables.declare(line.nameId, Variant(std::string_view()), ScopeMode::Nearest);
  }
  if (line.guardConstant && variables.isConstant(line.nameId, ScopeMode::Nearest)) return constantError(line.column);

  // A subscript list makes this an element's assignment when the variable
  // holds an array; otherwise the `[` stands where `=` must.
  SubscriptList subscripts;
  const bool element = variable->isArray() && line.bracket;
  if (element) {
    if (evaluateSubscripts(line.code, line.subscripts, subscripts))
      return 1;
    if (line.unclosedColumn >= 0) return reportError(ScriptError::BadSubscript, line.unclosedColumn);
    if (!elementAt(*variable, subscripts)) return reportError(ScriptError::SubscriptOutOfRange, line.column);
    if (!line.equalsOk) return reportError(ScriptError::ExpectedEquals, line.equalsColumn);
  } else if (line.bracket) {
    return reportError(ScriptError::ExpectedEquals, line.bracketColumn);
  } else if (!line.equalsOk) {
    return reportError(ScriptError::ExpectedEquals, line.equalsColumn);
  }

  // `+=` and its kin read the element before the right-hand side runs, as
  // `$a[i] = $a[i] + value` would, with the subscripts run once.
  Variant current;
  if (line.compound) current.copyFrom(element ? *elementAt(*variable, subscripts) : *variable);
  Variant value;
  if (evaluateNode(line.code, line.value, value)) return 1;
  if (reportStatic(line.error)) return 1;
  if (line.compound) {
    expression::applyBinary(line.compoundOp, current, value);
    value = std::move(current);
  }

  // The right-hand side may have re-dimensioned or replaced the array, so the
  // element is located again; a variable's own Variant never moves.
  Variant* target = variable;
  if (element) {
    target = elementAt(*variable, subscripts);
    if (!target) return reportError(ScriptError::SubscriptOutOfRange, line.column);
  }
  *target = std::move(value);
  return 0;
}

// `$t = $t & a & b ...` where every appended operand is a literal or another
// plain variable: nothing on the right can fail or change `$t`, so the text is
// appended to the variable's own buffer instead of being copied whole (which
// would make building a long text quadratic). False when an operand is
// missing or is `$t` itself; the caller then evaluates the line normally.
bool Engine::appendInPlace(const CompiledLine& line, Variant* target) {
  if (options.expandEnvStrings || options.expandVarStrings) return false;
  const CompiledExpression& e = line.code;
  std::array<const Variant*, 16> sources{};
  size_t count = 0;
  // The operands are kept last first.
  for (auto at = line.appended.rbegin(); at != line.appended.rend(); ++at) {
    const ExpressionNode& operand = e.node(*at);
    const Variant* source = &operand.value;
    if (operand.kind == ExpressionNode::Kind::Variable) {
      source = variables.lookup(operand.nameId, ScopeMode::Nearest);
      if (!source || source == target) return false;
    }
    sources[count++] = source;
  }
  for (size_t i = 0; i < count; ++i) target->concat(*sources[i]);
  return true;
}

int Engine::declare(const CompiledLine& line) {
  const auto mode = static_cast<ScopeMode>(line.declareMode);
  for (const CompiledLine::DeclareItem& item : line.items) {
    using ItemKind = CompiledLine::DeclareItem::Kind;
    if (item.kind == ItemKind::Fail) return reportStatic(item.error);
    // A constant is never declared again (nor re-dimensioned).
    if (line.constant || maybeConstant(item.nameId)) {
      const bool constant = line.redim ? variables.isConstant(item.nameId, mode)
                                       : variables.declaresConstant(item.nameId, mode);
      if (constant) return constantError(item.column);
    }
    Variant* variable = variables.lookup(item.nameId, mode);
    if (!variable) {
      if (line.redim) return reportError(ScriptError::UndeclaredVariable, item.column);
      variable = variables.declare(item.nameId, Variant(std::string_view()), mode);
    }
    if (line.redim && !variable->isArray()) return reportError(ScriptError::ReDimWithoutArray, item.column);

    if (item.kind == ItemKind::Sized) {
      variable->makeArray();
      std::array<int32_t, kMaxSubscripts> sizes{};
      int count = 0;
      int lastColumn = item.column;
      if (item.sizeFromValues) {
        if (item.valueCount == 0) return reportError(ScriptError::BadSubscript, item.column);
        sizes[static_cast<size_t>(count++)] = item.valueCount;
      }
      for (const CompiledLine::DeclareItem::Size& size : item.sizes) {
        lastColumn = size.column;
        Variant value;
        if (evaluateNode(line.code, size.root, value)) return 1;
        const int32_t n = value.toInt32();
        if (n <= 0 || !size.closed) return reportError(ScriptError::BadSubscript, size.column);
        if (size.tooMany) return reportError(ScriptError::TooManySubscripts, size.column);
        sizes[static_cast<size_t>(count++)] = n;
      }
      // A size expression may have replaced the variable's value meanwhile.
      ArrayValue& array = variable->makeArray();
      ArrayValue saved;
      if (line.redim) saved = std::move(array);
      if (!array.allocate(std::span<const int32_t>(sizes.data(), static_cast<size_t>(count))))
        return reportError(ScriptError::ArrayTooLarge, lastColumn);
      if (line.redim) copyCommon(array, std::move(saved));
      if (initialValues(line, item, *variable)) return 1;
    } else if (item.kind == ItemKind::Valued) {
      Variant value;
      if (evaluateNode(line.code, item.value, value)) return 1;
      *variable = std::move(value);
    }
    if (line.constant) variables.markConstant(item.nameId, mode);
    if (reportStatic(item.error)) return 1;
  }
  return 0;
}

int Engine::initialValues(const CompiledLine& line, const CompiledLine::DeclareItem& item, Variant& variable) {
  const ArrayValue* array = variable.asArray();
  for (const CompiledLine::DeclareItem::Initial& value : item.initial) {
    for (size_t d = 0; d < value.at.size(); ++d)
      if (!array || value.at[d] >= array->dimensionSize(static_cast<int>(d)))
        return reportError(ScriptError::TooManyInitialValues, item.column);
  }
  for (const CompiledLine::DeclareItem::Initial& value : item.initial) {
    Variant worked;
    if (evaluateNode(line.code, value.root, worked)) return 1;
    // A value may have re-dimensioned the array: the element is found anew.
    ArrayValue* now = variable.asArray();
    Variant* element = now ? now->element(value.at) : nullptr;
    if (!element) return reportError(ScriptError::SubscriptOutOfRange, item.column);
    *element = std::move(worked);
  }
  return 0;
}

}  // namespace wexlar

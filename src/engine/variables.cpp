// Variables in statements: the assignment statement in every shape, and the
// declarations Dim/Local/Global/ReDim.
#include <array>

#include "core/array_ops.h"
#include "engine/engine.h"

namespace wexlar {

namespace {

constexpr int kMaxSubscripts = ArrayValue::kMaxDimensions;

}  // namespace

int Engine::reportStatic(const StaticError& error) {
  if (!error.set) return 0;
  return reportError(error.error, error.column);
}

int Engine::assignment(const CompiledLine& line) {
  Variant* variable = variables.lookup(line.nameId, ScopeMode::Nearest);
  if (!variable) {
    if (options.mustDeclareVars) return reportError(ScriptError::UndeclaredVariable, line.column);
    if (line.bracket) return reportError(ScriptError::ArrayNotDimensioned, line.column);
    // The variable exists before the right-hand side runs.
    variable = variables.declare(line.nameId, Variant(std::string_view()), ScopeMode::Nearest);
  }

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

  Variant value;
  if (evaluateNode(line.code, line.value, value)) return 1;
  if (reportStatic(line.error)) return 1;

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
      int lastColumn = 0;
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
    } else if (item.kind == ItemKind::Valued) {
      Variant value;
      if (evaluateNode(line.code, item.value, value)) return 1;
      *variable = std::move(value);
    }
    if (reportStatic(item.error)) return 1;
  }
  return 0;
}

}  // namespace wexlar

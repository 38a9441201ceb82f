// Running the common compiled lines: assignments, If and While. Each does
// what its statement does, in the same order, with shortcuts for operands
// that can be read where they lie.
#include <array>

#include "engine/engine.h"
#include "engine/expression_operators.h"
#include "engine/line_dispatch.h"

namespace wexlar {

namespace {

using Kind = CompiledLine::Kind;
using NodeKind = ExpressionNode::Kind;
using namespace expression;

}  // namespace

[[gnu::always_inline]] inline int Engine::conditionTruth(const CompiledLine& line, bool& truth) {
  const CompiledExpression& e = line.code;
  if (line.compareLeft >= 0) {
    // Both operands read where they lie; a missing variable is left to the
    // general way below, which reports it.
    const Variant* right = comparedValue(e.node(line.compareRight));
    const Variant* left = right ? comparedValue(e.node(line.compareLeft)) : nullptr;
    if (left) {
      truth = comparisonTruth(line.compareOp, *left, *right);
      return 0;
    }
  }
  return truthOf(e, line.value, truth);
}

int Engine::assignLine(const CompiledLine& line) {
  Variant* variable = variables.lookup(line.nameId, ScopeMode::Nearest);
  if (!variable) {
    // `+=` and its kin need the variable's value.
    if (options.mustDeclareVars || line.compound) return reportError(ScriptError::UndeclaredVariable, line.column);
    // The variable exists before the right-hand side runs.
    variable = variables.declare(line.nameId, Variant(std::string_view()), ScopeMode::Nearest);
  }
  if (line.guardConstant && variables.isConstant(line.nameId, ScopeMode::Nearest)) return constantError(line.column);
  if (!line.appended.empty() && appendInPlace(line, variable)) return 0;
  if (line.updateInPlace) {
    const CompiledExpression& e = line.code;
    const ExpressionNode& root = e.node(line.value);
    if (const Variant* right = leafValue(e, root.right)) {
      applyBinary(root.op, *variable, *right);
      return 0;
    }
  }
  Variant value;
  if (evaluateNode(line.code, line.value, value)) return 1;
  *variable = std::move(value);
  return 0;
}

// A block If or a While: the condition decides where the run goes on, and
// a block entered gets its frame.
int Engine::blockCondition(const CompiledLine& line, int& next) {
  bool truth = false;
  if (conditionTruth(line, truth)) return 1;
  if (line.kind == Kind::BlockIf) {
    BlockFrame& frame = blocks_.emplace_back();
    frame.kind = BlockKind::If;
    frame.startLine = currentLine_;
    frame.endLine = line.endLine;
    next = truth ? line.trueLine : line.falseLine;
  } else if (truth) {
    BlockFrame& frame = blocks_.emplace_back();
    frame.kind = BlockKind::While;
    frame.startLine = currentLine_;
    frame.endLine = line.endLine;
  } else {
    next = line.falseLine;
  }
  return 0;
}

int Engine::lineIf(const CompiledLine& line, int& next) {
  bool truth = false;
  if (conditionTruth(line, truth)) return 1;
  return truth ? executeLine(*line.then, next) : 0;
}

// `$name[..]... = expression`: the variable is found, its subscripts run and
// are checked, then the value; the element is located again afterwards, as
// the value may have re-dimensioned or replaced the array.
int Engine::assignElement(const CompiledLine& line) {
  const CompiledExpression& e = line.code;
  Variant* variable = variables.lookup(line.nameId, ScopeMode::Nearest);
  if (!variable) {
    if (options.mustDeclareVars) return reportError(ScriptError::UndeclaredVariable, line.column);
    return reportError(ScriptError::ArrayNotDimensioned, line.column);
  }
  if (!variable->isArray()) return reportError(ScriptError::ExpectedEquals, line.bracketColumn);
  if (line.guardConstant && variables.isConstant(line.nameId, ScopeMode::Nearest)) return constantError(line.column);
  SubscriptList subscripts;
  for (const CompiledSubscript& subscript : line.subscripts) {
    const Variant* leaf = nodeValue(e.node(subscript.root));
    Variant value;
    if (!leaf) {
      if (evaluateNode(e, subscript.root, value)) return 1;
      leaf = &value;
    }
    const int32_t s = leaf->toInt32();
    if (s < 0) return reportError(ScriptError::BadSubscript, subscript.column);
    subscripts.values[static_cast<size_t>(subscripts.count++)] = s;
  }
  if (!elementAt(*variable, subscripts)) return reportError(ScriptError::SubscriptOutOfRange, line.column);
  Variant value;
  if (evaluateNode(e, line.value, value)) return 1;
  Variant* target = elementAt(*variable, subscripts);
  if (!target) return reportError(ScriptError::SubscriptOutOfRange, line.column);
  *target = std::move(value);
  return 0;
}

}  // namespace wexlar

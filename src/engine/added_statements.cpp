// Running the statements the language gained: a Switch's Case values
// (the Switch itself runs as a Select does), ContinueCase (in Switch and
// Select alike) and For...In.
#include "engine/engine.h"
#include "engine/expression_operators.h"

namespace wexlar {

using namespace expression;

int Engine::caseMatches(const CompiledExpression& e, const CompiledLine::Branch& branch, const Variant& subject,
                        bool& matched) {
  // Values are worked out in order until one takes the subject: compared as
  // `=` compares, a range `low To high` inclusive.
  matched = false;
  for (const CompiledLine::Branch::Value& value : branch.values) {
    Variant low;
    if (evaluateNode(e, value.low, low)) return 1;
    if (value.high < 0) {
      matched = comparisonTruth(kEqual, subject, low);
    } else {
      Variant high;
      if (evaluateNode(e, value.high, high)) return 1;
      matched = comparisonTruth(kGreaterEqual, subject, low) && comparisonTruth(kLessEqual, subject, high);
    }
    if (matched) return 0;
  }
  return 0;
}

int Engine::continueCase(int& next) {
  // The innermost Select or Switch of this body; loops opened inside its
  // case end here.
  size_t top = blocks_.size();
  while (top > blockFloor_ && blocks_[top - 1].kind != BlockKind::Select) --top;
  if (top == blockFloor_) return reportError(ScriptError::ContinueCaseOutsideCase, -1);
  const BlockFrame& frame = blocks_[top - 1];
  const CompiledLine* opening = compiledLine(frame.startLine);
  int target = frame.endLine;  // after the last Case: on to the block's end
  if (opening) {
    for (const CompiledLine::Branch& branch : opening->branches) {
      if (branch.line > currentLine_) {
        target = branch.line + 1;  // the next Case's body, its values not tested
        break;
      }
    }
  }
  while (blocks_.size() > top) blocks_.pop_back();
  next = target;
  return 0;
}

int Engine::forInStatement(const CompiledLine& line, int& next) {
  Variant* variable = variables.lookup(line.nameId, ScopeMode::Nearest);
  if (!variable) {
    if (options.mustDeclareVars) return reportError(ScriptError::UndeclaredVariable, line.column);
    variable = variables.declare(line.nameId, Variant(std::string_view()), ScopeMode::Nearest);
  }
  if (line.guardConstant && variables.isConstant(line.nameId, ScopeMode::Nearest)) return constantError(line.column);
  if (reportStatic(line.error)) return 1;
  // A plain variable is walked where it lies (found again at each step, so
  // the loop sees what its body does to it); any other array is kept by the
  // loop.
  const ExpressionNode& source = line.code.node(line.value);
  const bool byName = source.kind == ExpressionNode::Kind::Variable;
  Variant owned;
  const Variant* walked = byName ? variables.lookup(source.nameId, ScopeMode::Nearest) : nullptr;
  if (!byName || !walked) {
    if (evaluateNode(line.code, line.value, owned)) return 1;
    walked = &owned;
  }
  if (ObjectValue* object = walked->asObject()) return forInObject(line, *object, *variable, next);
  const ArrayValue* array = walked->asArray();
  if (!array || array->dimensionCount() != 1) return reportError(ScriptError::ForInWithoutArray, line.bracketColumn);
  if (array->elementCount() == 0) {
    next = line.endLine + 1;
    return 0;
  }
  variable->copyFrom(array->at(0));
  BlockFrame& frame = pushForInFrame(line);
  if (byName && walked != &owned)
    frame.iteratedId = source.nameId;
  else
    frame.endValue = std::move(owned);
  return 0;
}

BlockFrame& Engine::pushForInFrame(const CompiledLine& line) {
  BlockFrame& frame = blocks_.emplace_back();
  frame.kind = BlockKind::For;
  frame.nameId = line.nameId;
  frame.startLine = currentLine_;
  frame.endLine = line.endLine;
  frame.index = 0;
  return frame;
}

int Engine::stepForIn(BlockFrame& frame, Variant& variable, int& next) {
  if (frame.iteratedId < 0 && frame.endValue.isObject()) return stepEnumerator(frame, variable, next);
  const Variant* walked =
      frame.iteratedId >= 0 ? variables.lookup(frame.iteratedId, ScopeMode::Nearest) : &frame.endValue;
  const ArrayValue* array = walked ? walked->asArray() : nullptr;
  const auto index = static_cast<size_t>(++frame.index);
  if (!array || array->dimensionCount() != 1 || index >= array->elementCount()) {
    blocks_.pop_back();  // the loop ends
    return 0;
  }
  variable.copyFrom(array->at(index));
  next = frame.startLine + 1;
  return 0;
}

}  // namespace wexlar

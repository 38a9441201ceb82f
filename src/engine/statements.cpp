// The compiled lines other than the common ones (see line_dispatch.h):
// control flow, call statements, and lines the grammar found a fault in.
#include <climits>

#include "engine/engine.h"

namespace wexlar {

namespace {

bool isLoop(BlockKind kind) {
  return kind == BlockKind::While || kind == BlockKind::Do || kind == BlockKind::For;
}

// The For entry test: with a step >= 0 the variable must not exceed the
// bound, with a negative step it must not fall below it.
bool forEntryTest(const Variant& variable, const Variant& endValue, const Variant& step) {
  const Variant zero;
  if (step.greaterOrEqual(zero)) return variable.lessOrEqual(endValue);
  return variable.greaterOrEqual(endValue);
}

// Steps the For variable and tells whether the loop runs again. A counter,
// bound and step that are all Int32 (the common loop) are worked out here,
// as long as the sum stays an Int32; anything else goes the general way.
bool nextStep(Variant& variable, const Variant& endValue, const Variant& step) {
  if (variable.isInt32() && step.isInt32() && endValue.isInt32()) {
    const int64_t sum = int64_t{variable.int32Value()} + step.int32Value();
    if (sum >= INT32_MIN && sum <= INT32_MAX) {
      variable.setInt32(static_cast<int32_t>(sum));
      return step.int32Value() >= 0 ? sum <= endValue.int32Value() : sum >= endValue.int32Value();
    }
  }
  variable.add(step);
  return forEntryTest(variable, endValue, step);
}

}  // namespace

int Engine::executeStatement(const CompiledLine& line, int& next) {
  switch (line.kind) {
    case CompiledLine::Kind::Fail:
      return reportStatic(line.error);
    case CompiledLine::Kind::Evaluate: {
      Variant discarded;
      if (evaluateNode(line.code, line.value, discarded)) return 1;
      return reportStatic(line.error);
    }
    case CompiledLine::Kind::Assignment:
      return assignment(line);
    case CompiledLine::Kind::If:
      return ifStatement(line, next);
    case CompiledLine::Kind::Do: {
      BlockFrame& frame = blocks_.emplace_back();
      frame.kind = BlockKind::Do;
      frame.startLine = currentLine_;
      frame.endLine = line.endLine;
      return 0;
    }
    case CompiledLine::Kind::Until: {
      bool truth = false;
      if (truthOf(line.code, line.value, truth)) return 1;
      if (truth) {
        if (inBlock()) blocks_.pop_back();
      } else if (inBlock()) {
        next = blocks_.back().startLine + 1;
      }
      return 0;
    }
    case CompiledLine::Kind::For:
      return forStatement(line, next);
    case CompiledLine::Kind::LoopControl:
      return loopControl(line, next);
    case CompiledLine::Kind::Select:
    case CompiledLine::Kind::Switch:
      return selectStatement(line, next);
    case CompiledLine::Kind::Declare:
      return declare(line);
    case CompiledLine::Kind::ContinueCase:
      return continueCase(next);
    case CompiledLine::Kind::ForIn:
      return forInStatement(line, next);
    case CompiledLine::Kind::AssignMember:
      return assignMember(line);
    case CompiledLine::Kind::Jump:
      next = line.endLine;
      return 0;
    case CompiledLine::Kind::Exit: {
      // The code is worked out before the script stops, so that a function
      // called in it still runs.
      int32_t code = app.exitCode;
      if (line.value >= 0) {
        Variant value;
        if (evaluateNode(line.code, line.value, value)) return 1;
        code = value.toInt32();
      }
      app.exitMethod = 1;
      state_ = kStateStopping;
      if (reportStatic(line.error)) return 1;
      app.exitCode = code;
      return 0;
    }
    default:
      return 0;  // the common kinds run in executeLine
  }
}

int Engine::ifStatement(const CompiledLine& line, int& next) {
  bool truth = false;
  if (truthOf(line.code, line.value, truth)) return 1;
  if (!line.thenOk) return reportStatic(line.error);

  const int ifLine = currentLine_;
  int target = truth ? ifLine + 1 : 0;
  bool taken = truth;
  int endLine = 0;
  for (const CompiledLine::Branch& branch : line.branches) {
    currentLine_ = branch.line;  // errors name the branch line
    switch (branch.kind) {
      case CompiledLine::Branch::Kind::Fail:
        return reportStatic(branch.error);
      case CompiledLine::Branch::Kind::Else:
        if (!taken) {
          target = branch.line + 1;
          taken = true;
        }
        break;
      case CompiledLine::Branch::Kind::ElseIf:
        if (!taken) {
          bool branchTruth = false;
          if (truthOf(line.code, branch.condition, branchTruth)) return 1;
          if (reportStatic(branch.error)) return 1;
          if (branchTruth) {
            taken = true;
            target = branch.line + 1;
          }
        }
        break;
      default:  // EndIf
        endLine = branch.line;
        if (!taken) target = branch.line;
        break;
    }
  }
  currentLine_ = ifLine;
  BlockFrame& frame = blocks_.emplace_back();
  frame.kind = BlockKind::If;
  frame.startLine = ifLine;
  frame.endLine = endLine;
  next = target;
  return 0;
}

int Engine::forStatement(const CompiledLine& line, int& next) {
  Variant* variable = variables.lookup(line.nameId, ScopeMode::Nearest);
  if (!variable) {
    if (options.mustDeclareVars) return reportError(ScriptError::UndeclaredVariable, line.column);
    variable = variables.declare(line.nameId, Variant(int32_t{0}), ScopeMode::Nearest);
  }
  if (line.guardConstant && variables.isConstant(line.nameId, ScopeMode::Nearest)) return constantError(line.column);
  if (line.errorStage == 1) return reportStatic(line.error);
  Variant start;
  if (evaluateNode(line.code, line.value, start)) return 1;
  *variable = std::move(start);
  if (line.errorStage == 2) return reportStatic(line.error);
  Variant endValue;
  if (evaluateNode(line.code, line.bound, endValue)) return 1;
  Variant step(int32_t{1});
  if (line.step >= 0 && evaluateNode(line.code, line.step, step)) return 1;
  if (line.errorStage == 3) return reportStatic(line.error);

  if (forEntryTest(*variable, endValue, step)) {
    BlockFrame& frame = blocks_.emplace_back();
    frame.kind = BlockKind::For;
    frame.nameId = line.nameId;
    frame.startLine = currentLine_;
    frame.endLine = line.endLine;
    frame.endValue = std::move(endValue);
    frame.step = std::move(step);
  } else {
    next = line.endLine + 1;
  }
  return 0;
}

int Engine::stepFor(int& next) {
  if (!inBlock()) return 0;
  BlockFrame& frame = blocks_.back();
  Variant* variable = variables.lookup(frame.nameId, ScopeMode::Nearest);
  if (!variable) return reportError(ScriptError::UndeclaredVariable, -1);
  if (frame.index >= 0) return stepForIn(frame, *variable, next);
  if (nextStep(*variable, frame.endValue, frame.step)) {
    next = frame.startLine + 1;  // the frame stays for the next pass
  } else {
    blocks_.pop_back();
  }
  return 0;
}

int Engine::loopControl(const CompiledLine& line, int& next) {
  int32_t level = 1;
  if (line.value >= 0) {
    Variant value;
    if (evaluateNode(line.code, line.value, value)) return 1;
    level = value.toInt32();
  }
  if (level <= 0) return 0;
  int32_t count = 0;
  for (;;) {
    if (!inBlock()) return reportError(ScriptError::LoopControlOutsideLoop, -1);
    const BlockFrame& top = blocks_.back();
    if (isLoop(top.kind)) {
      ++count;
      if (line.exitLoop) {
        next = top.endLine + 1;
      } else {
        next = top.endLine;
        if (count == level) return 0;
      }
    }
    blocks_.pop_back();
    if (line.exitLoop && count == level) return 0;
  }
}

// Select and Switch: the first Case that holds (a Select's condition, or a
// Switch's value taking the subject worked out once) or Case Else is entered;
// the block's frame makes the next Case line go on to its end.
int Engine::selectStatement(const CompiledLine& line, int& next) {
  const bool isSwitch = line.kind == CompiledLine::Kind::Switch;
  Variant subject;
  if (isSwitch && evaluateNode(line.code, line.value, subject)) return 1;
  const int selectLine = currentLine_;
  bool matched = false;
  int target = 0;
  for (const CompiledLine::Branch& branch : line.branches) {
    currentLine_ = branch.line;  // errors name the Case line
    bool truth = true;
    if (branch.kind == CompiledLine::Branch::Kind::Case) {
      const int failed = isSwitch ? caseMatches(line.code, branch, subject, truth)
                                  : truthOf(line.code, branch.condition, truth);
      if (failed) return 1;
    }
    if (reportStatic(branch.error)) return 1;
    if (truth) {
      matched = true;
      target = branch.line + 1;
      break;
    }
  }
  currentLine_ = selectLine;
  if (line.selectFails)
    return reportError(isSwitch ? ScriptError::SwitchWithoutCase : ScriptError::SelectWithoutCase, -1);
  BlockFrame& frame = blocks_.emplace_back();
  frame.kind = BlockKind::Select;
  frame.startLine = selectLine;
  frame.endLine = line.endLine;
  next = matched ? target : line.endLine;
  return 0;
}

}  // namespace wexlar

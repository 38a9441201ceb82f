#pragma once
// The run loop's dispatch of a compiled line, inlined into the loop: the
// lines that only jump, and a Return, then cost no call of their own.
#include "engine/engine.h"

namespace wexlar {

[[gnu::always_inline]] inline int Engine::returnWith(const CompiledExpression& e, int32_t root) {
  Variant value;
  if (evaluateNode(e, root, value)) return 1;
  *returnSlot_ = std::move(value);
  returnFlag_ = true;
  return 0;
}

[[gnu::always_inline]] inline int Engine::executeLine(const CompiledLine& line, int& next) {
  switch (line.kind) {
    case CompiledLine::Kind::Empty:
      return 0;
    case CompiledLine::Kind::Assign:
      return assignLine(line);
    case CompiledLine::Kind::AssignElement:
      return assignElement(line);
    case CompiledLine::Kind::BlockIf:
    case CompiledLine::Kind::While:
      return blockCondition(line, next);
    case CompiledLine::Kind::LineIf:
      return lineIf(line, next);
    case CompiledLine::Kind::Wend:
      if (inBlock()) {
        next = blocks_.back().startLine;
        blocks_.pop_back();
      }
      return 0;
    case CompiledLine::Kind::Next:
      return stepFor(next);
    case CompiledLine::Kind::BranchEnd:
      if (inBlock()) next = blocks_.back().endLine;
      return 0;
    case CompiledLine::Kind::BlockEnd:
      if (inBlock()) blocks_.pop_back();
      return 0;
    case CompiledLine::Kind::Return:
      return returnWith(line.code, line.value);
    case CompiledLine::Kind::ReturnNothing:
      returnFlag_ = true;
      return 0;
    default:
      return executeStatement(line, next);
  }
}

}  // namespace wexlar

// The statement dispatcher and every control-flow statement.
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

int Engine::requireEnd(const TokenView& t, int pos) {
  if (!t[pos].is(TokenKind::EndOfLine)) return reportError(ScriptError::TextAfterStatement, t[pos].column);
  return 0;
}

int Engine::executeStatement(const TokenView& t, int pos, int& next) {
  const Token& first = t[pos];
  switch (first.kind) {
    case TokenKind::Keyword:
      return keywordStatement(t, pos, next);
    case TokenKind::Variable:
      return assignStatement(t, pos);
    case TokenKind::Builtin: {
      Variant discarded;
      if (callBuiltin(t, pos, discarded)) return 1;
      return requireEnd(t, pos);
    }
    case TokenKind::FunctionName: {
      Variant discarded;
      if (callUserFunction(t, pos, discarded)) return 1;
      return requireEnd(t, pos);
    }
    case TokenKind::EndOfLine:
      return 0;
    default:
      return reportError(ScriptError::UnableToParseLine, first.column);
  }
}

int Engine::keywordStatement(const TokenView& t, int pos, int& next) {
  switch (t[pos].keyword()) {
    case Keyword::If:
      return ifStatement(t, pos, next);
    case Keyword::Else:
    case Keyword::ElseIf:
    case Keyword::Case:
      // The end of the branch that ran: on to the closing line.
      if (inBlock()) next = blocks.back().endLine;
      return 0;
    case Keyword::EndIf:
    case Keyword::EndSelect:
      if (requireEnd(t, pos + 1)) return 1;
      if (inBlock()) blocks.pop_back();
      return 0;
    case Keyword::While:
      return whileStatement(t, pos, next);
    case Keyword::Wend:
      if (requireEnd(t, pos + 1)) return 1;
      if (inBlock()) {
        next = blocks.back().startLine;
        blocks.pop_back();
      }
      return 0;
    case Keyword::Do: {
      if (requireEnd(t, pos + 1)) return 1;
      BlockFrame& frame = blocks.emplace_back();
      frame.kind = BlockKind::Do;
      frame.startLine = currentLine;
      frame.endLine = blockLinks(currentLine).matchLine;
      return 0;
    }
    case Keyword::Until: {
      ++pos;
      bool truth = false;
      if (evaluateCondition(t, pos, truth) || requireEnd(t, pos)) return 1;
      if (truth) {
        if (inBlock()) blocks.pop_back();
      } else if (inBlock()) {
        next = blocks.back().startLine + 1;
      }
      return 0;
    }
    case Keyword::For:
      return forStatement(t, pos, next);
    case Keyword::Next:
      return nextStatement(t, pos, next);
    case Keyword::ExitLoop:
    case Keyword::ContinueLoop:
      return loopControlStatement(t, pos, next);
    case Keyword::Select:
      return selectStatement(t, pos, next);
    case Keyword::Dim:
    case Keyword::ReDim:
    case Keyword::Local:
    case Keyword::Global:
      return declareStatement(t, pos);
    case Keyword::Func: {
      const UserFunction* function = userFunctions.findUpper(t[pos + 1].text);
      if (function) next = function->endLine + 1;
      return 0;
    }
    case Keyword::EndFunc:
      returnFlag = true;
      return 0;
    case Keyword::Return: {
      ++pos;
      if (!t[pos].is(TokenKind::EndOfLine)) {
        Variant value;
        if (evaluate(t, pos, value) || requireEnd(t, pos)) return 1;
        *returnSlot_ = std::move(value);
      }
      returnFlag = true;
      return 0;
    }
    case Keyword::Exit: {
      ++pos;
      // The code is evaluated before the script stops, so that a function
      // called in it still runs.
      int32_t code = app.exitCode;
      if (!t[pos].is(TokenKind::EndOfLine)) {
        Variant value;
        if (evaluate(t, pos, value)) return 1;
        code = value.toInt32();
      }
      app.exitMethod = 1;
      state = kStateStopping;
      if (requireEnd(t, pos)) return 1;
      app.exitCode = code;
      return 0;
    }
    default:
      return reportError(ScriptError::InvalidKeywordAtStart, -1);
  }
}

int Engine::ifStatement(const TokenView& t, int pos, int& next) {
  ++pos;
  bool truth = false;
  if (evaluateCondition(t, pos, truth)) return 1;
  if (!t[pos].isKeyword(Keyword::Then)) return reportError(ScriptError::IfWithoutThen, t[pos].column);
  ++pos;
  if (!t[pos].is(TokenKind::EndOfLine)) {
    // Single-line form: the statement after Then runs when the condition holds.
    return truth ? executeStatement(t, pos, next) : 0;
  }

  const int ifLine = currentLine;
  const BlockLinks& links = blockLinks(ifLine);
  int target = truth ? ifLine + 1 : 0;
  bool taken = truth;
  bool elseSeen = false;
  int endLine = 0;
  for (int line : links.branches) {
    const TokenList* tokens = lineTokens(line);
    if (!tokens) return 1;
    const TokenView branch{*tokens};
    currentLine = line;  // errors name the branch line
    switch (branch[0].keyword()) {
      case Keyword::Else:
        if (elseSeen) return reportError(ScriptError::TooManyElse, -1);
        elseSeen = true;
        if (requireEnd(branch, 1)) return 1;
        if (!taken) {
          target = line + 1;
          taken = true;
        }
        break;
      case Keyword::ElseIf:
        if (elseSeen) return reportError(ScriptError::TooManyElse, -1);
        if (!taken) {
          int p = 1;
          bool branchTruth = false;
          if (evaluateCondition(branch, p, branchTruth)) return 1;
          if (!branch[p].isKeyword(Keyword::Then)) return reportError(ScriptError::IfWithoutThen, branch[p].column);
          if (branchTruth) {
            taken = true;
            target = line + 1;
          }
        }
        break;
      default:  // EndIf
        endLine = line;
        if (!taken) target = line;
        break;
    }
  }
  currentLine = ifLine;
  BlockFrame& frame = blocks.emplace_back();
  frame.kind = BlockKind::If;
  frame.startLine = ifLine;
  frame.endLine = endLine;
  next = target;
  return 0;
}

int Engine::whileStatement(const TokenView& t, int pos, int& next) {
  ++pos;
  bool truth = false;
  if (evaluateCondition(t, pos, truth) || requireEnd(t, pos)) return 1;
  const int wendLine = blockLinks(currentLine).matchLine;
  if (truth) {
    BlockFrame& frame = blocks.emplace_back();
    frame.kind = BlockKind::While;
    frame.startLine = currentLine;
    frame.endLine = wendLine;
  } else {
    next = wendLine + 1;
  }
  return 0;
}

int Engine::forStatement(const TokenView& t, int pos, int& next) {
  ++pos;
  const Token& name = t[pos];
  if (!name.is(TokenKind::Variable)) return reportError(ScriptError::BadForStatement, name.column);
  Variant* variable = variables.lookup(name.nameId, ScopeMode::Nearest);
  if (!variable) {
    if (options.mustDeclareVars) return reportError(ScriptError::UndeclaredVariable, name.column);
    variable = variables.declare(name.nameId, Variant(int32_t{0}), ScopeMode::Nearest);
  }
  ++pos;
  if (!t[pos].is(TokenKind::Equal)) return reportError(ScriptError::BadForStatement, t[pos].column);
  ++pos;
  Variant start;
  if (evaluate(t, pos, start)) return 1;
  *variable = std::move(start);
  if (!t[pos].isKeyword(Keyword::To)) return reportError(ScriptError::BadForStatement, t[pos].column);
  ++pos;
  Variant endValue;
  if (evaluate(t, pos, endValue)) return 1;
  Variant step(int32_t{1});
  if (t[pos].isKeyword(Keyword::Step)) {
    ++pos;
    if (evaluate(t, pos, step)) return 1;
  }
  if (requireEnd(t, pos)) return 1;

  const int nextLine = blockLinks(currentLine).matchLine;
  if (forEntryTest(*variable, endValue, step)) {
    BlockFrame& frame = blocks.emplace_back();
    frame.kind = BlockKind::For;
    frame.nameId = name.nameId;
    frame.startLine = currentLine;
    frame.endLine = nextLine;
    frame.endValue = std::move(endValue);
    frame.step = std::move(step);
  } else {
    next = nextLine + 1;
  }
  return 0;
}

int Engine::nextStatement(const TokenView& t, int pos, int& next) {
  if (requireEnd(t, pos + 1)) return 1;
  return stepFor(next);
}

int Engine::stepFor(int& next) {
  if (!inBlock()) return 0;
  BlockFrame& frame = blocks.back();
  Variant* variable = variables.lookup(frame.nameId, ScopeMode::Nearest);
  if (!variable) return reportError(ScriptError::UndeclaredVariable, -1);
  if (nextStep(*variable, frame.endValue, frame.step)) {
    next = frame.startLine + 1;  // the frame stays for the next pass
  } else {
    blocks.pop_back();
  }
  return 0;
}

int Engine::loopControlStatement(const TokenView& t, int pos, int& next) {
  const bool exitLoop = t[pos].isKeyword(Keyword::ExitLoop);
  ++pos;
  int32_t level = 1;
  if (!t[pos].is(TokenKind::EndOfLine)) {
    Variant value;
    if (evaluate(t, pos, value) || requireEnd(t, pos)) return 1;
    level = value.toInt32();
  }
  if (level <= 0) return 0;
  int32_t count = 0;
  for (;;) {
    if (!inBlock()) return reportError(ScriptError::LoopControlOutsideLoop, -1);
    const BlockFrame& top = blocks.back();
    if (isLoop(top.kind)) {
      ++count;
      if (exitLoop) {
        next = top.endLine + 1;
      } else {
        next = top.endLine;
        if (count == level) return 0;
      }
    }
    blocks.pop_back();
    if (exitLoop && count == level) return 0;
  }
}

int Engine::selectStatement(const TokenView& t, int pos, int& next) {
  if (requireEnd(t, pos + 1)) return 1;
  const int selectLine = currentLine;
  const BlockLinks& links = blockLinks(selectLine);
  bool caseSeen = false;
  bool matched = false;
  int target = 0;
  for (int line : links.branches) {
    const TokenList* tokens = lineTokens(line);
    if (!tokens) return 1;
    const TokenView branch{*tokens};
    if (matched) break;
    currentLine = line;
    caseSeen = true;
    int p = 1;
    bool truth = false;
    if (branch[p].isKeyword(Keyword::Else)) {
      truth = true;
      ++p;
    } else if (evaluateCondition(branch, p, truth)) {
      return 1;
    }
    if (requireEnd(branch, p)) return 1;
    if (truth) {
      matched = true;
      target = line + 1;
    }
  }
  currentLine = selectLine;
  if (!caseSeen || links.matchLine == 0) return reportError(ScriptError::SelectWithoutCase, -1);
  BlockFrame& frame = blocks.emplace_back();
  frame.kind = BlockKind::Select;
  frame.startLine = selectLine;
  frame.endLine = links.matchLine;
  next = matched ? target : links.matchLine;
  return 0;
}

}  // namespace wexlar

// Preparing a line for the run loop: the first time a line runs, its shape is
// checked once and what running it needs is kept (see CompiledLine). Only
// lines whose every part is well formed get a prepared kind, so the statement
// parser still meets, and reports, every faulty line.
#include "core/array_value.h"
#include "engine/engine.h"
#include "engine/expression_operators.h"

namespace wexlar {

namespace {

using Kind = CompiledLine::Kind;
using NodeKind = ExpressionNode::Kind;

// `$name <op> operand` where the operand is a number, a plain variable or an
// element subscripted by those: the operator can work on the variable
// itself, as nothing on the right can run code, and the operand is found
// (or found missing, and left to the general way to report) before any
// change.
bool updatesItself(const CompiledExpression& e, int32_t nameId) {
  const ExpressionNode& root = e.nodes[static_cast<size_t>(e.root)];
  if (root.kind != NodeKind::Binary) return false;
  const ExpressionNode& left = e.nodes[static_cast<size_t>(root.left)];
  const ExpressionNode& right = e.nodes[static_cast<size_t>(root.right)];
  if (left.kind != NodeKind::Variable || left.nameId != nameId) return false;
  if (right.kind == NodeKind::Number || right.kind == NodeKind::Variable) return true;
  if (right.kind != NodeKind::Element) return false;
  // An element whose subscripts are numbers or plain variables.
  for (int32_t i = 0; i < right.right; ++i) {
    const CompiledSubscript& subscript = e.subscripts[static_cast<size_t>(right.left + i)];
    const NodeKind kind = e.nodes[static_cast<size_t>(subscript.root)].kind;
    if (kind != NodeKind::Number && kind != NodeKind::Variable) return false;
  }
  return true;
}

// Keeps the operands of a condition `number-or-variable <comparison>
// number-or-variable` in the line.
void keepComparison(CompiledLine& line) {
  const CompiledExpression& e = *line.expression;
  const ExpressionNode& root = e.nodes[static_cast<size_t>(e.root)];
  if (root.kind != NodeKind::Binary || root.op > expression::kEqual) return;
  const ExpressionNode& left = e.nodes[static_cast<size_t>(root.left)];
  const ExpressionNode& right = e.nodes[static_cast<size_t>(root.right)];
  auto isLeaf = [](const ExpressionNode& n) { return n.kind == NodeKind::Number || n.kind == NodeKind::Variable; };
  if (!isLeaf(left) || !isLeaf(right)) return;
  line.compareOp = root.op;
  line.compareLeft = &left;
  line.compareRight = &right;
}

}  // namespace

const CompiledLine* Engine::compileLine(int lineIndex) {
  const TokenList* tokens = lineTokens(lineIndex);
  if (!tokens) return nullptr;  // not kept: a refused line is scanned (and reported) again
  const auto slot = static_cast<size_t>(lineIndex);
  if (slot >= compiledLines_.size()) compiledLines_.resize(std::max(slot, static_cast<size_t>(lines.lineCount())) + 2);
  auto line = std::make_unique<CompiledLine>();
  line->tokens = tokens;
  if (compiling_) shapeLine(*line, lineIndex);
  compiledLines_[slot] = std::move(line);
  return compiledLines_[slot].get();
}

void Engine::shapeLine(CompiledLine& line, int lineIndex) {
  const TokenView t{*line.tokens};
  // The compiled expression at `pos` when it ends on a token passing `ends`.
  auto expressionAt = [&](int pos, auto ends) -> const CompiledExpression* {
    const CompiledExpression* e = compiledAt(t, pos);
    return e && ends(t[e->endPos]) ? e : nullptr;
  };
  auto atLineEnd = [](const Token& token) { return token.is(TokenKind::EndOfLine); };
  auto atThen = [](const Token& token) { return token.isKeyword(Keyword::Then); };

  const Token& first = t[0];
  if (first.is(TokenKind::EndOfLine)) {
    line.kind = Kind::Empty;
    return;
  }
  if (first.is(TokenKind::Variable)) {
    line.nameId = first.nameId;
    line.column = first.column;
    if (t[1].is(TokenKind::LeftBracket)) {
      if (shapeAssignElement(line)) line.kind = Kind::AssignElement;
      return;
    }
    if (!t[1].is(TokenKind::Equal)) return;
    line.expression = expressionAt(2, atLineEnd);
    if (!line.expression) return;
    line.tryAppend = t[2].is(TokenKind::Variable) && t[3].is(TokenKind::Concat);
    line.updateInPlace = updatesItself(*line.expression, line.nameId);
    line.kind = Kind::Assign;
    return;
  }
  if (!first.is(TokenKind::Keyword)) return;
  switch (first.keyword()) {
    case Keyword::If: {
      line.expression = expressionAt(1, atThen);
      if (!line.expression) return;
      line.thenPos = line.expression->endPos + 1;
      if (!t[line.thenPos].is(TokenKind::EndOfLine)) {
        line.kind = Kind::LineIf;
        if (t[line.thenPos].isKeyword(Keyword::Return)) {
          if (t[line.thenPos + 1].is(TokenKind::EndOfLine)) {
            line.then = CompiledLine::Then::ReturnNothing;
          } else if ((line.thenValue = expressionAt(line.thenPos + 1, atLineEnd))) {
            line.then = CompiledLine::Then::Return;
          }
        }
      }
      else if (shapeBlockIf(line, lineIndex))
        line.kind = Kind::BlockIf;
      keepComparison(line);
      return;
    }
    case Keyword::While:
      line.expression = expressionAt(1, atLineEnd);
      if (!line.expression) return;
      line.endLine = blockLinks(lineIndex).matchLine;
      line.falseLine = line.endLine + 1;
      line.kind = Kind::While;
      keepComparison(line);
      return;
    case Keyword::Wend:
      if (t[1].is(TokenKind::EndOfLine)) line.kind = Kind::Wend;
      return;
    case Keyword::Next:
      if (t[1].is(TokenKind::EndOfLine)) line.kind = Kind::Next;
      return;
    case Keyword::Else:
    case Keyword::ElseIf:
    case Keyword::Case:
      line.kind = Kind::BranchEnd;
      return;
    case Keyword::EndIf:
    case Keyword::EndSelect:
      if (t[1].is(TokenKind::EndOfLine)) line.kind = Kind::BlockEnd;
      return;
    case Keyword::Return:
      if (t[1].is(TokenKind::EndOfLine)) {
        line.kind = Kind::ReturnNothing;
        return;
      }
      line.expression = expressionAt(1, atLineEnd);
      if (line.expression) line.kind = Kind::Return;
      return;
    case Keyword::EndFunc:
      line.kind = Kind::ReturnNothing;
      return;
    default:
      return;
  }
}

// A block If whose partners are at most one bare Else and its EndIf: where
// each outcome goes never changes, so it is worked out here once.
bool Engine::shapeBlockIf(CompiledLine& line, int lineIndex) {
  const BlockLinks& links = blockLinks(lineIndex);
  int elseLine = 0;
  for (int branchLine : links.branches) {
    const TokenList* tokens = lineTokens(branchLine);
    if (!tokens) return false;
    const TokenView branch{*tokens};
    switch (branch[0].keyword()) {
      case Keyword::Else:
        if (elseLine != 0 || !branch[1].is(TokenKind::EndOfLine)) return false;
        elseLine = branchLine;
        break;
      case Keyword::EndIf:
        line.endLine = branchLine;
        break;
      default:
        return false;
    }
  }
  if (line.endLine == 0 || line.endLine != links.matchLine) return false;
  line.trueLine = lineIndex + 1;
  line.falseLine = elseLine != 0 ? elseLine + 1 : line.endLine;
  return true;
}

// `$name[..]... = expression` with every subscript compiled and closed.
bool Engine::shapeAssignElement(CompiledLine& line) {
  const TokenView t{*line.tokens};
  int pos = 1;
  while (t[pos].is(TokenKind::LeftBracket)) {
    ++pos;
    const CompiledExpression* e = compiledAt(t, pos);
    if (!e || !t[e->endPos].is(TokenKind::RightBracket)) return false;
    line.subscripts.push_back({e, t[pos].column});
    pos = e->endPos + 1;
  }
  if (line.subscripts.size() > static_cast<size_t>(ArrayValue::kMaxDimensions)) return false;
  if (!t[pos].is(TokenKind::Equal)) return false;
  line.expression = compiledAt(t, pos + 1);
  return line.expression && t[line.expression->endPos].is(TokenKind::EndOfLine);
}

}  // namespace wexlar

// Compiling a line: the statement grammar read once, in the order running
// the statement reads it, into a CompiledLine. Faults the grammar finds are
// kept with the point they are reached at (see CompiledLine).
#include "core/array_value.h"
#include "engine/engine.h"
#include "engine/expression_operators.h"

namespace wexlar {

namespace {

using Kind = CompiledLine::Kind;
using NodeKind = ExpressionNode::Kind;
using Branch = CompiledLine::Branch;
using DeclareItem = CompiledLine::DeclareItem;

// The most operands appendedOperands will collect. A chain with more than sixteen appended
// operands gets no list and runs by the general evaluation.
constexpr size_t kMaxAppended = 16;

// Builds a fault that is set, with its error and column. Callers pass -1 for faults that carry no
// column.
StaticError errorAt(ScriptError error, int32_t column) { return StaticError{true, error, column}; }

// Text after a statement's end, or nothing.
StaticError endAt(const TokenView& t, int pos) {
  // Reaching the end of the line gives a default StaticError, one that is not set, so callers can
  // test `error.set` directly.
  if (t[pos].is(TokenKind::EndOfLine)) return {};
  return errorAt(ScriptError::TextAfterStatement, t[pos].column);
}

// The operator of `+=`, `-=`, `*=`, `/=` or `&=` at `pos` (the operator
// right against its `=`), or 0.
uint8_t compoundOperator(const TokenView& t, int pos) {
  // Reads the token after `pos` too. The `=` must sit in the column right after the operator, so
  // `$n + = 1` is not compound. An operator in column 7 with `=` in column 8 qualifies; with `=`
  // in column 9, 0 is returned.
  const Token& op = t[pos];
  const Token& equals = t[pos + 1];
  if (!equals.is(TokenKind::Equal) || equals.column != op.column + 1) return 0;
  switch (op.kind) {
    case TokenKind::Plus: return expression::kPlus;
    case TokenKind::Minus: return expression::kMinus;
    case TokenKind::Multiply: return expression::kMultiply;
    case TokenKind::Divide: return expression::kDivide;
    case TokenKind::Concat: return expression::kConcat;
    default: return 0;
  }
}

// Numbers and plain variables: operands whose value is found without running any code.
bool isLeaf(const ExpressionNode& n) { return n.kind == NodeKind::Number || n.kind == NodeKind::Variable; }

// A leaf a comparison reads where it lies (see Engine::comparedValue).
bool isComparedLeaf(const ExpressionNode& n) { return isLeaf(n) || n.kind == NodeKind::Text; }

// `$name <op> operand` where the operand is a number, a plain variable or an
// element subscripted by those: the operator can work on the variable
// itself, as nothing on the right can run code, and the operand is found
// (or found missing, and left to the general way to report) before any
// change.
bool updatesItself(const CompiledExpression& e, int32_t root, int32_t nameId) {
  // Only a Binary root whose left side is the very variable assigned qualifies, so `$n = $n + 1`
  // does and `$n = 1 + $n` does not. For a bracketed element, `right.left` is the first index into
  // `e.subscripts` and `right.right` is how many there are.
  const ExpressionNode& n = e.node(root);
  if (n.kind != NodeKind::Binary) return false;
  const ExpressionNode& left = e.node(n.left);
  const ExpressionNode& right = e.node(n.right);
  if (left.kind != NodeKind::Variable || left.nameId != nameId) return false;
  if (isLeaf(right)) return true;
  if (right.kind != NodeKind::Element || right.flags != ExpressionNode::kBracket) return false;
  for (int32_t i = 0; i < right.right; ++i)
    if (!isLeaf(e.node(e.subscripts[static_cast<size_t>(right.left + i)].root))) return false;
  return true;
}

// `$name & a & b ...` where every appended operand is a literal or a plain
// variable: the operands, last first; empty for any other shape.
std::vector<int32_t> appendedOperands(const CompiledExpression& e, int32_t root, int32_t nameId) {
  // Walks down the left side of the concatenation chain. `$s & "a" & $b` is nested as `(($s & "a")
  // & $b)`, so the list comes out as `[$b, "a"]` and the walk ends on `$s`.
  std::vector<int32_t> appended;
  int32_t at = root;
  while (e.node(at).kind == NodeKind::Binary && e.node(at).op == expression::kConcat) {
    const ExpressionNode& right = e.node(e.node(at).right);
    if (!isLeaf(right) && right.kind != NodeKind::Text) return {};
    if (appended.size() == kMaxAppended) return {};
    appended.push_back(e.node(at).right);
    at = e.node(at).left;
  }
  const ExpressionNode& first = e.node(at);
  // A chain with nothing appended, or one that does not start with the assigned variable itself,
  // gets no list.
  if (appended.empty() || first.kind != NodeKind::Variable || first.nameId != nameId) return {};
  return appended;
}

// The operands of a condition `leaf <comparison> leaf` (numbers, plain
// variables, string literals), kept so that testing it reads no tree.
void keepComparison(CompiledLine& line) {
  const CompiledExpression& e = line.code;
  const ExpressionNode& root = e.node(line.value);
  // Only operator codes up to kEqual are taken as comparisons here. Any other root leaves
  // compareLeft unset, so the condition runs through the general evaluation.
  if (root.kind != NodeKind::Binary || root.op > expression::kEqual) return;
  if (!isComparedLeaf(e.node(root.left)) || !isComparedLeaf(e.node(root.right))) return;
  // Setting compareLeft to a node index (0 or above) is what turns on the shortcut in
  // conditionTruth.
  line.compareOp = root.op;
  line.compareLeft = root.left;
  line.compareRight = root.right;
}

}  // namespace

// Returns null when the line has no tokens. Otherwise the fresh compilation is stored in the
// line's slot, replacing any earlier one.
const CompiledLine* Engine::compileLine(int lineIndex) {
  const TokenList* tokens = lineTokens(lineIndex);
  if (!tokens) return nullptr;  // not kept: a refused line is scanned (and reported) again
  const auto slot = static_cast<size_t>(lineIndex);
  // Growing to at least slot + 2 makes the slot fit. For example, slot 10 with 8 script lines
  // grows the table to 12 entries.
  if (slot >= compiledLines_.size()) compiledLines_.resize(std::max(slot, static_cast<size_t>(lines.lineCount())) + 2);
  auto line = std::make_unique<CompiledLine>();
  compileStatement(*line, TokenView{*tokens}, 0, lineIndex);
  compiledLines_[slot] = std::move(line);
  return compiledLines_[slot].get();
}

// Added words are matched before token kinds, so Switch, EndSwitch, ContinueCase and Const win
// over whatever kind their token has. compileIf also calls this for the statement after Then,
// starting at a later `pos`.
void Engine::compileStatement(CompiledLine& line, const TokenView& t, int pos, int lineIndex) {
  const Token& first = t[pos];
  ExpressionCompiler compiler(line.code, CompileContext{variables.names(), userFunctions, words_, maybeConstant_, textLiterals_});
  switch (words_.of(first)) {
    case AddedWord::Switch:
      compileSwitch(line, compiler, t, pos, lineIndex);
      return;
    case AddedWord::EndSwitch:
    case AddedWord::ContinueCase:
      line.error = endAt(t, pos + 1);
      // Text after EndSwitch or ContinueCase makes the whole line a Fail. Otherwise the word alone
      // picks the kind.
      line.kind = line.error.set                         ? Kind::Fail
                  : words_.is(first, AddedWord::EndSwitch) ? Kind::BlockEnd
                                                           : Kind::ContinueCase;
      return;
    case AddedWord::Const:
      compileDeclare(line, compiler, t, pos);
      return;
    default:
      break;
  }
  switch (first.kind) {
    case TokenKind::EndOfLine:
      line.kind = Kind::Empty;
      return;
    case TokenKind::Variable:
      compileAssignment(line, compiler, t, pos);
      return;
    case TokenKind::Builtin:
    case TokenKind::FunctionName:
      line.kind = Kind::Evaluate;
      // The call is compiled as one operand that moves `pos` past itself. Anything left after it
      // is the statement-end fault.
      line.value = compiler.operand(t, pos);
      line.error = endAt(t, pos);
      return;
    case TokenKind::Keyword:
      compileKeyword(line, compiler, t, pos, lineIndex);
      return;
    default:
      // A line starting with any other token kind is refused at that token's column.
      line.kind = Kind::Fail;
      line.error = errorAt(ScriptError::UnableToParseLine, first.column);
      return;
  }
}

// Kind Assignment is the general way, and the statement's faults are reported when it runs. The
// shortcuts Assign and AssignElement are chosen further down, only after every check has passed.
void Engine::compileAssignment(CompiledLine& line, ExpressionCompiler& compiler, const TokenView& t, int pos) {
  if (compileMemberStatement(line, compiler, t, pos)) return;
  const Token& name = t[pos];
  line.nameId = variables.names().intern(name.text);
  line.column = name.column;
  ++pos;
  line.bracket = t[pos].is(TokenKind::LeftBracket);
  line.bracketColumn = t[pos].column;
  if (line.bracket) compiler.subscripts(t, pos, line.subscripts, line.unclosedColumn);
  const bool subscriptsFail = line.unclosedColumn >= 0 ||
                              (!line.subscripts.empty() && line.code.alwaysFails(line.subscripts.back().root));
  // The run-time constant check is made only for names flagged here.
  line.guardConstant = maybeConstant(line.nameId);
  // `+=`, `-=`, `*=`, `/=` and `&=`: the operator written against the `=`.
  if (const uint8_t op = compoundOperator(t, pos); op != 0) {
    line.compound = true;
    line.compoundOp = op;
    // Steps over the operator so that `pos` lands on its `=`.
    ++pos;
  }
  line.equalsOk = t[pos].is(TokenKind::Equal);
  line.equalsColumn = t[pos].column;
  line.kind = Kind::Assignment;
  // A missing `=` or a failing subscript stops compiling here. `value` stays unset and the line
  // keeps its general kind.
  if (!line.equalsOk || subscriptsFail) return;
  ++pos;
  line.value = compiler.expression(t, pos);
  line.error = endAt(t, pos);
  if (line.error.set) return;
  if (line.compound && !line.bracket) {
    // `$name op= value` runs as `$name = $name op (value)`.
    ExpressionNode self;
    self.kind = NodeKind::Variable;
    self.nameId = line.nameId;
    self.column = name.column;
    ExpressionNode combined;
    combined.kind = NodeKind::Binary;
    combined.op = line.compoundOp;
    // The combined operation takes the `=` column, so a fault in it is reported at the `=`.
    combined.column = line.equalsColumn;
    combined.left = compiler.add(std::move(self));
    combined.right = line.value;
    // `$n += 2` now holds Binary(kPlus, $n, 2), just as `$n = $n + 2` would.
    line.value = compiler.add(std::move(combined));
  }
  if (line.compound && line.bracket) return;  // the element's subscripts run once: the general way
  if (!line.bracket) {
    line.kind = Kind::Assign;
    // Both shortcuts look at the rewritten value. So `$s &= "x"` gets the list `["x"]`, and `$n +=
    // 1` can update `$n` in place.
    line.appended = appendedOperands(line.code, line.value, line.nameId);
    line.updateInPlace = updatesItself(line.code, line.value, line.nameId);
  } else if (line.subscripts.size() <= static_cast<size_t>(ArrayValue::kMaxDimensions)) {
    line.kind = Kind::AssignElement;
  }
}

void Engine::compileKeyword(CompiledLine& line, ExpressionCompiler& compiler, const TokenView& t, int pos,
                            int lineIndex) {
  // A statement that is its keyword alone: `kind`, or text after it.
  auto alone = [&](Kind kind) {
    // A keyword with text after it becomes a Fail rather than the kind asked for.
    line.error = endAt(t, pos + 1);
    line.kind = line.error.set ? Kind::Fail : kind;
  };
  // `keyword expression` ending the line: `kind`, or the value is worked out
  // and the text after it reported.
  auto withValue = [&](Kind kind) {
    int p = pos + 1;
    line.value = compiler.expression(t, p);
    line.error = endAt(t, p);
    line.kind = line.error.set ? Kind::Evaluate : kind;
  };
  switch (t[pos].keyword()) {
    case Keyword::If:
      compileIf(line, compiler, t, pos, lineIndex);
      return;
    case Keyword::Else:
    case Keyword::ElseIf:
    case Keyword::Case:
      // Reaching one of these in line order means the branch before it has ended. The dispatch
      // then jumps to the open block's end line.
      line.kind = Kind::BranchEnd;
      return;
    case Keyword::EndIf:
    case Keyword::EndSelect:
      alone(Kind::BlockEnd);
      return;
    case Keyword::While:
      withValue(Kind::While);
      if (line.kind != Kind::While) return;
      line.endLine = blockLinks(lineIndex).matchLine;
      line.falseLine = line.endLine + 1;
      keepComparison(line);
      return;
    case Keyword::Wend:
      alone(Kind::Wend);
      return;
    case Keyword::Do:
      alone(Kind::Do);
      // The matching line is looked up only when Do stands alone.
      if (line.kind == Kind::Do) line.endLine = blockLinks(lineIndex).matchLine;
      return;
    case Keyword::Until:
      withValue(Kind::Until);
      return;
    case Keyword::For:
      compileFor(line, compiler, t, pos, lineIndex);
      return;
    case Keyword::Next:
      alone(Kind::Next);
      return;
    case Keyword::ExitLoop:
    case Keyword::ContinueLoop:
      // The same kind serves both keywords. This flag tells them apart when the line runs.
      line.exitLoop = t[pos].isKeyword(Keyword::ExitLoop);
      if (t[pos + 1].is(TokenKind::EndOfLine))
        line.kind = Kind::LoopControl;
      else
        withValue(Kind::LoopControl);
      return;
    case Keyword::Select:
      compileSelect(line, compiler, t, pos, lineIndex);
      return;
    case Keyword::Dim:
    case Keyword::ReDim:
    case Keyword::Local:
    case Keyword::Global:
      compileDeclare(line, compiler, t, pos);
      return;
    case Keyword::Func:
      if (const UserFunction* function = userFunctions.findUpper(t[pos + 1].text)) {
        line.kind = Kind::Jump;
        line.endLine = function->endLine + 1;
      } else {
        line.kind = Kind::Empty;
      }
      return;
    case Keyword::EndFunc:
      // Running into EndFunc returns from the function with no value.
      line.kind = Kind::ReturnNothing;
      return;
    case Keyword::Return:
      if (t[pos + 1].is(TokenKind::EndOfLine))
        line.kind = Kind::ReturnNothing;
      else
        withValue(Kind::Return);
      return;
    case Keyword::Exit: {
      // The code is worked out before the script stops, so that a function
      // called in it still runs; text after it is reported after that.
      line.kind = Kind::Exit;
      int p = pos + 1;
      if (!t[p].is(TokenKind::EndOfLine)) line.value = compiler.expression(t, p);
      line.error = endAt(t, p);
      return;
    }
    default:
      line.kind = Kind::Fail;
      // The fault carries column -1, as no column is given for it.
      line.error = errorAt(ScriptError::InvalidKeywordAtStart, -1);
      return;
  }
}

void Engine::compileIf(CompiledLine& line, ExpressionCompiler& compiler, const TokenView& t, int pos,
                       int lineIndex) {
  int p = pos + 1;
  line.value = compiler.expression(t, p);
  // The kind If is the general way. LineIf and BlockIf are set below only for the shapes they
  // handle.
  line.kind = Kind::If;
  if (!t[p].isKeyword(Keyword::Then)) {
    line.thenOk = false;
    line.error = errorAt(ScriptError::IfWithoutThen, t[p].column);
    return;
  }
  ++p;
  if (!t[p].is(TokenKind::EndOfLine)) {
    // Single-line form: the statement after Then runs when the condition holds.
    line.then = std::make_unique<CompiledLine>();
    compileStatement(*line.then, t, p, lineIndex);
    line.kind = Kind::LineIf;
    keepComparison(line);
    return;
  }

  // The partner lines, read as the If reads them when it runs; the first
  // fault ends the list.
  const BlockLinks& links = blockLinks(lineIndex);
  bool elseSeen = false;
  bool simple = true;  // only a bare Else and the EndIf
  for (int branchLine : links.branches) {
    const TokenList* tokens = lineTokens(branchLine);
    // A partner line with no tokens ends the list. The line then keeps the kind If.
    if (!tokens) return;
    const TokenView branch{*tokens};
    Branch& step = line.branches.emplace_back();
    step.line = branchLine;
    switch (branch[0].keyword()) {
      case Keyword::Else:
        if (elseSeen) {
          step.kind = Branch::Kind::Fail;
          step.error = errorAt(ScriptError::TooManyElse, -1);
          return;
        }
        elseSeen = true;
        step.kind = Branch::Kind::Else;
        step.error = endAt(branch, 1);
        if (step.error.set) {
          step.kind = Branch::Kind::Fail;
          return;
        }
        break;
      case Keyword::ElseIf: {
        simple = false;
        if (elseSeen) {
          step.kind = Branch::Kind::Fail;
          step.error = errorAt(ScriptError::TooManyElse, -1);
          return;
        }
        step.kind = Branch::Kind::ElseIf;
        int bp = 1;
        step.condition = compiler.expression(branch, bp);
        // An ElseIf missing its Then records the fault but lets the list go on. The If stays
        // general anyway, because `simple` is already false.
        if (!branch[bp].isKeyword(Keyword::Then)) step.error = errorAt(ScriptError::IfWithoutThen, branch[bp].column);
        break;
      }
      // Any other partner line is taken to be the EndIf.
      default:  // EndIf
        step.kind = Branch::Kind::End;
        line.endLine = branchLine;
        break;
    }
  }
  // Only an If with no ElseIf becomes BlockIf, and only when its EndIf was met (endLine is not 0)
  // and is the block's matching line.
  if (!simple || line.endLine == 0 || line.endLine != links.matchLine) return;
  line.kind = Kind::BlockIf;
  line.trueLine = lineIndex + 1;
  // If on 5, Else on 8 and EndIf on 11 give trueLine 6 and falseLine 9. The true branch reaches
  // Else, a BranchEnd, which jumps to 11, and the EndIf there closes the frame. With no Else,
  // falseLine is 11 itself, so the EndIf still runs and closes the frame.
  line.falseLine = line.endLine;
  for (const Branch& step : line.branches)
    if (step.kind == Branch::Kind::Else) line.falseLine = step.line + 1;
  keepComparison(line);
}

void Engine::compileFor(CompiledLine& line, ExpressionCompiler& compiler, const TokenView& t, int pos,
                        int lineIndex) {
  line.kind = Kind::For;
  ++pos;
  const Token& name = t[pos];
  if (!name.is(TokenKind::Variable)) {
    line.kind = Kind::Fail;
    // A For with no loop variable after it fails at once.
    line.error = errorAt(ScriptError::BadForStatement, name.column);
    return;
  }
  line.nameId = variables.names().intern(name.text);
  line.column = name.column;
  line.guardConstant = maybeConstant(line.nameId);
  line.endLine = blockLinks(lineIndex).matchLine;
  ++pos;
  if (words_.is(t[pos], AddedWord::In)) {
    // `For $v In array`: the array's column is where a non-array is reported.
    line.kind = Kind::ForIn;
    ++pos;
    // bracketColumn is reused here for the column of the array's expression.
    line.bracketColumn = t[pos].column;
    line.value = compiler.expression(t, pos);
    line.error = endAt(t, pos);
    return;
  }
  auto stopAfter = [&](uint8_t stage, const Token& at) {
    // errorStage records how far the statement got before its fault. Stage 1 means no `=`, stage 2
    // means no To, and stage 3 means text after the end. The line keeps the kind For.
    line.errorStage = stage;
    line.error = errorAt(ScriptError::BadForStatement, at.column);
  };
  if (!t[pos].is(TokenKind::Equal)) return stopAfter(1, t[pos]);
  ++pos;
  line.value = compiler.expression(t, pos);
  // The start value is already compiled when a missing To is found.
  if (!t[pos].isKeyword(Keyword::To)) return stopAfter(2, t[pos]);
  ++pos;
  line.bound = compiler.expression(t, pos);
  if (t[pos].isKeyword(Keyword::Step)) {
    ++pos;
    line.step = compiler.expression(t, pos);
  }
  line.error = endAt(t, pos);
  if (line.error.set) line.errorStage = 3;
}

void Engine::compileSelect(CompiledLine& line, ExpressionCompiler& compiler, const TokenView& t, int pos,
                           int lineIndex) {
  // Unlike Switch, text after Select makes the line a Fail, as Select has no subject to run first.
  line.error = endAt(t, pos + 1);
  if (line.error.set) {
    line.kind = Kind::Fail;
    return;
  }
  line.kind = Kind::Select;
  compileCases(line, compiler, lineIndex);
}

void Engine::compileSwitch(CompiledLine& line, ExpressionCompiler& compiler, const TokenView& t, int pos,
                           int lineIndex) {
  int p = pos + 1;
  line.value = compiler.expression(t, p);
  line.error = endAt(t, p);
  if (line.error.set) {
    // The subject runs, then the text after it is reported.
    line.kind = Kind::Evaluate;  // the subject runs, then the text after it is reported
    return;
  }
  line.kind = Kind::Switch;
  compileCases(line, compiler, lineIndex);
}

void Engine::compileCases(CompiledLine& line, ExpressionCompiler& compiler, int lineIndex) {
  const BlockLinks& links = blockLinks(lineIndex);
  // Each Case line is compiled in order. `p` starts at 1 so that the Case keyword is skipped.
  for (int caseLine : links.branches) {
    const TokenList* tokens = lineTokens(caseLine);
    // A case line with no tokens ends the list.
    if (!tokens) return;
    const TokenView branch{*tokens};
    Branch& step = line.branches.emplace_back();
    step.line = caseLine;
    int p = 1;
    if (branch[p].isKeyword(Keyword::Else)) {
      step.kind = Branch::Kind::CaseElse;
      ++p;
    } else if (line.kind == Kind::Select) {
      step.kind = Branch::Kind::Case;
      // Each Select Case holds one condition expression.
      step.condition = compiler.expression(branch, p);
    } else {
      // A Switch's `Case v1, v2 To v3, ...`
      step.kind = Branch::Kind::Case;
      for (;;) {
        Branch::Value& value = step.values.emplace_back();
        // `Case 1, 3 To 5` gives two values: one with only `low` 1, and one with `low` 3 and
        // `high` 5.
        value.low = compiler.expression(branch, p);
        if (branch[p].isKeyword(Keyword::To)) {
          ++p;
          value.high = compiler.expression(branch, p);
        }
        if (!branch[p].is(TokenKind::Comma)) break;
        ++p;
      }
    }
    // A fault at the end of one case line is kept with that branch, and the next lines are still
    // compiled.
    step.error = endAt(branch, p);
  }
  // Having no Case lines, or no matching end line, marks the statement as failing.
  line.selectFails = links.branches.empty() || links.matchLine == 0;
  line.endLine = links.matchLine;
}

// `depth` counts the dimensions still to be read, and `at` holds the index path so far.
// `[[1,2],[3]]` at depth 2 gives values at [0,0], [0,1] and [1,0], and valueCount 2.
bool Engine::compileInitialValues(DeclareItem& item, ExpressionCompiler& compiler, const TokenView& t, int& pos,
                                  int depth, std::vector<int32_t>& at) {
  // `[v, v, ...]`, a list of lists for each further dimension.
  if (!t[pos].is(TokenKind::LeftBracket)) {
    item.error = errorAt(ScriptError::ErrorInExpression, t[pos].column);
    return false;
  }
  ++pos;
  // An empty list `[]` gives no values and leaves valueCount untouched.
  if (t[pos].is(TokenKind::RightBracket)) {
    ++pos;
    return true;
  }
  for (int32_t index = 0;; ++index) {
    at.push_back(index);
    if (depth > 1) {
      if (!compileInitialValues(item, compiler, t, pos, depth - 1, at)) return false;
    } else {
      DeclareItem::Initial& value = item.initial.emplace_back();
      value.at = at;
      value.root = compiler.expression(t, pos);
      // This stops without setting `item.error`, so the caller keeps the item's kind and the
      // failing expression is reported when it runs.
      if (compiler.alwaysFails(value.root)) return false;
    }
    at.pop_back();
    // Only the outermost list sets valueCount, once `at` is back to empty.
    if (at.empty()) item.valueCount = index + 1;
    if (t[pos].is(TokenKind::Comma)) {
      ++pos;
      continue;
    }
    if (t[pos].is(TokenKind::RightBracket)) {
      ++pos;
      return true;
    }
    // Anything after a value other than a comma or `]` fails at that token.
    item.error = errorAt(ScriptError::ErrorInExpression, t[pos].column);
    return false;
  }
}

void Engine::compileDeclare(CompiledLine& line, ExpressionCompiler& compiler, const TokenView& t, int pos) {
  // `Const` alone declares as Dim does; `Local Const`, `Global Const` and
  // `Dim Const` in their scope.
  const Keyword keyword = t[pos].is(TokenKind::Keyword) ? t[pos].keyword() : Keyword::Dim;
  line.kind = Kind::Declare;
  line.redim = keyword == Keyword::ReDim;
  line.declareMode = static_cast<uint8_t>(keyword == Keyword::Local    ? ScopeMode::Local
                                          : keyword == Keyword::Global ? ScopeMode::Global
                                                                       : ScopeMode::Nearest);
  // A leading Const word is not a Keyword token, so it declares as Dim does. `Global Const`
  // instead picks up the constant flag in the check below.
  line.constant = words_.is(t[pos], AddedWord::Const);
  ++pos;
  // ReDim does not take a following Const. That word then reaches the item loop as something other
  // than a variable.
  if (!line.constant && !line.redim && words_.is(t[pos], AddedWord::Const)) {
    line.constant = true;
    ++pos;
  }
  for (;;) {
    DeclareItem& item = line.items.emplace_back();
    const Token& token = t[pos];
    if (!token.is(TokenKind::Variable)) {
      item.kind = DeclareItem::Kind::Fail;
      // The fault is placed at the token before the missing variable.
      item.error = errorAt(ScriptError::NoVariableToDeclare, t[pos - 1].column);
      return;
    }
    item.nameId = variables.names().intern(token.text);
    item.column = token.column;
    ++pos;
    if (t[pos].is(TokenKind::LeftBracket)) {
      item.kind = DeclareItem::Kind::Sized;
      // The `$a[]` form is refused for ReDim.
      if (!line.redim && t[pos + 1].is(TokenKind::RightBracket)) {
        // `$a[] = [..]`: one dimension, as long as the list.
        item.sizeFromValues = true;
        // Skips `[` and `]`. An `= [` must follow directly, or the item fails.
        pos += 2;
        if (!t[pos].is(TokenKind::Equal) || !t[pos + 1].is(TokenKind::LeftBracket)) {
          item.kind = DeclareItem::Kind::Fail;
          item.error = errorAt(ScriptError::ErrorInExpression, t[pos - 1].column);
          return;
        }
      }
      while (!item.sizeFromValues && t[pos].is(TokenKind::LeftBracket)) {
        ++pos;
        DeclareItem::Size& size = item.sizes.emplace_back();
        size.column = t[pos].column;
        size.root = compiler.expression(t, pos);
        size.closed = t[pos].is(TokenKind::RightBracket);
        // tooMany is set once the count of sizes passes ArrayValue's limit.
        size.tooMany = item.sizes.size() > static_cast<size_t>(ArrayValue::kMaxDimensions);
        // Each of these ends the statement when reached.
        if (!size.closed || size.tooMany || line.code.alwaysFails(size.root)) return;
        ++pos;
      }
      if (!line.redim && t[pos].is(TokenKind::Equal) && t[pos + 1].is(TokenKind::LeftBracket)) {
        ++pos;
        std::vector<int32_t> at;
        // `$a[] = [..]` reads one level. Otherwise the list nests once per declared size.
        const int depth = item.sizeFromValues ? 1 : static_cast<int>(item.sizes.size());
        if (!compileInitialValues(item, compiler, t, pos, depth, at)) {
          if (item.error.set) item.kind = DeclareItem::Kind::Fail;
          return;
        }
      }
      // A constant array must have values. `Const $a[3]`, or one given only `[]`, fails with
      // ExpectedEquals.
      if (line.constant && item.initial.empty()) {
        item.kind = DeclareItem::Kind::Fail;
        item.error = errorAt(ScriptError::ExpectedEquals, t[pos].column);
        return;
      }
    } else if (t[pos].is(TokenKind::Equal)) {
      item.kind = DeclareItem::Kind::Valued;
      ++pos;
      item.value = compiler.expression(t, pos);
      // A value that can only fail ends the list at this item.
      if (line.code.alwaysFails(item.value)) return;
    } else if (line.constant) {
      item.kind = DeclareItem::Kind::Fail;
      item.error = errorAt(ScriptError::ExpectedEquals, t[pos].column);
      return;
    }
    if (t[pos].is(TokenKind::EndOfLine)) return;
    // Anything other than a comma or the end of the line after an item fails with BadSubscript at
    // that token.
    if (!t[pos].is(TokenKind::Comma)) {
      item.error = errorAt(ScriptError::BadSubscript, t[pos].column);
      return;
    }
    ++pos;
  }
}

}  // namespace wexlar

// The expression compiler: the language's shift-reduce parse, run once over
// the tokens, building nodes where running the expression computes values.
#include "engine/compiled_expression.h"

#include <optional>
#include <utility>

#include "engine/expression_operators.h"
#include "engine/macros.h"

namespace wexlar {

namespace {

using namespace expression;
using Kind = ExpressionNode::Kind;

// An operator waiting on the parse stack. An AND/OR shifted after an operand
// is decided by that operand when it runs: `leftIndex` is that operand's
// place on the value stack, and `skipStop` where skipping the right operand
// ends (`skipOk` false when the line ends inside brackets first).
struct PendingOperator {
  uint8_t code = kEnd;
  bool decides = false;
  bool skipOk = false;
  int32_t skipStop = 0;
  size_t leftIndex = 0;
};

// The number of operands operator `code` takes.
size_t arity(uint8_t code) { return code == kNot || code == kNegate ? 1 : 2; }

// Whether a token after the callee's name starts another call.
bool callFollows(const TokenView& t, int from) {
  for (int i = from; !t[i].is(TokenKind::EndOfLine); ++i)
    if (t[i].is(TokenKind::Builtin) || t[i].is(TokenKind::FunctionName)) return true;
  return false;
}

}  // namespace

int32_t ExpressionCompiler::add(ExpressionNode node) {
  out_.nodes.push_back(std::move(node));
  return static_cast<int32_t>(out_.nodes.size() - 1);
}

int32_t ExpressionCompiler::fail(std::span<const int32_t> operands, ScriptError error, int32_t column) {
  ExpressionNode n;
  n.kind = Kind::Fail;
  n.flags = ExpressionNode::kReports | ExpressionNode::kAlwaysFails;
  n.error = error;
  n.column = column;
  n.left = static_cast<int32_t>(out_.arguments.size());
  n.right = static_cast<int32_t>(operands.size());
  out_.arguments.insert(out_.arguments.end(), operands.begin(), operands.end());
  return add(std::move(n));
}

int32_t ExpressionCompiler::failThrough(std::span<const int32_t> operands) {
  const int32_t node = fail(operands, ScriptError::ErrorInExpression, 0);
  out_.nodes[static_cast<size_t>(node)].flags = ExpressionNode::kAlwaysFails;
  return node;
}

int32_t ExpressionCompiler::expression(const TokenView& t, int& pos) {
  const int startColumn = t[pos].column;
  std::vector<int32_t> values;
  std::vector<PendingOperator> operators{PendingOperator{}};
  bool afterOperand = false;  // an operand or `)` came last

  // The parse broke at `pos`: the run fetches what was fetched so far, then
  // fails with `error` (nothing: the last operand reports). Inside the
  // right operand of an AND/OR, a run where the left operand decides never
  // gets here: it skips to where the skip stops and goes on from there, so
  // the parse does too. Returns the root when the expression ends here.
  auto failure = [&](std::optional<ScriptError> error, int column) -> std::optional<int32_t> {
    size_t decider = operators.size();
    for (size_t i = operators.size(); i-- > 0;)
      if (operators[i].decides) {
        decider = i;
        break;
      }
    if (decider == operators.size()) {
      return error ? fail(values, *error, column) : failThrough(values);
    }
    const PendingOperator pending = operators[decider];
    const std::span<const int32_t> fetched(values.data() + pending.leftIndex + 1,
                                           values.size() - pending.leftIndex - 1);
    const int32_t right = error ? fail(fetched, *error, column) : failThrough(fetched);
    ExpressionNode n;
    n.kind = pending.code == kAnd ? Kind::And : Kind::Or;
    n.left = values[pending.leftIndex];
    n.right = right;
    n.column = startColumn;
    if (!pending.skipOk) n.flags = ExpressionNode::kDecidedFails | ExpressionNode::kAlwaysFails;
    values.resize(pending.leftIndex + 1);
    values.back() = add(std::move(n));
    operators.resize(decider);
    if (!pending.skipOk) return failThrough(values);
    pos = pending.skipStop;
    afterOperand = true;
    return std::nullopt;
  };

  // A reduction taking the top `count` values that takes the left operand
  // of a pending AND/OR: only a malformed right operand does that (an
  // operator in it lacks its own left operand). The tree then follows the
  // run in which that AND/OR does not decide early; no skip is resumed for it.
  auto forgetTakenDeciders = [&](size_t count) {
    if (values.size() < count) return;
    for (size_t i = 0; i + 1 < operators.size(); ++i)  // not the one reduced
      if (operators[i].decides && operators[i].leftIndex >= values.size() - count) operators[i].decides = false;
  };

  auto reduce = [&]() -> bool {
    const uint8_t code = operators.back().code;
    ExpressionNode n;
    if (code == kNot || code == kNegate) {
      if (values.empty()) return false;
      n.kind = code == kNot ? Kind::Not : Kind::Negate;
      n.left = values.back();
      n.flags = out_.node(n.left).flags & ExpressionNode::kAlwaysFails;
      values.back() = add(std::move(n));
      operators.pop_back();
      return true;
    }
    if (values.size() < 2) return false;
    if (code == kAnd || code == kOr) {
      n.kind = code == kAnd ? Kind::And : Kind::Or;
    } else {
      n.kind = Kind::Binary;
      n.op = code;
    }
    n.right = values.back();
    values.pop_back();
    n.left = values.back();
    n.flags = out_.node(n.left).flags & ExpressionNode::kAlwaysFails;
    if (n.kind == Kind::Binary) n.flags |= out_.node(n.right).flags & ExpressionNode::kAlwaysFails;
    values.back() = add(std::move(n));
    operators.pop_back();
    return true;
  };

  for (;;) {
    const Token& token = t[pos];
    if (isOperand(token.kind)) {
      const int32_t node = operand(t, pos);
      values.push_back(node);
      afterOperand = true;
      if (out_.alwaysFails(node)) {
        if (auto root = failure(std::nullopt, 0)) return *root;
      }
      continue;
    }
    const uint8_t code = operatorCode(token, afterOperand);
    if (code != kEnd) ++pos;
    afterOperand = code == kClose;

    std::optional<std::pair<ScriptError, int>> broken;
    bool shifted = false;
    for (;;) {
      const Action action = kActions[operators.back().code][code];
      if (action == S) {
        operators.push_back(PendingOperator{code});
        shifted = true;
        break;
      }
      if (action == R) {
        forgetTakenDeciders(arity(operators.back().code));
        if (!reduce()) broken = {ScriptError::ErrorInExpression, startColumn};
        if (broken) break;
        continue;
      }
      if (action == C) {
        while (operators.back().code != kOpen) {
          if (operators.back().code == kEnd) {
            broken = {ScriptError::UnbalancedBrackets, startColumn};
            break;
          }
          forgetTakenDeciders(arity(operators.back().code));
          if (!reduce()) {
            broken = {ScriptError::ErrorInExpression, startColumn};
            break;
          }
        }
        if (!broken) operators.pop_back();
        break;
      }
      if (action == A) {
        if (values.size() != 1) {
          broken = {ScriptError::ErrorInExpression, startColumn};
          break;
        }
        return values.back();
      }
      broken = {action == E7 ? ScriptError::MissingRightBracket : ScriptError::UnbalancedBrackets, startColumn};
      break;
    }
    if (broken) {
      if (auto root = failure(broken->first, broken->second)) return *root;
      continue;
    }

    if (shifted && (code == kAnd || code == kOr) && !values.empty()) {
      PendingOperator& pending = operators.back();
      pending.decides = true;
      pending.leftIndex = values.size() - 1;
      int stop = pos;
      pending.skipOk = skipRightOperand(t, stop);
      pending.skipStop = stop;
    }
  }
}

int32_t ExpressionCompiler::operand(const TokenView& t, int& pos) {
  const int32_t node = plainOperand(t, pos);
  return t[pos].is(TokenKind::Member) || t[pos].is(TokenKind::LeftParen) ? members(t, pos, node) : node;
}

int32_t ExpressionCompiler::plainOperand(const TokenView& t, int& pos) {
  const Token& token = t[pos];
  ExpressionNode n;
  n.column = token.column;
  switch (token.kind) {
    case TokenKind::Int32Literal:
      n.value.setInt32(token.int32Value());
      ++pos;
      break;
    case TokenKind::Int64Literal:
      n.value.setInt64(token.int64Value());
      ++pos;
      break;
    case TokenKind::DoubleLiteral:
      n.value.setDouble(token.doubleValue());
      ++pos;
      break;
    case TokenKind::StringLiteral:
      n.kind = Kind::Text;
      n.value.copyFrom(context_.literals.intern(token.text));
      ++pos;
      break;
    case TokenKind::Variable:
      n.nameId = context_.names.intern(token.text);
      ++pos;
      if (t[pos].is(TokenKind::LeftBracket)) return element(t, pos, std::move(n));
      n.kind = Kind::Variable;
      break;
    case TokenKind::Macro:
      // A macro's row is found here once; any other name may be one of the
      // `@`-variables the engine publishes, looked for when it runs.
      n.kind = Kind::Macro;
      n.macro = findMacro(token.text);
      if (!n.macro) n.nameId = context_.names.intern("@" + token.text);
      ++pos;
      break;
    case TokenKind::Builtin:
      return builtinCall(t, pos);
    case TokenKind::FunctionName:
      return userCall(t, pos);
    default:
      return fail({}, ScriptError::ErrorInExpression, token.column);
  }
  return add(std::move(n));
}

void ExpressionCompiler::subscripts(const TokenView& t, int& pos, std::vector<CompiledSubscript>& out,
                                    int32_t& unclosedColumn) {
  unclosedColumn = -1;
  while (t[pos].is(TokenKind::LeftBracket)) {
    ++pos;
    CompiledSubscript subscript;
    subscript.column = t[pos].column;
    subscript.root = expression(t, pos);
    out.push_back(subscript);
    if (out_.alwaysFails(subscript.root)) return;
    if (!t[pos].is(TokenKind::RightBracket)) {
      unclosedColumn = t[pos - 1].column;
      return;
    }
    ++pos;
  }
}

// `name[...]...` with `pos` on the first `[`.
int32_t ExpressionCompiler::element(const TokenView& t, int& pos, ExpressionNode n) {
  n.kind = Kind::Element;
  n.flags = ExpressionNode::kBracket;
  n.bracketColumn = t[pos].column;
  std::vector<CompiledSubscript> list;
  int32_t unclosed = -1;
  subscripts(t, pos, list, unclosed);
  if (unclosed >= 0) {
    n.flags |= ExpressionNode::kSubscriptError | ExpressionNode::kAlwaysFails;
    n.errorColumn = unclosed;
  }
  if (!list.empty() && out_.alwaysFails(list.back().root)) n.flags |= ExpressionNode::kAlwaysFails;
  n.left = static_cast<int32_t>(out_.subscripts.size());
  n.right = static_cast<int32_t>(list.size());
  out_.subscripts.insert(out_.subscripts.end(), list.begin(), list.end());
  return add(std::move(n));
}

int ExpressionCompiler::callClose(const TokenView& t, int pos) {
  // The bracket is matched over the whole line, as the line's calls nest.
  const TokenView line{t.list};
  int depth = 0;
  for (int i = pos + 1;; ++i) {
    const Token& token = line[i];
    if (token.is(TokenKind::EndOfLine)) return -1;
    if (token.is(TokenKind::LeftParen)) {
      ++depth;
    } else if (token.is(TokenKind::RightParen) && --depth == 0) {
      return i < t.end ? i : -1;
    }
  }
}

int32_t ExpressionCompiler::callNode(ExpressionNode n, std::span<const int32_t> arguments) {
  n.left = static_cast<int32_t>(out_.arguments.size());
  n.right = static_cast<int32_t>(arguments.size());
  out_.arguments.insert(out_.arguments.end(), arguments.begin(), arguments.end());
  return add(std::move(n));
}

int32_t ExpressionCompiler::builtinCall(const TokenView& t, int& pos) {
  const Token& name = t[pos];
  const std::span<const BuiltinEntry> table = builtinTable();
  const auto index = static_cast<size_t>(name.builtinIndex());
  if (name.builtinIndex() < 0 || index >= table.size()) return fail({}, ScriptError::UnableToParseLine, name.column);
  const BuiltinEntry& entry = table[index];
  if (!t[pos + 1].is(TokenKind::LeftParen)) return fail({}, ScriptError::ErrorParsingCall, name.column);
  const int close = callClose(t, pos);
  if (close < 0) {
    int last = pos + 1;
    while (!t[last + 1].is(TokenKind::EndOfLine)) ++last;
    return fail({}, ScriptError::ErrorParsingCall, t[last].column);
  }

  const TokenView view{t.list, close};
  std::vector<int32_t> arguments;
  bool lendable = false;
  int ap = pos + 2;
  while (!view[ap].is(TokenKind::EndOfLine)) {
    // A bare variable given to a handler that only inspects it is lent
    // when it holds an array, rather than deep-copied; only when no call
    // follows it among the arguments, so nothing can change it meanwhile.
    if (entry.inspectsOnly && view[ap].is(TokenKind::Variable) &&
        (view[ap + 1].is(TokenKind::Comma) || view[ap + 1].is(TokenKind::EndOfLine)) &&
        !callFollows(view, ap + 1)) {
      ExpressionNode lent;
      lent.kind = Kind::Lendable;
      lent.nameId = context_.names.intern(view[ap].text);
      lent.column = view[ap].column;
      arguments.push_back(add(std::move(lent)));
      lendable = true;
      ++ap;
      if (view[ap].is(TokenKind::Comma)) ++ap;
      continue;
    }
    const int32_t root = expression(view, ap);
    arguments.push_back(root);
    if (out_.alwaysFails(root)) return failThrough(arguments);
    if (view[ap].is(TokenKind::EndOfLine)) break;
    if (view[ap].is(TokenKind::Comma)) ++ap;
  }
  pos = close + 1;

  const auto count = static_cast<int>(arguments.size());
  if (count < entry.minArgs || count > entry.maxArgs)
    return fail(arguments, ScriptError::WrongArgumentCount, name.column);
  if (!entry.handler) {
    const int32_t node = fail(arguments, ScriptError::NotAvailable, 0);
    ExpressionNode& n = out_.nodes[static_cast<size_t>(node)];
    n.flags |= ExpressionNode::kWithText;
    n.value.setString(entry.name);
    return node;
  }
  ExpressionNode n;
  n.kind = Kind::Builtin;
  n.column = name.column;
  n.builtin = &entry;
  if (lendable) n.flags = ExpressionNode::kHasLendable;
  return callNode(std::move(n), arguments);
}

int32_t ExpressionCompiler::userCall(const TokenView& t, int& pos) {
  const Token& name = t[pos];
  const int32_t row = context_.functions.rowOfUpper(name.text);
  if (row < 0) return fail({}, ScriptError::UnknownFunction, name.column);
  const UserFunction& function = context_.functions.at(row);
  if (!t[pos + 1].is(TokenKind::LeftParen)) return fail({}, ScriptError::ErrorParsingCall, name.column);
  const int close = callClose(t, pos);
  if (close < 0) return fail({}, ScriptError::ErrorParsingCall, name.column);

  const TokenView args{t.list, close};
  std::vector<int32_t> arguments;  // -1 for a parameter given as Default
  std::vector<int32_t> written;    // the arguments that run
  bool hasRef = false;
  bool takesDefaults = false;
  int ap = pos + 2;
  for (const UserParameter& param : function.params) {
    const Token& start = args[ap];
    if (start.is(TokenKind::EndOfLine)) {
      // The parameters left out take their defaults.
      if (!param.hasDefault) return fail(written, ScriptError::WrongArgumentCount, name.column);
      takesDefaults = true;
      break;
    }
    const Token& after = args[ap + 1];
    if (context_.words.is(start, AddedWord::Default) &&
        (after.is(TokenKind::Comma) || after.is(TokenKind::EndOfLine))) {
      if (!param.hasDefault) return fail(written, ScriptError::ErrorInExpression, start.column);
      arguments.push_back(-1);
      takesDefaults = true;
      ++ap;
    } else if (!param.byRef) {
      const int32_t root = expression(args, ap);
      arguments.push_back(root);
      written.push_back(root);
      if (out_.alwaysFails(root)) return failThrough(written);
    } else {
      if (!start.is(TokenKind::Variable)) return fail(written, ScriptError::ExpectedVariableInCall, start.column);
      const int32_t ref = refArgument(args, ap);
      arguments.push_back(ref);
      written.push_back(ref);
      hasRef = true;
      if (out_.alwaysFails(ref)) return failThrough(written);
    }
    if (args[ap].is(TokenKind::Comma)) ++ap;
  }
  if (!args[ap].is(TokenKind::EndOfLine)) return fail(written, ScriptError::WrongArgumentCount, args[ap].column);
  pos = close + 1;

  ExpressionNode n;
  n.kind = Kind::UserCall;
  n.column = name.column;
  n.nameId = row;
  if (hasRef) n.flags |= ExpressionNode::kHasRef;
  if (takesDefaults) n.flags |= ExpressionNode::kTakesDefaults;
  return callNode(std::move(n), arguments);
}

// A ByRef argument at `pos` (a variable): `pos` ends where the argument
// ends when the run takes it as a whole variable or, with a subscript list
// after it, as an element.
int32_t ExpressionCompiler::refArgument(const TokenView& t, int& pos) {
  const Token& start = t[pos];
  ExpressionNode n;
  n.kind = Kind::RefArgument;
  n.nameId = context_.names.intern(start.text);
  if (static_cast<size_t>(n.nameId) < context_.maybeConstant.size() &&
      context_.maybeConstant[static_cast<size_t>(n.nameId)])
    n.flags |= ExpressionNode::kMaybeConstant;
  n.column = start.column;
  ++pos;
  auto argumentEnds = [](const Token& token) { return token.is(TokenKind::Comma) || token.is(TokenKind::EndOfLine); };
  n.nextColumn = t[pos].column;
  if (!argumentEnds(t[pos])) n.flags |= ExpressionNode::kNextBad;
  if (t[pos].is(TokenKind::LeftBracket)) {
    n.flags |= ExpressionNode::kBracket;
    n.bracketColumn = t[pos].column;
    std::vector<CompiledSubscript> list;
    int32_t unclosed = -1;
    subscripts(t, pos, list, unclosed);
    if (unclosed >= 0) {
      n.flags |= ExpressionNode::kSubscriptError;
      n.errorColumn = unclosed;
    }
    n.left = static_cast<int32_t>(out_.subscripts.size());
    n.right = static_cast<int32_t>(list.size());
    out_.subscripts.insert(out_.subscripts.end(), list.begin(), list.end());
    n.elementNextColumn = t[pos].column;
    if (!argumentEnds(t[pos])) n.flags |= ExpressionNode::kElementNextBad;
    // Taken whole, the `[` is what follows the name; taken as an element,
    // the list must be sound and end the argument.
    const bool elementFails = unclosed >= 0 || n.has(ExpressionNode::kElementNextBad) ||
                              (!list.empty() && out_.alwaysFails(list.back().root));
    if (elementFails) n.flags |= ExpressionNode::kAlwaysFails;
  } else if (n.has(ExpressionNode::kNextBad)) {
    n.flags |= ExpressionNode::kAlwaysFails;
  }
  return add(std::move(n));
}

}  // namespace wexlar

namespace wexlar {

namespace {

// Where `token` ends in its line (for a variable and a member, the only
// ones asked).
int32_t tokenEnd(const Token& token) { return token.column + 1 + static_cast<int32_t>(token.text.size()); }

}  // namespace

int32_t ExpressionCompiler::members(const TokenView& t, int& pos, int32_t object) {
  for (;;) {
    const ExpressionNode& before = out_.node(object);
    if (before.has(ExpressionNode::kAlwaysFails)) return object;
    const Token& next = t[pos];
    // A bracket right against a variable calls its default member; anywhere
    // else it is what it always was (after a member's name it is the
    // member's own argument list).
    const bool defaultCall = next.is(TokenKind::LeftParen) && before.kind == Kind::Variable &&
                             tokenEnd(t[pos - 1]) == next.column;
    if (!next.is(TokenKind::Member) && !defaultCall) return object;
    const bool reachable = before.kind == Kind::Variable || before.kind == Kind::Element ||
                           before.kind == Kind::Macro || before.kind == Kind::Builtin ||
                           before.kind == Kind::UserCall || before.kind == Kind::Member;
    if (!reachable) return fail({}, ScriptError::ErrorInExpression, next.column);
    object = member(t, pos, object);
  }
}

// One member access at `pos` on `object`: `pos` is on a Member token, or on
// the `(` of a default member's call.
int32_t ExpressionCompiler::member(const TokenView& t, int& pos, int32_t object) {
  ExpressionNode n;
  n.kind = Kind::Member;
  const Token& name = t[pos];
  int nameAt = pos;
  if (name.is(TokenKind::Member)) {
    n.column = name.column + 1;  // the caret goes on the name, past its `.`
    n.value.setString(name.text);
    ++pos;
  } else {
    n.column = name.column;
    n.value.setString({});
    nameAt = pos - 1;
  }
  std::vector<int32_t> arguments{object};
  // A failure runs what ran so far; a Default runs nothing.
  auto failing = [&](ScriptError error, int32_t column, bool reports) {
    std::vector<int32_t> ran;
    for (const int32_t root : arguments)
      if (root >= 0) ran.push_back(root);
    return reports ? fail(ran, error, column) : failThrough(ran);
  };
  if (t[pos].is(TokenKind::LeftParen)) {
    n.flags |= ExpressionNode::kMemberCall;
    const int close = callClose(t, nameAt);
    if (close < 0) return failing(ScriptError::ErrorParsingCall, t[pos].column, true);
    const TokenView view{t.list, close};
    int ap = pos + 1;
    while (!view[ap].is(TokenKind::EndOfLine)) {
      const Token& after = view[ap + 1];
      if (context_.words.is(view[ap], AddedWord::Default) &&
          (after.is(TokenKind::Comma) || after.is(TokenKind::EndOfLine))) {
        arguments.push_back(-1);
        ++ap;
      } else {
        const int32_t root = expression(view, ap);
        arguments.push_back(root);
        if (out_.alwaysFails(root)) return failing(ScriptError::ErrorInExpression, 0, false);
        if (view[ap].is(TokenKind::EndOfLine)) break;
        if (!view[ap].is(TokenKind::Comma)) return failing(ScriptError::ErrorInExpression, view[ap].column, true);
      }
      if (view[ap].is(TokenKind::Comma)) ++ap;
    }
    pos = close + 1;
  }
  return callNode(std::move(n), arguments);
}

}  // namespace wexlar

// Members of objects: compiling a line that starts with one, reading,
// calling and assigning them, and walking an object's items with For...In.
// The object itself is reached only through ObjectValue.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace wexlar {

namespace {

using Kind = CompiledLine::Kind;
using NodeKind = ExpressionNode::Kind;

// Where the subscripts `[..][..]` from `pos` end (`pos` itself without any).
int pastSubscripts(const TokenView& t, int pos) {
  // Each pass of the outer loop consumes one bracket group, counting depth so a nested group like
  // `[a[1]]` ends at its own closing bracket. For `$x [ 1 ] [ 2 ] .` with `pos` at the first `[`,
  // the result is the index of `.`.
  while (t[pos].is(TokenKind::LeftBracket)) {
    int depth = 0;
    for (;; ++pos) {
      // An unclosed bracket ends the scan at end-of-line, so the caller then sees EndOfLine rather
      // than a Member token.
      if (t[pos].is(TokenKind::EndOfLine)) return pos;
      if (t[pos].is(TokenKind::LeftBracket)) ++depth;
      if (t[pos].is(TokenKind::RightBracket) && --depth == 0) break;
    }
    // Steps past the closing bracket so the outer loop can look for a further subscript.
    ++pos;
  }
  return pos;
}

// What a failure report adds to its message: the member, the code in hex
// and its text.
std::string failureDetail(std::string_view name, const MemberFailure& failure) {
  // Sixteen bytes hold "0x", eight hex digits and the terminator; a code of 5 prints as
  // 0x00000005.
  char code[16];
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(failure.code));
  std::string detail;
  // forInObject passes an empty name, which leaves out the "name: " prefix.
  if (!name.empty()) detail.append(name).append(": ");
  detail.append(code);
  if (!failure.text.empty()) detail.append(", ").append(failure.text);
  return detail;
}

}  // namespace

// Returns false, having changed nothing, unless the name at `pos` is followed (after any
// subscripts) by a Member token or by a `(` touching it. That lets the caller try other statement
// forms.
bool Engine::compileMemberStatement(CompiledLine& line, ExpressionCompiler& compiler, const TokenView& t, int pos) {
  const int after = pastSubscripts(t, pos + 1);
  const Token& next = t[after];
  // The bracket must start exactly where the name token ends: a name at column 5 with text length
  // 3 needs the `(` at column 9.
  const bool adjacentBracket = after == pos + 1 && next.is(TokenKind::LeftParen) &&
                               next.column == t[pos].column + 1 + static_cast<int32_t>(t[pos].text.size());
  if (!next.is(TokenKind::Member) && !adjacentBracket) return false;
  int p = pos;
  // The whole member chain is parsed here, and `p` ends past it.
  const int32_t target = compiler.operand(t, p);
  // Only a chain whose outermost node is a member access, followed by `=`, is an assignment.
  if (line.code.node(target).kind == NodeKind::Member && t[p].is(TokenKind::Equal)) {
    ++p;
    line.kind = Kind::AssignMember;
    line.target = target;
    line.value = compiler.expression(t, p);
    // When the value always fails, no trailing-text error is kept: assignMember evaluates the
    // value before reportStatic, so the value's own failure is what gets reported.
    line.error = line.code.alwaysFails(line.value) ? StaticError{} : [&] {
      return t[p].is(TokenKind::EndOfLine) ? StaticError{}
                                           : StaticError{true, ScriptError::TextAfterStatement, t[p].column};
    }();
    return true;
  }
  // A member read or called for its effect alone.
  line.kind = Kind::Evaluate;
  line.value = target;
  // The line still compiles; the trailing-text error is held in `line.error` for run time.
  if (!t[p].is(TokenKind::EndOfLine)) line.error = StaticError{true, ScriptError::TextAfterStatement, t[p].column};
  return true;
}

int Engine::evaluateMember(const CompiledExpression& e, const ExpressionNode& n, Variant& out,
                           const Variant* assigned) {
  // The node's arguments start at `n.left`: slot 0 is the object expression, and slots 1 to
  // `n.right - 1` are the member's arguments.
  const auto root = [&](int32_t i) { return e.arguments[static_cast<size_t>(n.left + i)]; };
  Variant object;
  if (evaluateNode(e, root(0), object)) return 1;
  ObjectValue* target = object.asObject();
  if (!target) return reportError(ScriptError::NotAnObject, n.column);

  // For `$o.m($a, , 3)`, `n.right` is 4 and count is 3, and the omitted middle slot holds a
  // negative index.
  const auto count = static_cast<size_t>(n.right - 1);
  std::vector<Variant> arguments(count);
  std::vector<uint8_t> flags(count, 0);
  for (size_t i = 0; i < count; ++i) {
    const int32_t argument = root(static_cast<int32_t>(i) + 1);
    if (argument < 0) {
      flags[i] = member_argument::kMissing;
      continue;
    }
    if (evaluateNode(e, argument, arguments[i])) return 1;
    // Only a plain variable may receive a value the object writes back.
    if (e.node(argument).kind == NodeKind::Variable) flags[i] = member_argument::kAssignable;
  }
  Variant value;
  // The assigned value is copied into a local, so `request.assigned` points at a Variant owned by
  // this frame.
  if (assigned) value.copyFrom(*assigned);

  MemberRequest request;
  request.action = assigned                                   ? MemberAction::Put
                   : n.has(ExpressionNode::kMemberCall)        ? MemberAction::Call
                                                               : MemberAction::Get;
  request.name = n.value.toText();
  request.arguments = arguments;
  request.argumentFlags = flags;
  request.assigned = assigned ? &value : nullptr;
  MemberFailure failure;
  Variant result;
  // On success, @error is cleared. On failure, memberFailed decides between going on and stopping.
  if (!target->invoke(request, result, failure)) return memberFailed(n, failure, out);
  errorCode_ = 0;
  // Variables handed to parameters the object writes take what it wrote.
  for (size_t i = 0; i < count; ++i) {
    // kWritten is set by the object's invoke on parameters it wrote.
    if (!(flags[i] & member_argument::kWritten)) continue;
    const int32_t id = e.node(root(static_cast<int32_t>(i) + 1)).nameId;
    // maybeConstant is a cheap pre-filter from scanAddedWords; only ids it marks pay for the scope
    // lookup.
    if (maybeConstant(id) && variables.isConstant(id, ScopeMode::Nearest)) continue;
    if (Variant* variable = variables.lookup(id, ScopeMode::Nearest)) *variable = std::move(arguments[i]);
  }
  out = std::move(result);
  return 0;
}

// With COMErrorsFatal off, the failure only sets @error and yields "", and returning 0 lets the
// script go on. Otherwise the report names the member, or "default member" when the name is empty.
int Engine::memberFailed(const ExpressionNode& n, const MemberFailure& failure, Variant& out) {
  if (!options.comErrorsFatal) {
    errorCode_ = failure.code;
    out.setString({});
    return 0;
  }
  const std::string_view name = n.value.toText();
  return reportErrorWithDetail(ScriptError::ObjectCallFailed, n.column,
                               failureDetail(name.empty() ? "default member" : name, failure));
}

int Engine::assignMember(const CompiledLine& line) {
  // The value runs first, then the object and the member's arguments.
  const CompiledExpression& e = line.code;
  // The value runs first; the static error and then the object and its arguments follow, so a
  // failing value hides both.
  Variant value;
  if (evaluateNode(e, line.value, value)) return 1;
  if (reportStatic(line.error)) return 1;
  Variant ignored;
  // A Put's result is not used.
  return evaluateMember(e, e.node(line.target), ignored, &value);
}

// An empty enumeration sets `next` past the loop's end line and pushes no frame. Otherwise the
// first item goes to the variable, and the frame keeps the enumerator in `endValue` for
// stepEnumerator.
int Engine::forInObject(const CompiledLine& line, ObjectValue& object, Variant& variable, int& next) {
  Variant enumerator;
  MemberFailure failure;
  if (!object.enumerate(enumerator, failure))
    return reportErrorWithDetail(ScriptError::ObjectNotEnumerable, line.bracketColumn, failureDetail({}, failure));
  Variant item;
  if (!enumerator.asObject()->next(item)) {
    next = line.endLine + 1;
    return 0;
  }
  variable = std::move(item);
  pushForInFrame(line).endValue = std::move(enumerator);
  return 0;
}

// Once exhausted, the frame is popped and `next` is left as the caller set it. Otherwise execution
// jumps to the first body line after the loop's start line.
int Engine::stepEnumerator(BlockFrame& frame, Variant& variable, int& next) {
  Variant item;
  if (!frame.endValue.asObject()->next(item)) {
    blocks_.pop_back();  // the loop ends
    return 0;
  }
  variable = std::move(item);
  next = frame.startLine + 1;
  return 0;
}

}  // namespace wexlar

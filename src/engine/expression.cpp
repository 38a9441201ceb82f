// The expression evaluator: an operator-precedence (shift-reduce) parser
// driven by a fixed action table, with an operand stack and an operator stack.
// Both stacks live in the engine and are shared by nested evaluations (each
// works above the height it found), so evaluating allocates nothing once the
// stacks have grown.
#include <windows.h>

#include <cstdint>
#include <optional>

#include "engine/engine.h"
#include "engine/expression_operators.h"
#include "engine/macros.h"

namespace wexlar {

using namespace expression;

namespace {

// Environment expansion of a string literal: %NAME% and %%.
bool expandEnvironment(std::string_view text, std::string& out) {
  if (text.find('%') == std::string_view::npos) return false;
  out.clear();
  for (size_t i = 0; i < text.size();) {
    if (text[i] != '%') {
      out += text[i++];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '%') {
      out += '%';
      i += 2;
      continue;
    }
    size_t close = text.find('%', i + 1);
    std::string name(text.substr(i + 1, close == std::string_view::npos ? std::string_view::npos
                                                                        : close - i - 1));
    i = close == std::string_view::npos ? text.size() : close + 1;
    char value[4096];
    DWORD n = GetEnvironmentVariableA(name.c_str(), value, sizeof value);
    if (n > 0 && n < 4095) out.append(value, n);
  }
  return true;
}

}  // namespace

// Variable and macro expansion of a string literal: $name$, @name@, $$, @@.
bool Engine::expandVariables(std::string_view text, std::string& out) {
  if (text.find_first_of("$@") == std::string_view::npos) return false;
  out.clear();
  bool changed = false;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c != '$' && c != '@') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == c) {
      out += c;
      i += 2;
      if (c == '$') changed = true;
      continue;
    }
    const size_t close = text.find(c, i + 1);
    if (close == std::string_view::npos) return true;  // cut short: the text so far
    const std::string_view name = text.substr(i + 1, close - i - 1);
    i = close + 1;
    changed = true;
    if (c == '$') {
      if (const Variant* v = variables.lookup(name, ScopeMode::Nearest)) out += v->toText();
    } else {
      Variant value;
      if (lookupMacro(*this, name, value) == 0) out += value.toText();
    }
  }
  return changed;
}

int Engine::fetchOperand(const TokenView& t, int& pos, Variant& out) {
  const Token& token = t[pos];
  switch (token.kind) {
    case TokenKind::Int32Literal:
      out.setInt32(token.int32Value());
      ++pos;
      return 0;
    case TokenKind::Int64Literal:
      out.setInt64(token.int64Value());
      ++pos;
      return 0;
    case TokenKind::DoubleLiteral:
      out.setDouble(token.doubleValue());
      ++pos;
      return 0;
    case TokenKind::StringLiteral: {
      ++pos;
      if (!options.expandEnvStrings && !options.expandVarStrings) {
        out.copyFrom(token.literal);
        return 0;
      }
      std::string text = token.text;
      std::string expanded;
      if (options.expandEnvStrings && expandEnvironment(text, expanded)) text.swap(expanded);
      if (options.expandVarStrings && expandVariables(text, expanded)) text.swap(expanded);
      out.setString(text);
      return 0;
    }
    case TokenKind::Variable:
      return readVariable(t, pos, out);
    case TokenKind::Macro:
      if (evaluateMacro(*this, token, out) != 0) return 1;
      ++pos;
      return 0;
    case TokenKind::Builtin:
      return callBuiltin(t, pos, out);
    case TokenKind::FunctionName:
      return callUserFunction(t, pos, out);
    default:
      return reportError(ScriptError::ErrorInExpression, token.column);
  }
}

bool Engine::reduceTop(size_t valueBase) {
  const uint8_t op = operatorStack_.back();
  const size_t available = valueStack_.size() - valueBase;
  if (op == kNot || op == kNegate) {
    if (available < 1) return false;
    operatorStack_.pop_back();
    Variant& v = valueStack_.back();
    if (op == kNot)
      v.logicalNot();
    else
      negate(v);
    return true;
  }
  if (available < 2) return false;
  operatorStack_.pop_back();
  applyBinary(op, valueStack_[valueStack_.size() - 2], valueStack_.back());
  valueStack_.pop_back();
  return true;
}

int Engine::evaluate(const TokenView& t, int& pos, Variant& out) {
  bool compiled = false;
  const int status = evaluateCompiled(t, pos, out, compiled);
  if (compiled) return status;

  const int startColumn = t[pos].column;
  const size_t valueBase = valueStack_.size();
  const size_t operatorBase = operatorStack_.size();
  bool afterOperand = false;  // an operand or `)` came last

  // Most expressions are one operand, or two joined by one operator: those
  // are worked out here without the stacks. A longer one goes on through the
  // stacks from the state the parser would have reached by then.
  // The first operand is fetched straight into `out` (callers hand in a
  // value of their own, which is only read once the expression is done).
  if (isOperand(t[pos].kind)) {
    Variant& left = out;
    if (fetchOperand(t, pos, left)) return 1;
    if (endsAfterOperand(t[pos])) return 0;
    const uint8_t code = operatorCode(t[pos], true);
    if (isPlainBinary(code) && isOperand(t[pos + 1].kind)) {
      ++pos;
      Variant right;
      if (fetchOperand(t, pos, right)) return 1;
      if (endsAfterOperand(t[pos])) {
        applyBinary(code, left, right);
        return 0;
      }
      operatorStack_.push_back(kEnd);
      operatorStack_.push_back(code);
      valueStack_.push_back(std::move(left));
      valueStack_.push_back(std::move(right));
    } else {
      operatorStack_.push_back(kEnd);
      valueStack_.push_back(std::move(left));
    }
    afterOperand = true;
  } else {
    operatorStack_.push_back(kEnd);
  }

  // Reports `error` at the expression's start (None: already reported).
  auto fail = [&](std::optional<ScriptError> error) {
    if (error) reportError(*error, startColumn);
    valueStack_.resize(valueBase);
    operatorStack_.resize(operatorBase);
    return 1;
  };

  for (;;) {
    const Token& token = t[pos];
    if (isOperand(token.kind)) {
      Variant value;
      if (fetchOperand(t, pos, value)) return fail(std::nullopt);
      valueStack_.push_back(std::move(value));
      afterOperand = true;
      continue;
    }
    const uint8_t code = operatorCode(token, afterOperand);
    if (code != kEnd) ++pos;
    afterOperand = code == kClose;

    bool shifted = false;
    for (;;) {
      const Action action = kActions[operatorStack_.back()][code];
      if (action == S) {
        operatorStack_.push_back(code);
        shifted = true;
        break;
      }
      if (action == R) {
        if (!reduceTop(valueBase)) return fail(ScriptError::ErrorInExpression);
        continue;
      }
      if (action == C) {
        while (operatorStack_.back() != kOpen) {
          if (operatorStack_.back() == kEnd) return fail(ScriptError::UnbalancedBrackets);
          if (!reduceTop(valueBase)) return fail(ScriptError::ErrorInExpression);
        }
        operatorStack_.pop_back();
        break;
      }
      if (action == A) {
        if (valueStack_.size() - valueBase != 1) return fail(ScriptError::ErrorInExpression);
        out = std::move(valueStack_.back());
        valueStack_.pop_back();
        operatorStack_.resize(operatorBase);
        return 0;
      }
      return fail(action == E7 ? ScriptError::MissingRightBracket : ScriptError::UnbalancedBrackets);
    }

    if (shifted && (code == kAnd || code == kOr) && valueStack_.size() > valueBase) {
      Variant& left = valueStack_.back();
      const bool truth = left.isTrue();
      if ((code == kOr && truth) || (code == kAnd && !truth)) {
        if (!skipRightOperand(t, pos)) return fail(ScriptError::ErrorInExpression);
        left.setInt32(code == kOr ? 1 : 0);
        operatorStack_.pop_back();
        afterOperand = true;
      }
    }
  }
}

int Engine::evaluateCondition(const TokenView& t, int& pos, bool& truth) {
  Variant value;
  if (evaluate(t, pos, value)) return 1;
  truth = value.isTrue();
  return 0;
}

}  // namespace wexlar

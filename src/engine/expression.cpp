// The expression evaluator: an operator-precedence (shift-reduce) parser
// driven by a fixed action table, with an operand stack and an operator stack.
// Both stacks live in the engine and are shared by nested evaluations (each
// works above the height it found), so evaluating allocates nothing once the
// stacks have grown.
#include <windows.h>

#include <cstdint>
#include <optional>

#include "core/number_power.h"
#include "engine/engine.h"
#include "engine/macros.h"

namespace wexlar {

namespace {

// Operator codes (rows and columns of the action table).
enum Op : uint8_t {
  kLess = 0,
  kGreater = 1,
  kLessEqual = 2,
  kGreaterEqual = 3,
  kNotEqual = 4,
  kEqual = 5,
  kStrictEqual = 6,
  kAnd = 7,
  kOr = 8,
  kConcat = 9,
  kNot = 10,
  kPlus = 11,
  kMinus = 12,
  kMultiply = 13,
  kDivide = 14,
  kPower = 15,
  kNegate = 16,
  kOpen = 17,
  kClose = 18,
  kEnd = 19,
};

enum Action : uint8_t { S, R, C, A, E7, E9 };  // shift, reduce, close, accept, 107, 109

// Rows by the operator on top of the stack; the `)` row is never used.
constexpr Action kActions[20][20] = {
    // <  >  <= >= <> =  == AN OR &  NT +  -  *  /  ^  u- (  )  end
    {R, R, R, R, R, R, R, R, R, S, S, S, S, S, S, S, S, S, C, R},  // <
    {R, R, R, R, R, R, R, R, R, S, S, S, S, S, S, S, S, S, C, R},  // >
    {R, R, R, R, R, R, R, R, R, S, S, S, S, S, S, S, S, S, C, R},  // <=
    {R, R, R, R, R, R, R, R, R, S, S, S, S, S, S, S, S, S, C, R},  // >=
    {R, R, R, R, R, R, R, R, R, S, S, S, S, S, S, S, S, S, C, R},  // <>
    {R, R, R, R, R, R, R, R, R, S, S, S, S, S, S, S, S, S, C, R},  // =
    {R, R, R, R, R, R, R, R, R, S, S, S, S, S, S, S, S, S, C, R},  // ==
    {S, S, S, S, S, S, S, R, R, S, S, S, S, S, S, S, S, S, C, R},  // AND
    {S, S, S, S, S, S, S, R, R, S, S, S, S, S, S, S, S, S, C, R},  // OR
    {R, R, R, R, R, R, R, R, R, R, S, S, S, S, S, S, S, S, C, R},  // &
    {R, R, R, R, R, R, R, R, R, R, S, R, R, R, R, R, S, S, C, R},  // NOT
    {R, R, R, R, R, R, R, R, R, R, S, R, R, S, S, S, S, S, C, R},  // +
    {R, R, R, R, R, R, R, R, R, R, S, R, R, S, S, S, S, S, C, R},  // -
    {R, R, R, R, R, R, R, R, R, R, S, R, R, R, R, S, S, S, C, R},  // *
    {R, R, R, R, R, R, R, R, R, R, S, R, R, R, R, S, S, S, C, R},  // /
    {R, R, R, R, R, R, R, R, R, R, S, R, R, R, R, R, S, S, C, R},  // ^
    {R, R, R, R, R, R, R, R, R, R, S, R, R, R, R, R, S, S, C, R},  // unary -
    {S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, C, E7},  // (
    {R, R, R, R, R, R, R, R, R, R, R, R, R, R, R, R, R, R, R, R},   // ) (unused)
    {S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, E9, A},  // end marker
};

// The operator code of a token, given whether an operand (or `)`) came just
// before it; kEnd for anything that is neither operand nor operator.
uint8_t operatorCode(const Token& token, bool afterOperand) {
  switch (token.kind) {
    case TokenKind::Less: return kLess;
    case TokenKind::Greater: return kGreater;
    case TokenKind::LessEqual: return kLessEqual;
    case TokenKind::GreaterEqual: return kGreaterEqual;
    case TokenKind::NotEqual: return kNotEqual;
    case TokenKind::Equal: return kEqual;
    case TokenKind::StrictEqual: return kStrictEqual;
    case TokenKind::Concat: return kConcat;
    case TokenKind::Plus: return kPlus;
    case TokenKind::Minus: return afterOperand ? kMinus : kNegate;
    case TokenKind::Multiply: return kMultiply;
    case TokenKind::Divide: return kDivide;
    case TokenKind::Power: return kPower;
    case TokenKind::LeftParen: return kOpen;
    case TokenKind::RightParen: return kClose;
    case TokenKind::Keyword:
      switch (token.keyword()) {
        case Keyword::And: return kAnd;
        case Keyword::Or: return kOr;
        case Keyword::Not: return kNot;
        default: return kEnd;
      }
    default: return kEnd;
  }
}

bool isOperand(TokenKind kind) {
  switch (kind) {
    case TokenKind::StringLiteral:
    case TokenKind::Int32Literal:
    case TokenKind::Int64Literal:
    case TokenKind::DoubleLiteral:
    case TokenKind::Variable:
    case TokenKind::Macro:
    case TokenKind::Builtin:
    case TokenKind::FunctionName:
      return true;
    default:
      return false;
  }
}

// A token that ends an expression right after an operand: the action table
// would accept there.
bool endsAfterOperand(const Token& token) {
  return operatorCode(token, true) == kEnd && !isOperand(token.kind);
}

// A binary operator whose operands are evaluated both (not AND/OR).
bool isPlainBinary(uint8_t code) {
  return code <= kStrictEqual || (code >= kConcat && code <= kPower && code != kNot);
}

// b ^ e: always a Double.
void power(Variant& left, const Variant& right) {
  left.setDouble(raisePower(left.toDouble(), right.toDouble(), right.isInteger(), right.toInt32()));
}

void negate(Variant& value) {
  if (value.isInt32() && value.int32Value() != INT32_MIN) {
    value.setInt32(-value.int32Value());
    return;
  }
  value.multiply(Variant(int32_t{-1}));
}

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

// Comparisons and +, -, * of two Int32 values, the commonest case, worked
// out here; false for anything else. Sums, differences and products that
// leave the Int32 range become Int64, as in the general operators.
static bool applyInt32(uint8_t op, Variant& left, const Variant& right) {
  if (!left.isInt32() || !right.isInt32()) return false;
  const int64_t a = left.int32Value(), b = right.int32Value();
  int64_t result = 0;
  switch (op) {
    case kLess: result = a < b; break;
    case kGreater: result = a > b; break;
    case kLessEqual: result = a <= b; break;
    case kGreaterEqual: result = a >= b; break;
    case kNotEqual: result = a != b; break;
    case kEqual: result = a == b; break;
    case kPlus: result = a + b; break;
    case kMinus: result = a - b; break;
    case kMultiply: result = a * b; break;
    default: return false;
  }
  if (result >= INT32_MIN && result <= INT32_MAX)
    left.setInt32(static_cast<int32_t>(result));
  else
    left.setInt64(result);
  return true;
}

// left = left <op> right for a binary operator.
static void applyBinary(uint8_t op, Variant& left, const Variant& right) {
  if (applyInt32(op, left, right)) return;
  switch (op) {
    case kLess: left.setInt32(left.lessThan(right) ? 1 : 0); break;
    case kGreater: left.setInt32(left.greaterThan(right) ? 1 : 0); break;
    case kLessEqual: left.setInt32(left.lessOrEqual(right) ? 1 : 0); break;
    case kGreaterEqual: left.setInt32(left.greaterOrEqual(right) ? 1 : 0); break;
    case kNotEqual: left.setInt32(left.looseEquals(right) ? 0 : 1); break;
    case kEqual: left.setInt32(left.looseEquals(right) ? 1 : 0); break;
    case kStrictEqual: left.setInt32(left.strictEquals(right) ? 1 : 0); break;
    case kAnd: left.setInt32(left.isTrue() && right.isTrue() ? 1 : 0); break;
    case kOr: left.setInt32(left.isTrue() || right.isTrue() ? 1 : 0); break;
    case kConcat: left.concat(right); break;
    case kPlus: left.add(right); break;
    case kMinus: left.subtract(right); break;
    case kMultiply: left.multiply(right); break;
    case kDivide: left.divide(right); break;
    case kPower: power(left, right); break;
    default: break;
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

// Skips the right operand of a decided AND/OR. False when the line ends
// inside brackets.
static bool skipRightOperand(const TokenView& t, int& pos) {
  int depth = 0;
  for (;;) {
    const Token& token = t[pos];
    switch (token.kind) {
      case TokenKind::LeftParen:
        ++depth;
        ++pos;
        continue;
      case TokenKind::RightParen:
        if (--depth < 0) return true;
        ++pos;
        continue;
      case TokenKind::EndOfLine:
        return depth == 0;
      default:
        break;
    }
    if (depth > 0) {
      ++pos;
      continue;
    }
    if (token.kind == TokenKind::Comma) return true;
    if (token.kind == TokenKind::Keyword && token.keyword() != Keyword::Not) return true;
    ++pos;
  }
}

int Engine::evaluate(const TokenView& t, int& pos, Variant& out) {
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

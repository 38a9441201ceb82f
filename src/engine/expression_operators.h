#pragma once
// The operators of the expression language, shared by the evaluator that reads
// a line's tokens and by the compiler that turns an expression into a tree
// once: operator codes, the precedence (action) table, how tokens map to
// them, and the operations themselves on two values.
#include <cstdint>

#include "core/number_power.h"
#include "core/variant.h"
#include "script/token.h"

namespace wexlar::expression {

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
inline uint8_t operatorCode(const Token& token, bool afterOperand) {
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

inline bool isOperand(TokenKind kind) {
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
inline bool endsAfterOperand(const Token& token) {
  return operatorCode(token, true) == kEnd && !isOperand(token.kind);
}

// A binary operator whose operands are evaluated both (not AND/OR).
inline bool isPlainBinary(uint8_t code) {
  return code <= kStrictEqual || (code >= kConcat && code <= kPower && code != kNot);
}

// b ^ e: always a Double.
inline void power(Variant& left, const Variant& right) {
  left.setDouble(raisePower(left.toDouble(), right.toDouble(), right.isInteger(), right.toInt32()));
}

inline void negate(Variant& value) {
  if (value.isInt32() && value.int32Value() != INT32_MIN) {
    value.setInt32(-value.int32Value());
    return;
  }
  value.multiply(Variant(int32_t{-1}));
}

// Comparisons and +, -, * of two Int32 values, the commonest case, worked
// out here; false for anything else. Sums, differences and products that
// leave the Int32 range become Int64, as in the general operators.
inline bool applyInt32(uint8_t op, Variant& left, const Variant& right) {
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

// `a <op> b` for one of the six ordering comparisons (kLess..kEqual, not
// kStrictEqual), as the operators give it for two numbers: not-a-number is
// unequal to everything and neither less nor greater.
template <class T>
bool compareValues(uint8_t op, T a, T b) {
  switch (op) {
    case kLess: return a < b;
    case kGreater: return a > b;
    case kLessEqual: return a <= b;
    case kGreaterEqual: return a >= b;
    case kNotEqual: return !(a == b);
    default: return a == b;
  }
}

// Comparisons and arithmetic of two numbers at least one of which is a
// Double (or a division of any two Int32/Double values), worked out in
// doubles as the general operators would; false for anything else.
inline bool applyDouble(uint8_t op, Variant& left, const Variant& right) {
  double a = 0, b = 0;
  if (left.isDouble()) a = left.doubleValue();
  else if (left.isInt32()) a = left.int32Value();
  else return false;
  if (right.isDouble()) b = right.doubleValue();
  else if (right.isInt32()) b = right.int32Value();
  else return false;
  if (op <= kEqual) {
    left.setInt32(compareValues(op, a, b));
    return true;
  }
  switch (op) {
    case kPlus: left.setDouble(a + b); return true;
    case kMinus: left.setDouble(a - b); return true;
    case kMultiply: left.setDouble(a * b); return true;
    case kDivide: left.setDouble(a / b); return true;
    default: return false;
  }
}

// left = left <op> right for a binary operator.
inline void applyBinary(uint8_t op, Variant& left, const Variant& right) {
  if (applyInt32(op, left, right) || applyDouble(op, left, right)) return;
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

// applyBinary with the Int32 case worked out in the caller's own code.
[[gnu::always_inline]] inline void applyBinaryInline(uint8_t op, Variant& left, const Variant& right) {
  if (!applyInt32(op, left, right)) applyBinary(op, left, right);
}

// The truth of `left <comparison> right` for two Int32 or Double values,
// as the operators give it; false in `decided` for any other pair.
[[gnu::always_inline]] inline bool compareNumbers(uint8_t op, const Variant& left, const Variant& right, bool& decided) {
  decided = true;
  if (left.isInt32() && right.isInt32()) return compareValues(op, left.int32Value(), right.int32Value());
  if ((left.isDouble() || left.isInt32()) && (right.isDouble() || right.isInt32()))
    return compareValues(op, left.toDouble(), right.toDouble());
  decided = false;
  return false;
}

// The truth of `left <comparison> right` for any two values: numbers
// directly, anything else through the comparisons of Variant, as the
// operators give them (no copy of either).
[[gnu::always_inline]] inline bool comparisonTruth(uint8_t op, const Variant& left, const Variant& right) {
  bool decided = false;
  const bool truth = compareNumbers(op, left, right, decided);
  if (decided) return truth;
  if (op >= kNotEqual && left.isString() && right.isString()) return left.stringsEqual(right) == (op == kEqual);
  switch (op) {
    case kLess: return left.lessThan(right);
    case kGreater: return left.greaterThan(right);
    case kLessEqual: return left.lessOrEqual(right);
    case kGreaterEqual: return left.greaterOrEqual(right);
    case kNotEqual: return !left.looseEquals(right);
    default: return left.looseEquals(right);
  }
}

// Skips the right operand of a decided AND/OR. False when the line ends
// inside brackets.
template <class View>
bool skipRightOperand(const View& t, int& pos) {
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

}  // namespace wexlar::expression

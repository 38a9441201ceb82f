// The expression compiler: the evaluator's shift-reduce parse, run once over
// the tokens, building nodes where the evaluator would compute values.
#include "engine/compiled_expression.h"

#include <utility>

#include "core/array_value.h"
#include "engine/expression_operators.h"

namespace wexlar {

namespace {

using namespace expression;
using Kind = ExpressionNode::Kind;

// An operator waiting on the parse stack. For AND/OR, `skipStop` is where
// the evaluator's skip of a decided right operand would stop.
struct PendingOperator {
  uint8_t code;
  int32_t skipStop;
};

class Compiler {
 public:
  Compiler(const TokenView& t, CompiledExpression& out, const UserFunctionTable& functions)
      : t_(t), out_(out), functions_(functions) {}

  // Parses the expression at `pos`; `pos` ends on the token that ended it.
  bool expression(int& pos, int32_t& root) {
    std::vector<int32_t> values;
    std::vector<PendingOperator> operators{{kEnd, -1}};
    bool afterOperand = false;
    for (;;) {
      const Token& token = t_[pos];
      if (isOperand(token.kind)) {
        int32_t node = 0;
        if (!operand(pos, node)) return false;
        values.push_back(node);
        afterOperand = true;
        continue;
      }
      const int tokenIndex = pos;
      const uint8_t code = operatorCode(token, afterOperand);
      if (code != kEnd) ++pos;
      afterOperand = code == kClose;

      bool shifted = false;
      for (;;) {
        const Action action = kActions[operators.back().code][code];
        if (action == S) {
          operators.push_back({code, -1});
          shifted = true;
          break;
        }
        if (action == R) {
          if (!reduce(values, operators, tokenIndex)) return false;
          continue;
        }
        if (action == C) {
          while (operators.back().code != kOpen) {
            if (operators.back().code == kEnd) return false;
            if (!reduce(values, operators, tokenIndex)) return false;
          }
          operators.pop_back();
          break;
        }
        if (action == A) {
          if (values.size() != 1) return false;
          root = values.back();
          return true;
        }
        return false;  // a bracket error: the evaluator reports it
      }

      if (shifted && (code == kAnd || code == kOr)) {
        // The evaluator decides AND/OR once the left operand is complete and
        // may skip the right one; that skip must end where the parse ends it.
        if (values.empty()) return false;
        int stop = pos;
        if (!skipRightOperand(t_, stop)) return false;
        operators.back().skipStop = stop;
      }
    }
  }

 private:
  int32_t add(ExpressionNode node) {
    out_.nodes.push_back(std::move(node));
    return static_cast<int32_t>(out_.nodes.size() - 1);
  }

  bool operand(int& pos, int32_t& node) {
    const Token& token = t_[pos];
    ExpressionNode n;
    n.pos = pos;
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
        n.value.copyFrom(token.literal);
        ++pos;
        break;
      case TokenKind::Variable:
        n.nameId = token.nameId;
        ++pos;
        if (t_[pos].is(TokenKind::LeftBracket)) return element(pos, std::move(n), node);
        n.kind = Kind::Variable;
        break;
      case TokenKind::Macro:
        n.kind = Kind::Operand;
        ++pos;
        break;
      case TokenKind::Builtin:
      case TokenKind::FunctionName: {
        if (!t_[pos + 1].is(TokenKind::LeftParen)) return false;
        const int close = token.close;
        if (close < 0 || close >= t_.end) return false;
        n.kind = Kind::Operand;
        call(pos, close, n);
        pos = close + 1;
        break;
      }
      default:
        return false;
    }
    node = add(std::move(n));
    return true;
  }

  // `name[...]...` with `pos` on the first `[`.
  bool element(int& pos, ExpressionNode n, int32_t& node) {
    n.kind = Kind::Element;
    n.bracketColumn = t_[pos].column;
    std::vector<CompiledSubscript> subscripts;
    while (t_[pos].is(TokenKind::LeftBracket)) {
      ++pos;
      CompiledSubscript subscript;
      subscript.column = t_[pos].column;
      if (!expression(pos, subscript.root)) return false;
      if (!t_[pos].is(TokenKind::RightBracket)) return false;
      ++pos;
      subscripts.push_back(subscript);
    }
    if (subscripts.size() > static_cast<size_t>(ArrayValue::kMaxDimensions)) return false;
    n.left = static_cast<int32_t>(out_.subscripts.size());
    n.right = static_cast<int32_t>(subscripts.size());
    out_.subscripts.insert(out_.subscripts.end(), subscripts.begin(), subscripts.end());
    node = add(std::move(n));
    return true;
  }

  bool reduce(std::vector<int32_t>& values, std::vector<PendingOperator>& operators, int tokenIndex) {
    const PendingOperator pending = operators.back();
    ExpressionNode n;
    if (pending.code == kNot || pending.code == kNegate) {
      if (values.empty()) return false;
      n.kind = pending.code == kNot ? Kind::Not : Kind::Negate;
      n.left = values.back();
      values.back() = add(std::move(n));
      operators.pop_back();
      return true;
    }
    if (values.size() < 2) return false;
    if (pending.code == kAnd || pending.code == kOr) {
      if (pending.skipStop != tokenIndex) return false;
      n.kind = pending.code == kAnd ? Kind::And : Kind::Or;
    } else {
      n.kind = Kind::Binary;
      n.op = pending.code;
    }
    n.right = values.back();
    values.pop_back();
    n.left = values.back();
    values.back() = add(std::move(n));
    operators.pop_back();
    return true;
  }

  // The arguments of the call whose name is at `pos`, closed at `close`,
  // read as the call reads them: each through a view ending at the `)`,
  // separated by commas. False when any of them is left to the tokens.
  bool arguments(int pos, int close, std::vector<int32_t>& roots) {
    const TokenView view{t_.list, close};
    Compiler inner(view, out_, functions_);
    int ap = pos + 2;
    while (!view[ap].is(TokenKind::EndOfLine)) {
      int32_t root = 0;
      if (!inner.expression(ap, root)) return false;
      roots.push_back(root);
      if (view[ap].is(TokenKind::EndOfLine)) break;
      if (!view[ap].is(TokenKind::Comma)) return false;
      ++ap;
    }
    return true;
  }

  // A call at `pos` compiled with its arguments, or left a token operand
  // (for the statement parser's lending of arrays, ByRef parameters, and
  // anything it reports as an error).
  void call(int pos, int close, ExpressionNode& n) {
    const Token& token = t_[pos];
    std::vector<int32_t> roots;
    if (token.is(TokenKind::Builtin)) {
      const std::span<const BuiltinEntry> table = builtinTable();
      const auto index = static_cast<size_t>(token.builtinIndex());
      if (index >= table.size()) return;
      const BuiltinEntry& entry = table[index];
      if (!entry.handler || entry.inspectsOnly || !arguments(pos, close, roots)) return;
      const auto count = static_cast<int>(roots.size());
      if (count < entry.minArgs || count > entry.maxArgs) return;
      n.kind = Kind::Builtin;
      n.builtin = &entry;
    } else {
      const int32_t row = functions_.rowOfUpper(token.text);
      if (row < 0) return;
      const UserFunction& function = functions_.at(row);
      for (const UserParameter& param : function.params)
        if (param.byRef) return;
      if (!arguments(pos, close, roots) || roots.size() != function.params.size()) return;
      n.kind = Kind::UserCall;
      n.nameId = row;
    }
    n.left = static_cast<int32_t>(out_.arguments.size());
    n.right = static_cast<int32_t>(roots.size());
    out_.arguments.insert(out_.arguments.end(), roots.begin(), roots.end());
  }

  const TokenView& t_;
  CompiledExpression& out_;
  const UserFunctionTable& functions_;
};

}  // namespace

std::optional<CompiledExpression> compileExpression(const TokenView& t, int pos,
                                                    const UserFunctionTable& functions) {
  CompiledExpression compiled;
  compiled.viewEnd = t.end;
  Compiler compiler(t, compiled, functions);
  if (!compiler.expression(pos, compiled.root)) return std::nullopt;
  compiled.endPos = pos;
  return compiled;
}

}  // namespace wexlar

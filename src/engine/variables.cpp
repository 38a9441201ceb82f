// Variables in statements and expressions: reading a variable operand,
// resolving subscripts, the assignment statement and the declarations
// Dim/Local/Global/ReDim.
#include <array>

#include "core/array_ops.h"
#include "engine/engine.h"

namespace wexlar {

namespace {

constexpr int kMaxSubscripts = ArrayValue::kMaxDimensions;

}  // namespace

int Engine::collectSubscripts(const TokenView& t, int& pos, SubscriptList& subscripts) {
  subscripts.count = 0;
  subscripts.tooMany = false;
  while (t[pos].is(TokenKind::LeftBracket)) {
    ++pos;
    const int column = t[pos].column;
    Variant value;
    if (evaluate(t, pos, value)) return 1;
    const int32_t s = value.toInt32();
    if (s < 0) return reportError(ScriptError::BadSubscript, column);
    if (!t[pos].is(TokenKind::RightBracket)) return reportError(ScriptError::BadSubscript, t[pos - 1].column);
    ++pos;
    if (subscripts.count < kMaxSubscripts)
      subscripts.values[static_cast<size_t>(subscripts.count++)] = s;
    else
      subscripts.tooMany = true;
  }
  return 0;
}

Variant* Engine::elementAt(Variant& variable, const SubscriptList& subscripts) {
  ArrayValue* array = variable.asArray();
  if (!array || subscripts.tooMany) return nullptr;
  return array->element(
      std::span<const int32_t>(subscripts.values.data(), static_cast<size_t>(subscripts.count)));
}

int Engine::parseSubscripts(const TokenView& t, int& pos, Variant*& target, int variableColumn) {
  SubscriptList subscripts;
  if (collectSubscripts(t, pos, subscripts)) return 1;
  // The element is located only after every subscript was evaluated: a
  // subscript expression may have re-dimensioned the array.
  Variant* element = elementAt(*target, subscripts);
  if (!element) return reportError(ScriptError::SubscriptOutOfRange, variableColumn);
  target = element;
  return 0;
}

int Engine::readVariable(const TokenView& t, int& pos, Variant& result) {
  const Token& token = t[pos];
  Variant* variable = variables.lookup(token.nameId, ScopeMode::Nearest);
  if (!variable) return reportError(ScriptError::UndeclaredVariable, token.column);
  ++pos;
  if (variable->isArray()) {
    if (t[pos].is(TokenKind::LeftBracket)) {
      if (parseSubscripts(t, pos, variable, token.column)) return 1;
    }
    result.copyFrom(*variable);
    return 0;
  }
  result.copyFrom(*variable);
  if (t[pos].is(TokenKind::LeftBracket)) return reportError(ScriptError::SubscriptOnNonArray, t[pos].column);
  return 0;
}

int Engine::assignStatement(const TokenView& t, int pos) {
  const Token& token = t[pos];
  Variant* variable = variables.lookup(token.nameId, ScopeMode::Nearest);
  if (!variable) {
    if (options.mustDeclareVars) return reportError(ScriptError::UndeclaredVariable, token.column);
    if (t[pos + 1].is(TokenKind::LeftBracket)) return reportError(ScriptError::ArrayNotDimensioned, token.column);
    // The variable exists before the right-hand side runs.
    variable = variables.declare(token.nameId, Variant(std::string_view()), ScopeMode::Nearest);
  }
  ++pos;

  SubscriptList subscripts;
  const bool element = variable->isArray() && t[pos].is(TokenKind::LeftBracket);
  if (element) {
    if (collectSubscripts(t, pos, subscripts)) return 1;
    if (!elementAt(*variable, subscripts)) return reportError(ScriptError::SubscriptOutOfRange, token.column);
  }

  if (!t[pos].is(TokenKind::Equal)) return reportError(ScriptError::ExpectedEquals, t[pos].column);
  ++pos;
  if (!element && appendInPlace(t, pos, variable)) return 0;
  Variant value;
  if (evaluate(t, pos, value)) return 1;
  if (!t[pos].is(TokenKind::EndOfLine)) return reportError(ScriptError::TextAfterStatement, t[pos].column);

  // The right-hand side may have re-dimensioned or replaced the array, so the
  // element is located again; a variable's own Variant never moves.
  Variant* target = variable;
  if (element) {
    target = elementAt(*variable, subscripts);
    if (!target) return reportError(ScriptError::SubscriptOutOfRange, token.column);
  }
  *target = std::move(value);
  return 0;
}

// `$t = $t & a & b ...` where every appended operand is a literal or another
// plain variable: nothing on the right can fail or change `$t`, so the text is
// appended to the variable's own buffer instead of being copied whole (which
// would make building a long text quadratic). False when the line has any
// other shape; the caller then evaluates it normally.
bool Engine::appendInPlace(const TokenView& t, int pos, Variant* target) {
  if (options.expandEnvStrings || options.expandVarStrings) return false;
  const Token& first = t[pos];
  if (!first.is(TokenKind::Variable) || !t[pos + 1].is(TokenKind::Concat)) return false;
  if (variables.lookup(first.nameId, ScopeMode::Nearest) != target) return false;
  std::array<const Variant*, 16> sources{};
  std::array<const Token*, 16> literals{};
  int count = 0;
  for (int p = pos + 2;; p += 2) {
    if (count == static_cast<int>(sources.size())) return false;
    const Token& operand = t[p];
    switch (operand.kind) {
      case TokenKind::StringLiteral:
      case TokenKind::Int32Literal:
      case TokenKind::Int64Literal:
      case TokenKind::DoubleLiteral:
        literals[static_cast<size_t>(count)] = &operand;
        sources[static_cast<size_t>(count)] = nullptr;
        break;
      case TokenKind::Variable: {
        const Variant* source = variables.lookup(operand.nameId, ScopeMode::Nearest);
        if (!source || source == target || t[p + 1].is(TokenKind::LeftBracket)) return false;
        sources[static_cast<size_t>(count)] = source;
        break;
      }
      default:
        return false;
    }
    ++count;
    if (t[p + 1].is(TokenKind::EndOfLine)) break;
    if (!t[p + 1].is(TokenKind::Concat)) return false;
  }
  for (int i = 0; i < count; ++i) {
    if (const Variant* source = sources[static_cast<size_t>(i)]) {
      target->concat(*source);
      continue;
    }
    const Token& literal = *literals[static_cast<size_t>(i)];
    switch (literal.kind) {
      case TokenKind::StringLiteral: target->appendText(literal.text); break;
      case TokenKind::Int32Literal: target->concat(Variant(literal.int32Value())); break;
      case TokenKind::Int64Literal: target->concat(Variant(literal.int64Value())); break;
      default: target->concat(Variant(literal.doubleValue())); break;
    }
  }
  return true;
}

int Engine::declareStatement(const TokenView& t, int pos) {
  const Keyword keyword = t[pos].keyword();
  const bool redim = keyword == Keyword::ReDim;
  const ScopeMode mode = keyword == Keyword::Local    ? ScopeMode::Local
                         : keyword == Keyword::Global ? ScopeMode::Global
                                                      : ScopeMode::Nearest;
  ++pos;
  for (;;) {
    const Token& token = t[pos];
    if (!token.is(TokenKind::Variable)) return reportError(ScriptError::NoVariableToDeclare, t[pos - 1].column);
    Variant* variable = variables.lookup(token.nameId, mode);
    if (!variable) {
      if (redim) return reportError(ScriptError::UndeclaredVariable, token.column);
      variable = variables.declare(token.nameId, Variant(std::string_view()), mode);
    }
    if (redim && !variable->isArray()) return reportError(ScriptError::ReDimWithoutArray, token.column);
    ++pos;

    if (t[pos].is(TokenKind::LeftBracket)) {
      variable->makeArray();
      std::array<int32_t, kMaxSubscripts> sizes{};
      int count = 0;
      int lastColumn = t[pos].column;
      while (t[pos].is(TokenKind::LeftBracket)) {
        ++pos;
        const int column = t[pos].column;
        lastColumn = column;
        Variant value;
        if (evaluate(t, pos, value)) return 1;
        const int32_t n = value.toInt32();
        if (n <= 0 || !t[pos].is(TokenKind::RightBracket)) return reportError(ScriptError::BadSubscript, column);
        ++pos;
        if (count == kMaxSubscripts) return reportError(ScriptError::TooManySubscripts, column);
        sizes[static_cast<size_t>(count++)] = n;
      }
      // A size expression may have replaced the variable's value meanwhile.
      ArrayValue& array = variable->makeArray();
      ArrayValue saved;
      if (redim) saved = std::move(array);
      if (!array.allocate(std::span<const int32_t>(sizes.data(), static_cast<size_t>(count))))
        return reportError(ScriptError::ArrayTooLarge, lastColumn);
      if (redim) copyCommon(array, std::move(saved));
    } else if (t[pos].is(TokenKind::Equal)) {
      ++pos;
      Variant value;
      if (evaluate(t, pos, value)) return 1;
      *variable = std::move(value);
    }

    if (t[pos].is(TokenKind::EndOfLine)) return 0;
    if (!t[pos].is(TokenKind::Comma)) return reportError(ScriptError::BadSubscript, t[pos].column);
    ++pos;
  }
}

}  // namespace wexlar

// Calls of user functions: arguments are evaluated in the caller's scope,
// parameters bound in a fresh local scope (by value, or as aliases of the
// caller's variables for ByRef), and the body runs in a nested run loop.
#include "engine/engine.h"

namespace wexlar {

// The index of the `)` that closes the `(` at `open`, or -1 when the line ends first.
int Engine::matchingParen(const TokenView& t, int open) {
  int depth = 0;
  for (int i = open;; ++i) {
    const Token& token = t[i];
    if (token.is(TokenKind::EndOfLine)) return -1;
    if (token.is(TokenKind::LeftParen)) {
      ++depth;
    } else if (token.is(TokenKind::RightParen)) {
      if (--depth == 0) return i;
    }
  }
}

int Engine::callUserFunction(const TokenView& t, int& pos, Variant& result) {
  const Token& name = t[pos];
  // The function table is complete before any line runs: the row found on
  // the first call is kept in the token.
  if (name.function == Token::kUnresolved) name.function = userFunctions.rowOfUpper(name.text);
  if (name.function < 0) return reportError(ScriptError::UnknownFunction, name.column);
  const UserFunction* function = &userFunctions.at(name.function);
  if (!t[pos + 1].is(TokenKind::LeftParen)) return reportError(ScriptError::ErrorParsingCall, name.column);
  const int close = callClose(t, pos);
  if (close < 0) return reportError(ScriptError::ErrorParsingCall, name.column);

  // Arguments: by-value ones are evaluated onto the shared argument stack;
  // ByRef ones are kept as (variable, subscripts): an element is found again
  // on every use, so re-dimensioning its array (by a later argument or by the
  // body) never leaves the parameter pointing at freed storage.
  const TokenView args{t.list, close};
  const size_t base = argumentStack_.size();
  const size_t refBase = refArguments_.size();
  auto unwind = [&]() {
    argumentStack_.resize(base);
    refArguments_.resize(refBase);
    return 1;
  };
  int ap = pos + 2;
  for (const UserParameter& param : function->params) {
    const Token& start = args[ap];
    if (start.is(TokenKind::EndOfLine)) {
      reportError(ScriptError::WrongArgumentCount, name.column);
      return unwind();
    }
    if (!param.byRef) {
      Variant value;
      if (evaluate(args, ap, value)) return unwind();
      argumentStack_.push_back(std::move(value));
    } else {
      if (!start.is(TokenKind::Variable)) {
        reportError(ScriptError::ExpectedVariableInCall, start.column);
        return unwind();
      }
      Variant* target = variables.lookup(start.nameId, ScopeMode::Nearest);
      if (!target) {
        reportError(ScriptError::UndeclaredVariable, start.column);
        return unwind();
      }
      ++ap;
      RefArgument ref{target, {}, start.column, false};
      if (target->isArray() && args[ap].is(TokenKind::LeftBracket)) {
        if (collectSubscripts(args, ap, ref.subscripts)) return unwind();
        if (!elementAt(*target, ref.subscripts)) {
          reportError(ScriptError::SubscriptOutOfRange, start.column);
          return unwind();
        }
        ref.element = true;
      }
      if (!args[ap].is(TokenKind::Comma) && !args[ap].is(TokenKind::EndOfLine)) {
        reportError(ScriptError::ExpectedVariableInCall, args[ap].column);
        return unwind();
      }
      refArguments_.push_back(ref);
      argumentStack_.emplace_back();  // placeholder keeping parameter order
    }
    if (args[ap].is(TokenKind::Comma)) ++ap;
  }
  if (!args[ap].is(TokenKind::EndOfLine)) {
    reportError(ScriptError::WrongArgumentCount, args[ap].column);
    return unwind();
  }
  pos = close + 1;

  // ByRef elements must still exist now that every argument has run.
  for (size_t r = refBase; r < refArguments_.size(); ++r) {
    const RefArgument& ref = refArguments_[r];
    if (ref.element && !elementAt(*ref.variable, ref.subscripts)) {
      reportError(ScriptError::SubscriptOutOfRange, ref.column);
      return unwind();
    }
  }

  variables.pushScope();
  size_t refIndex = refBase;
  for (size_t i = 0; i < function->params.size(); ++i) {
    const UserParameter& param = function->params[i];
    if (param.byRef) {
      const RefArgument& ref = refArguments_[refIndex++];
      if (ref.element)
        variables.declareElementAlias(
            param.nameId, ref.variable,
            std::span<const int32_t>(ref.subscripts.values.data(), static_cast<size_t>(ref.subscripts.count)));
      else
        variables.declareAlias(param.nameId, ref.variable);
    } else
      variables.declareMove(param.nameId, std::move(argumentStack_[base + i]), ScopeMode::Local);
  }
  argumentStack_.resize(base);
  refArguments_.resize(refBase);

  // An error inside the body has been reported already; the expression or
  // statement that made the call is abandoned without a second report.
  return runCalledBody(*function, result);
}

}  // namespace wexlar

// Calls of built-in functions: the arguments between the brackets are
// evaluated in place, counted against the table row, and handed to the
// row's handler with the result preset to 1 and @error to 0.
#include "engine/builtin_call.h"
#include "engine/builtin_table.h"
#include "engine/engine.h"

namespace wexlar {

int Engine::callBuiltin(const TokenView& t, int& pos, Variant& result) {
  const Token& name = t[pos];
  const int index = name.builtinIndex();
  const std::span<const BuiltinEntry> table = builtinTable();
  if (index < 0 || static_cast<size_t>(index) >= table.size()) return reportError(ScriptError::UnableToParseLine, name.column);
  const BuiltinEntry& entry = table[static_cast<size_t>(index)];

  if (!t[pos + 1].is(TokenKind::LeftParen)) return reportError(ScriptError::ErrorParsingCall, name.column);
  const int close = callClose(t, pos);
  if (close < 0) {
    int last = pos + 1;
    while (!t[last + 1].is(TokenKind::EndOfLine)) ++last;
    return reportError(ScriptError::ErrorParsingCall, t[last].column);
  }

  const ArgumentListHold hold(*this);
  VariantList& args = hold.list;

  const TokenView view{t.list, close};
  // A bare array variable given to a handler that only inspects it is lent
  // (moved in and back out) rather than deep-copied. Only when no call
  // follows it among the arguments, so nothing can change it meanwhile.
  Variant* lent = nullptr;
  size_t lentIndex = 0;
  int ap = pos + 2;
  while (!view[ap].is(TokenKind::EndOfLine)) {
    if (entry.inspectsOnly && !lent && view[ap].is(TokenKind::Variable) &&
        (view[ap + 1].is(TokenKind::Comma) || view[ap + 1].is(TokenKind::EndOfLine)) &&
        !callFollows(view, ap + 1)) {
      Variant* variable = variables.lookup(view[ap].nameId, ScopeMode::Nearest);
      if (variable && variable->isArray()) {
        lent = variable;
        lentIndex = args.size();
        args.appendNew();
        ++ap;
        if (view[ap].is(TokenKind::Comma)) ++ap;
        continue;
      }
    }
    Variant value;
    if (evaluate(view, ap, value)) return 1;
    args.append(std::move(value));
    if (view[ap].is(TokenKind::EndOfLine)) break;
    if (view[ap].is(TokenKind::Comma)) ++ap;
  }
  pos = close + 1;

  const int count = static_cast<int>(args.size());
  if (count < entry.minArgs || count > entry.maxArgs) return reportError(ScriptError::WrongArgumentCount, name.column);
  if (!entry.handler) return reportErrorWithText(ScriptError::NotAvailable, entry.name);

  if (lent) lent->swap(args[lentIndex]);
  const int status = invokeHandler(entry, args, result);
  if (lent) lent->swap(args[lentIndex]);
  args.clear();
  return status;
}

Engine::ArgumentListHold::ArgumentListHold(Engine& engine)
    : owner(engine), list(engine.argumentListAt(engine.builtinNesting_)) {
  list.clear();
  ++owner.builtinNesting_;
}

VariantList& Engine::argumentListAt(int level) {
  while (argumentLists_.size() <= static_cast<size_t>(level)) argumentLists_.push_back(std::make_unique<VariantList>());
  return *argumentLists_[static_cast<size_t>(level)];
}

int Engine::invokeHandler(const BuiltinEntry& entry, VariantList& args, Variant& result) {
  result.setInt32(1);
  errorCode = 0;
  BuiltinCall call(*this, args, result, errorCode);
  return entry.handler(call);
}

bool Engine::callFollows(const TokenView& t, int from) {
  for (int i = from; !t[i].is(TokenKind::EndOfLine); ++i)
    if (t[i].is(TokenKind::Builtin) || t[i].is(TokenKind::FunctionName)) return true;
  return false;
}

}  // namespace wexlar

// Calls of built-in functions: the arguments run in order, and the row's
// handler gets them with the result preset to 1 and @error and @extended to
// 0. The argument count and the handler were checked when the call was
// compiled.
#include "engine/builtin_call.h"
#include "engine/builtin_table.h"
#include "engine/engine.h"

namespace wexlar {

int Engine::callCompiledBuiltin(const CompiledExpression& e, const ExpressionNode& n, Variant& out) {
  const ArgumentListHold hold(*this);
  VariantList& args = hold.list;
  // The first array among the arguments that may be lent goes in without a
  // copy and comes back out after the call.
  Variant* lent = nullptr;
  size_t lentIndex = 0;
  const bool mayLend = n.has(ExpressionNode::kHasLendable);
  for (int32_t i = 0; i < n.right; ++i) {
    const int32_t root = e.arguments[static_cast<size_t>(n.left + i)];
    if (mayLend && !lent && e.node(root).kind == ExpressionNode::Kind::Lendable) {
      Variant* variable = variables.lookup(e.node(root).nameId, ScopeMode::Nearest);
      if (variable && variable->isArray()) {
        lent = variable;
        lentIndex = args.size();
        args.appendNew();
        continue;
      }
    }
    // Each argument is worked out in its own slot: deeper calls use lists of
    // their own nesting level, so the slot stays where it is.
    if (evaluateNode(e, root, args.appendNew())) return 1;
  }
  if (lent) lent->swap(args[lentIndex]);
  builtinColumn_ = n.column;
  const int status = invokeHandler(*n.builtin, args, out);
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
  if (families.hasPendingWrites() && !entry.keepsWritesPending) families.flushWrites();
  result.setInt32(1);
  errorCode_ = 0;
  extendedCode_ = 0;
  BuiltinCall call(*this, args, result, errorCode_);
  return entry.handler(call);
}

}  // namespace wexlar

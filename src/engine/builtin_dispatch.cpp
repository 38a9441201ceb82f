// Calls of built-in functions: the arguments run in order, and the row's
// handler gets them with the result preset to 1 and @error and @extended to
// 0. The argument count and the handler were checked when the call was
// compiled.
#include <array>

#include "engine/builtin_call.h"
#include "engine/builtin_table.h"
#include "engine/engine.h"

namespace wexlar {

namespace {

// An argument a shortcut may read where it lies: running it runs no code.
bool readsInPlace(const CompiledExpression& e, const ExpressionNode& n) {
  switch (n.kind) {
    case ExpressionNode::Kind::Number:
    case ExpressionNode::Kind::Variable:
    case ExpressionNode::Kind::Text:
      return true;
    case ExpressionNode::Kind::Element:
      if (n.flags != ExpressionNode::kBracket) return false;
      for (int32_t i = 0; i < n.right; ++i) {
        const ExpressionNode& subscript = e.node(e.subscripts[static_cast<size_t>(n.left + i)].root);
        if (subscript.kind != ExpressionNode::Kind::Number && subscript.kind != ExpressionNode::Kind::Variable)
          return false;
      }
      return true;
    default:
      return false;
  }
}

}  // namespace

int Engine::callCompiledBuiltin(const CompiledExpression& e, const ExpressionNode& n, Variant& out) {
  if (n.builtin->shortcut && n.right <= static_cast<int32_t>(kMostShortcutArguments)) return callShortcut(e, n, out);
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

// A built-in that is all shortcut. The arguments after the last one that runs
// code are read where they lie (nothing after them could change them); the
// others are worked out, in order, into values of their own.
int Engine::callShortcut(const CompiledExpression& e, const ExpressionNode& n, Variant& out) {
  std::array<Variant, kMostShortcutArguments> held;
  std::array<const Variant*, kMostShortcutArguments> values{};
  const auto count = static_cast<size_t>(n.right);
  const auto argument = [&](size_t i) { return e.arguments[static_cast<size_t>(n.left) + i]; };
  size_t firstInPlace = 0;
  for (size_t i = count; i > 0; --i) {
    if (!readsInPlace(e, e.node(argument(i - 1)))) {
      firstInPlace = i;
      break;
    }
  }
  for (size_t i = 0; i < count; ++i) {
    const Variant* value = i >= firstInPlace ? comparedLeaf(e, argument(i)) : nullptr;
    if (!value) {
      // Worked out, or a leaf the general way reports on (a missing variable).
      if (evaluateNode(e, argument(i), held[i])) return 1;
      value = &held[i];
    }
    values[i] = value;
  }
  if (families.hasPendingWrites() && !n.builtin->keepsWritesPending) families.flushWrites();
  errorCode_ = 0;
  extendedCode_ = 0;
  n.builtin->shortcut(std::span<const Variant* const>(values.data(), count), out);
  return 0;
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

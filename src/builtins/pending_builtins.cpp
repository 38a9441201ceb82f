// The built-ins whose families are not built yet. Calling one raises the
// "not available" script error naming it; each family that lands takes its
// names off this list.
#include "builtins/builtin_families.h"

namespace wexlar {

namespace {

constexpr PendingBuiltin kPending[] = {
};

}  // namespace

std::span<const PendingBuiltin> pendingBuiltins() { return kPending; }

}  // namespace wexlar

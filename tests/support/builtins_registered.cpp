// Linked into every test program: the built-ins are bound before any test
// runs, as the runner binds them at start.
#include "app/builtin_families.h"

namespace {

[[maybe_unused]] const bool registered = (wexlar::registerBuiltins(), true);

}  // namespace

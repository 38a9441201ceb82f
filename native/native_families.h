#pragma once
// The built-in families the native build has: the portable ones. Every other
// built-in keeps its row without a handler, so calling it is the script
// error "Function not available in this version of Wexlar:" naming it.

namespace wexlar {

// Binds them (once; again changes nothing).
void registerNativeBuiltins();

}  // namespace wexlar

/*
 * Exposes the version macro's text through one function returning a constant string.
 */
#include "core/version.h"

namespace wexlar {
const char* versionText() { return WEXLAR_VERSION_TEXT; }
}

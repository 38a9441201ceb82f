#pragma once
// The product version, shown by @WexlarVersion and stored in the version resource.
#define WEXLAR_VERSION_MAJOR 3
#define WEXLAR_VERSION_MINOR 0
#define WEXLAR_VERSION_PATCH 0
#define WEXLAR_VERSION_BUILD 0
#define WEXLAR_VERSION_TEXT "3.0.0.0"

namespace wexlar {
const char* versionText();
}

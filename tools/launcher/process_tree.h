#pragma once
// Which processes a program started, directly or through others.
#include <windows.h>

namespace launcher {

// Whether process `id` descends from process `ancestor` (is not it).
bool descendsFrom(DWORD id, DWORD ancestor);

}  // namespace launcher

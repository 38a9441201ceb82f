#pragma once
// The one form of a script's path that the loaders register and the script
// sees: the full path, in its long form where the shell can give it.
#include <string>

namespace wexlar {

std::string fullScriptPath(const std::string& path);

}  // namespace wexlar

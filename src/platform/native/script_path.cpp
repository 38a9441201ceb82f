// A POSIX host has no long and short forms of a name: the full path is the one form.
#include "platform/script_path.h"

#include "platform/full_path.h"

namespace wexlar {

std::string fullScriptPath(const std::string& path) { return fullPathName(path); }

}  // namespace wexlar

#pragma once
// The walk FileSetTime and FileSetAttrib share: apply a change to every file
// and folder a pattern matches, and with recursion to the matches in every
// folder below. Works on full paths; the working directory is not changed.
#include <functional>
#include <string_view>

namespace wexlar {

// `change` gets each item's full path and returns false on failure, which
// ends the walk. A pattern naming a folder changes the folder itself, and
// with `recurse` everything below it too. False when any change failed, the
// pattern has no full path, or (without recursion) it has no wildcards and
// names nothing.
bool changeMatchingItems(std::string_view pattern, bool recurse, const std::function<bool(const char*)>& change);

}  // namespace wexlar

#pragma once
// The process's environment variables.
#include <optional>
#include <string>

namespace wexlar {

// The value of `name`; nothing when it is not set.
std::optional<std::string> environmentVariable(const std::string& name);

}  // namespace wexlar

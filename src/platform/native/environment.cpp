/*
 * Reads one variable with std::getenv and copies its value into the result.
 */
#include "platform/environment.h"

#include <cstdlib>

namespace wexlar {

std::optional<std::string> environmentVariable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

}  // namespace wexlar

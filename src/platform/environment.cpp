#include "platform/environment.h"

#include <windows.h>

namespace wexlar {

std::optional<std::string> environmentVariable(const std::string& name) {
  std::string value(4096, '\0');
  DWORD n = GetEnvironmentVariableA(name.c_str(), value.data(), static_cast<DWORD>(value.size()));
  if (n >= value.size()) {
    value.resize(n);
    n = GetEnvironmentVariableA(name.c_str(), value.data(), static_cast<DWORD>(value.size()));
  }
  if (n == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
  if (n >= value.size()) return std::nullopt;  // changed meanwhile
  value.resize(n);
  return value;
}

}  // namespace wexlar

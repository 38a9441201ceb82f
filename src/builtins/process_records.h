#pragma once
// The running processes as (ID, executable name) records, and the rule by
// which a script's name-or-ID text picks one of them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wexlar {

struct ProcessRecord {
  uint32_t id = 0;
  std::string name;  // file name with extension, no directory
};

// The most records ProcessList gives.
inline constexpr std::size_t kProcessListLimit = 512;

// What a script names a process by: the text compared with executable names
// (any case) and, when its leading decimal number is not 0, that number
// compared with process IDs ("123abc" also names process 123).
struct ProcessName {
  explicit ProcessName(std::string_view text);
  bool matches(const ProcessRecord& record) const noexcept;

  std::string text;
  int32_t id = 0;
};

// The file name and extension of a path (after its last \ or /).
std::string_view executableName(std::string_view path) noexcept;

// The running processes in the system's snapshot order, at most `limit`;
// the idle pseudo-process (ID 0) is left out. Empty when the system cannot
// list them.
std::optional<std::vector<ProcessRecord>> listProcesses(std::size_t limit);

// A look-up: whether the list could be read, and the ID of the first match
// (0 when none matched; a listed process never has ID 0).
struct ProcessLookup {
  bool listed = false;
  uint32_t id = 0;
};
ProcessLookup findProcess(const ProcessName& name);

}  // namespace wexlar

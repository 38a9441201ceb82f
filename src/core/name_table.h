#pragma once
// The table of variable names: each distinct name (compared without regard
// to case) gets a small integer id the first time it is seen, and keeps it
// for the whole run. Lines resolve their variable names to ids once, so
// running them never case-folds or hashes a name again.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wexlar {

// ASCII upper-casing of a variable name (names are letters, digits and `_`).
std::string upperName(std::string_view name);

class NameTable {
 public:
  // The id of `name`, which is added when new. Ids count up from 0.
  int32_t intern(std::string_view name);
  // The id of `name`, or -1 when it was never added.
  int32_t find(std::string_view name) const;
  // The upper-case spelling of `id`.
  const std::string& name(int32_t id) const { return names_[static_cast<size_t>(id)]; }
  size_t size() const { return names_.size(); }

 private:
  struct FoldedHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const noexcept;
  };
  struct FoldedEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept;
  };
  std::unordered_map<std::string, int32_t, FoldedHash, FoldedEqual> ids_;
  std::vector<std::string> names_;
};

}  // namespace wexlar

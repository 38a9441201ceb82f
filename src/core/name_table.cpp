/*
 * Maps variable names to ids in first-seen order. names_ is indexed by id, and ids_ uses
 * case-insensitive hashing and comparison.
 */
#include "core/name_table.h"

#include "platform/ascii.h"

namespace wexlar {

std::string upperName(std::string_view name) { return upperCopy(name); }

size_t NameTable::FoldedHash::operator()(std::string_view name) const noexcept {
  // FNV-1a over the upper-cased bytes.
  uint64_t h = 1469598103934665603ull;
  for (char c : name) {
    // Hashing the upper-cased byte gives names that differ only in case the same hash, which
    // FoldedEqual's case-insensitive match requires.
    h ^= static_cast<unsigned char>(upperAscii(c));
    h *= 1099511628211ull;
  }
  return static_cast<size_t>(h);
}

bool NameTable::FoldedEqual::operator()(std::string_view a, std::string_view b) const noexcept {
  return equalsNoCase(a, b);
}

int32_t NameTable::intern(std::string_view name) {
  if (auto it = ids_.find(name); it != ids_.end()) return it->second;
  // The id is the index that the upper-case spelling takes in names_, so name(id) reads it back.
  const auto id = static_cast<int32_t>(names_.size());
  names_.push_back(upperName(name));
  ids_.emplace(names_.back(), id);
  return id;
}

int32_t NameTable::find(std::string_view name) const {
  auto it = ids_.find(name);
  return it == ids_.end() ? -1 : it->second;
}

}  // namespace wexlar

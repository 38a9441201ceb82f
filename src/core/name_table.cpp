#include "core/name_table.h"

namespace wexlar {

namespace {

inline char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

}  // namespace

std::string upperName(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = upperAscii(c);
  return out;
}

size_t NameTable::FoldedHash::operator()(std::string_view name) const noexcept {
  // FNV-1a over the upper-cased bytes.
  uint64_t h = 1469598103934665603ull;
  for (char c : name) {
    h ^= static_cast<unsigned char>(upperAscii(c));
    h *= 1099511628211ull;
  }
  return static_cast<size_t>(h);
}

bool NameTable::FoldedEqual::operator()(std::string_view a, std::string_view b) const noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upperAscii(a[i]) != upperAscii(b[i])) return false;
  return true;
}

int32_t NameTable::intern(std::string_view name) {
  if (auto it = ids_.find(name); it != ids_.end()) return it->second;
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

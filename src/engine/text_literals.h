#pragma once
// The script's string literals, one shared text per distinct literal. A
// value assigned from a literal shares that text, so comparing it with the
// same literal elsewhere (`$state = "running"` in one line, `Case $state =
// "running"` in another) finds one buffer and needs no byte compare.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/variant.h"

namespace wexlar {

class TextLiterals {
 public:
  // The String value of `text`, the same buffer for the same text.
  const Variant& intern(std::string_view text) {
    auto it = literals_.find(text);
    if (it == literals_.end()) it = literals_.emplace(std::string(text), Variant(text)).first;
    return it->second;
  }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, Variant, Hash, std::equal_to<>> literals_;
};

}  // namespace wexlar

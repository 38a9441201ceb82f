#pragma once
// The one substring search over byte strings: by occurrence from either end,
// and the plain first match from a position. Case-insensitive matching folds
// ASCII letters only, so the result never depends on the locale. String
// built-ins and name matching share it.
#include <cstddef>
#include <string_view>

namespace wexlar {

inline constexpr std::size_t kNotFound = std::string_view::npos;

// 0-based start of the occurrence-th match of `needle` in `text`, or kNotFound.
// occurrence > 0 scans start positions from the left, occurrence < 0 from
// length(text) - length(needle) down to 0; overlapping matches count.
// occurrence 0 finds nothing, and nothing matches in an empty text. An empty
// needle matches only at the first position scanned, and the occurrence number
// still counts: 1 gives 0, -1 gives length(text), any other number kNotFound.
std::size_t findOccurrence(std::string_view text, std::string_view needle, bool caseSensitive,
                           int occurrence) noexcept;

// 0-based start of the first match of a non-empty `needle` at or after `from`,
// or kNotFound.
std::size_t findFrom(std::string_view text, std::string_view needle, std::size_t from,
                     bool caseSensitive) noexcept;

// A script position: 1-based, 0 for no match.
constexpr int oneBasedPosition(std::size_t at) noexcept {
  return at == kNotFound ? 0 : static_cast<int>(at) + 1;
}

}  // namespace wexlar

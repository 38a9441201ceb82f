// Occurrence and forward search with an optional ASCII case fold.
#include "core/text_search.h"

#include <cstring>

#include "platform/ascii.h"

namespace wexlar {

namespace {

// Callers keep at + needle.size() within text, so here is as long as needle and memcmp stays in
// bounds.
bool matchesAt(std::string_view text, std::size_t at, std::string_view needle, bool caseSensitive) {
  const std::string_view here = text.substr(at, needle.size());
  if (caseSensitive) return std::memcmp(here.data(), needle.data(), needle.size()) == 0;
  return equalsNoCase(here, needle);
}

}  // namespace

std::size_t findFrom(std::string_view text, std::string_view needle, std::size_t from,
                     bool caseSensitive) noexcept {
  if (caseSensitive) return text.find(needle, from);
  if (needle.empty() || needle.size() > text.size()) return kNotFound;
  // Comparing the folded first byte first skips most start positions without a full comparison.
  const char first = lowerAscii(needle[0]);
  const std::size_t last = text.size() - needle.size();
  for (std::size_t k = from; k <= last; ++k) {
    if (lowerAscii(text[k]) == first && matchesAt(text, k, needle, false)) return k;
  }
  return kNotFound;
}

std::size_t findOccurrence(std::string_view text, std::string_view needle, bool caseSensitive,
                           int occurrence) noexcept {
  if (occurrence == 0 || text.empty() || needle.size() > text.size()) return kNotFound;
  const std::size_t last = text.size() - needle.size();
  if (needle.empty()) {
    // The first position scanned is the only match.
    if (occurrence == 1) return 0;
    // For an empty needle, last equals text.size().
    return occurrence == -1 ? last : kNotFound;
  }
  if (occurrence > 0) {
    std::size_t at = 0;
    // Each search restarts one past the previous match start, so overlapping matches count: "aa"
    // in "aaa" finds occurrence 2 at 1.
    for (int found = 0;; ++at) {
      at = findFrom(text, needle, at, caseSensitive);
      if (at == kNotFound || ++found == occurrence) return at;
    }
  }
  // From the right: the |occurrence|-th start position counting down.
  long long wanted = -static_cast<long long>(occurrence);
  // k runs from last down to 0 without unsigned wrap; e.g. "ab" in "abab" with -1: k = 2 matches,
  // wanted drops from 1 to 0, giving 2.
  for (std::size_t k = last + 1; k-- > 0;) {
    if (matchesAt(text, k, needle, caseSensitive) && --wanted == 0) return k;
  }
  return kNotFound;
}

}  // namespace wexlar

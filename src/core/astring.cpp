/*
 * Implements AString's buffer handling and searching. Every method that changes the text keeps
 * length_ below capacity_, with a NUL at buffer_[length_], so c_str() and data() can be passed on
 * as they are. Three growth rules apply: reallocate uses a fixed capacity, assign rounds to the
 * text length, and append doubles the joined length. A moved-from string has no buffer and
 * capacity 0; the mutating methods either return early at length 0 or treat capacity 0 as too
 * small and allocate first.
 */
#include "core/astring.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace wexlar {
namespace {

constexpr std::size_t kInitialCapacity = 8;

// Capacity for a text of length n: room for n + 1 bytes, rounded so the low
// three bits are clear.
constexpr std::size_t roundedCapacity(std::size_t n) { return (n + 8) & ~std::size_t{7}; }

char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

// The caller must keep at + needle.size() within haystack; findOccurrence keeps k at or below
// haystack size minus needle size. Only A to Z are folded, so every other byte compares exactly.
bool matchesAt(std::string_view haystack, std::size_t at, std::string_view needle,
               bool caseSensitive) {
  if (caseSensitive) return std::memcmp(haystack.data() + at, needle.data(), needle.size()) == 0;
  for (std::size_t i = 0; i < needle.size(); ++i) {
    if (foldAscii(haystack[at + i]) != foldAscii(needle[i])) return false;
  }
  return true;
}

}  // namespace

AString::AString() { reallocate(kInitialCapacity, false); }

AString::AString(std::string_view text) {
  reallocate(roundedCapacity(text.size()), false);
  assign(text);
}

AString::AString(const AString& other) : AString(other.view()) {}

AString::AString(AString&& other) noexcept
    : buffer_(std::move(other.buffer_)), length_(other.length_), capacity_(other.capacity_) {
  other.length_ = 0;
  other.capacity_ = 0;
}

AString& AString::operator=(const AString& other) {
  if (this != &other) assign(other.view());
  return *this;
}

AString& AString::operator=(AString&& other) noexcept {
  if (this != &other) {
    buffer_ = std::move(other.buffer_);
    length_ = std::exchange(other.length_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

void AString::reallocate(std::size_t capacity, bool keepText) {
  // The new bytes are left uninitialized, and only the kept text and the terminator are written.
  // Without keepText the length drops to 0 first, so the NUL lands at index 0.
  auto fresh = std::make_unique_for_overwrite<char[]>(capacity);
  if (keepText && length_) std::memcpy(fresh.get(), buffer_.get(), length_);
  if (!keepText) length_ = 0;
  fresh[length_] = '\0';
  buffer_ = std::move(fresh);
  capacity_ = capacity;
}

AString& AString::assign(std::string_view text) {
  if (capacity_ < text.size() + 1) {
    // `text` may live in the old buffer: copy it out before replacing that.
    auto fresh = std::make_unique_for_overwrite<char[]>(roundedCapacity(text.size()));
    std::memcpy(fresh.get(), text.data(), text.size());
    buffer_ = std::move(fresh);
    capacity_ = roundedCapacity(text.size());
  } else if (!text.empty()) {
    // memmove rather than memcpy, because text may be a view into this same buffer.
    std::memmove(buffer_.get(), text.data(), text.size());
  }
  length_ = text.size();
  buffer_[length_] = '\0';
  return *this;
}

AString& AString::assign(char c) {
  if (capacity_ < kInitialCapacity) reallocate(kInitialCapacity, false);
  buffer_[0] = c;
  buffer_[1] = '\0';
  // Assigning '\0' gives an empty string, not one that holds a NUL byte.
  length_ = c == '\0' ? 0 : 1;
  return *this;
}

AString& AString::assignSubstring(std::string_view text, std::size_t start, std::size_t count) {
  if (start >= text.size()) return assign(std::string_view());
  return assign(text.substr(start, count));
}

AString& AString::append(std::string_view text) {
  const std::size_t joined = length_ + text.size();
  if (joined + 1 > capacity_) {
    // Example: 6 bytes plus 5 gives joined 11, which needs 12 > 8 bytes, so the new capacity is
    // (22 + 8) & ~7 = 24.
    const std::size_t capacity = (2 * joined + 8) & ~std::size_t{7};
    auto fresh = std::make_unique_for_overwrite<char[]>(capacity);
    if (length_) std::memcpy(fresh.get(), buffer_.get(), length_);
    if (!text.empty()) std::memcpy(fresh.get() + length_, text.data(), text.size());
    buffer_ = std::move(fresh);  // after the copy: `text` may point into the old buffer
    capacity_ = capacity;
  } else if (!text.empty()) {
    std::memmove(buffer_.get() + length_, text.data(), text.size());
  }
  length_ = joined;
  buffer_[length_] = '\0';
  return *this;
}

AString& AString::append(char c) {
  if (c == '\0') return *this;
  return append(std::string_view(&c, 1));
}

AString& AString::insert(std::size_t at, std::string_view text) {
  if (at >= length_) return append(text);
  if (text.empty()) return *this;
  // The tail is copied out first because truncating and then appending would overwrite those bytes
  // in place.
  AString tail(view().substr(at));
  truncate(at);
  append(text);
  return append(tail.view());
}

void AString::clear() {
  if (capacity_ != kInitialCapacity) reallocate(kInitialCapacity, false);
  length_ = 0;
  buffer_[0] = '\0';
}

void AString::truncate(std::size_t length) {
  if (length >= length_) return;
  length_ = length;
  buffer_[length_] = '\0';
}

void AString::erase(std::size_t start, std::size_t count) {
  if (start >= length_) return;
  // Example: erase(1, 2) on "hello" moves the 2 bytes "lo" down to index 1, giving "hlo". A count
  // past the end is clamped to what remains.
  const std::size_t removed = std::min(count, length_ - start);
  std::memmove(buffer_.get() + start, buffer_.get() + start + removed, length_ - start - removed);
  length_ -= removed;
  buffer_[length_] = '\0';
}

void AString::reserve(std::size_t capacity) {
  if (capacity > capacity_) reallocate(capacity, true);
}

void AString::setLength(std::size_t length) {
  if (capacity_ == 0) reallocate(kInitialCapacity, false);
  // Example: with capacity 8 holding "ab" and a NUL, setLength(5) stops at the NUL and gives
  // length 2; setLength(100) is first clamped to 7.
  length = std::min(length, capacity_ - 1);
  const void* nul = std::memchr(buffer_.get(), '\0', length);
  length_ = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - buffer_.get()) : length;
  buffer_[length_] = '\0';
}

void AString::setAt(std::size_t index, char c) {
  if (index >= length_) return;
  buffer_[index] = c;
  // A NUL written inside the text ends the text there, which keeps the terminator rule.
  if (c == '\0') length_ = index;
}

std::size_t AString::findFirstOf(std::string_view set, std::size_t from) const noexcept {
  for (std::size_t i = from; i < length_; ++i) {
    if (set.find(buffer_[i]) != std::string_view::npos) return i;
  }
  return npos;
}

std::size_t AString::findLastNotOf(std::string_view set) const noexcept {
  for (std::size_t i = length_; i > 0; --i) {
    if (set.find(buffer_[i - 1]) == std::string_view::npos) return i - 1;
  }
  return npos;
}

std::size_t AString::find(std::string_view needle, bool caseSensitive,
                          int occurrence) const noexcept {
  return findOccurrence(view(), needle, caseSensitive, occurrence);
}

std::size_t findOccurrence(std::string_view haystack, std::string_view needle,
                           bool caseSensitive, int occurrence) noexcept {
  if (occurrence == 0 || needle.size() > haystack.size()) return AString::npos;
  if (needle.empty()) {
    // An empty needle counts as a single match, so only occurrence 1 or -1 finds it.
    return (!haystack.empty() && (occurrence == 1 || occurrence == -1)) ? 0 : AString::npos;
  }
  const std::size_t last = haystack.size() - needle.size();
  if (occurrence > 0) {
    long long remaining = occurrence;
    // Overlapping matches count: in "aaa", the needle "aa" with occurrence 2 is found at 1.
    for (std::size_t k = 0; k <= last; ++k) {
      if (matchesAt(haystack, k, needle, caseSensitive) && --remaining == 0) return k;
    }
  } else {
    // The value is negated as a long long so that the most negative int still gives a positive
    // count.
    long long remaining = -static_cast<long long>(occurrence);
    // Start positions are scanned from the right. With "abab", needle "ab" and occurrence -1, k -
    // 1 = 2 matches first and is returned.
    for (std::size_t k = last + 1; k > 0; --k) {
      if (matchesAt(haystack, k - 1, needle, caseSensitive) && --remaining == 0) return k - 1;
    }
  }
  return AString::npos;
}

}  // namespace wexlar

#pragma once
// AString: the growable, NUL-terminated byte string that built-ins use as a
// work buffer. Its capacity rules are fixed so that buffers handed to platform
// calls have predictable sizes:
//   - empty: capacity 8;
//   - made from / assigned a text of length n that does not fit: (n + 8) & ~7;
//   - appending to a new length m that does not fit: (2m + 8) & ~7;
//   - clear(): back to capacity 8.
#include <cstddef>
#include <memory>
#include <string_view>

namespace wexlar {

class AString {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  AString();
  AString(std::string_view text);  // NOLINT: implicit on purpose, like a string
  AString(const char* text) : AString(std::string_view(text ? text : "")) {}
  AString(const AString& other);
  AString(AString&& other) noexcept;
  AString& operator=(const AString& other);
  AString& operator=(AString&& other) noexcept;
  AString& operator=(std::string_view text) { return assign(text); }
  AString& operator=(const char* text) { return assign(std::string_view(text ? text : "")); }
  ~AString() = default;

  // Replaces the contents; grows to (n + 8) & ~7 only when n + 1 bytes do not fit.
  AString& assign(std::string_view text);
  // Replaces the contents with one character (the buffer keeps at least 8 bytes).
  AString& assign(char c);
  // Replaces the contents with `count` bytes of `text` from `start` (both clamped).
  AString& assignSubstring(std::string_view text, std::size_t start, std::size_t count = npos);

  AString& append(std::string_view text);
  AString& append(char c);
  AString& operator+=(std::string_view text) { return append(text); }
  AString& operator+=(char c) { return append(c); }
  // Inserts text before position `at` (clamped to the length).
  AString& insert(std::size_t at, std::string_view text);

  // Empties the string and returns to the initial 8-byte buffer.
  void clear();
  // Shortens to `length` bytes; longer lengths leave the text unchanged.
  void truncate(std::size_t length);
  // Removes up to `count` bytes starting at `start` (out-of-range parts ignored).
  void erase(std::size_t start, std::size_t count = npos);

  // Makes room for at least `capacity` bytes (terminating NUL included) without
  // changing the text; for buffers filled by platform calls through data().
  void reserve(std::size_t capacity);
  // After data() was written directly: the text ends at the first NUL or at
  // `length`, whichever comes first (never beyond capacity - 1).
  void setLength(std::size_t length);

  std::size_t length() const noexcept { return length_; }
  std::size_t size() const noexcept { return length_; }
  bool empty() const noexcept { return length_ == 0; }
  std::size_t capacity() const noexcept { return capacity_; }
  // Never null; a moved-from AString reads as "".
  const char* c_str() const noexcept { return buffer_ ? buffer_.get() : ""; }
  // The writable buffer of capacity() bytes (null only after a move).
  char* data() noexcept { return buffer_.get(); }
  std::string_view view() const noexcept { return {c_str(), length_}; }
  operator std::string_view() const noexcept { return view(); }  // NOLINT

  // The byte at `index`; the terminating NUL for any index outside the text.
  char at(std::size_t index) const noexcept { return index < length_ ? buffer_[index] : '\0'; }
  char operator[](std::size_t index) const noexcept { return at(index); }
  // Overwrites the byte at `index` (ignored outside the text; '\0' truncates).
  void setAt(std::size_t index, char c);

  // Index of the first byte at or after `from` that is in `set`, or npos.
  std::size_t findFirstOf(std::string_view set, std::size_t from = 0) const noexcept;
  // Index of the last byte that is not in `set`, or npos.
  std::size_t findLastNotOf(std::string_view set) const noexcept;
  // Start index of a match of `needle`, or npos. occurrence n > 0: the n-th
  // match from the left, overlapping matches counted; n < 0: the |n|-th match
  // from the right; 0: npos. Without caseSensitive, ASCII letters are folded.
  // An empty needle matches once, at index 0 of a non-empty text.
  std::size_t find(std::string_view needle, bool caseSensitive = false,
                   int occurrence = 1) const noexcept;

  friend bool operator==(const AString& a, std::string_view b) noexcept { return a.view() == b; }

 private:
  void reallocate(std::size_t capacity, bool keepText);

  std::unique_ptr<char[]> buffer_;
  std::size_t length_ = 0;
  std::size_t capacity_ = 0;
};

// Free search over any text with AString::find's rules.
std::size_t findOccurrence(std::string_view haystack, std::string_view needle,
                           bool caseSensitive, int occurrence) noexcept;

}  // namespace wexlar

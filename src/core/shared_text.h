#pragma once
// SharedText: a reference-counted, NUL-terminated byte buffer. Variants share
// one buffer when they are copied, so copying a string is O(1); a writer makes
// its own copy first (copy-on-write). The count is not atomic: values live on
// the interpreter's one thread.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace wexlar {

class SharedText {
 public:
  SharedText() noexcept = default;
  SharedText(const SharedText& other) noexcept : block_(other.block_) {
    if (block_) ++block_->refs;
  }
  SharedText(SharedText&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
  SharedText& operator=(const SharedText& other) noexcept {
    if (other.block_) ++other.block_->refs;
    release();
    block_ = other.block_;
    return *this;
  }
  SharedText& operator=(SharedText&& other) noexcept {
    if (this != &other) {
      release();
      block_ = std::exchange(other.block_, nullptr);
    }
    return *this;
  }
  ~SharedText() { release(); }

  // A new unshared buffer holding `text`, with room for `capacity` bytes
  // (raised to text.size() + 1 when smaller).
  static SharedText make(std::string_view text, std::size_t capacity = 0);
  // The largest buffer a text may take (4 GB less a byte at most): asking
  // for more throws std::bad_alloc, as memory running out does. A host may
  // set it lower to keep a run's memory small.
  static void setCapacityLimit(std::size_t bytes) noexcept;

  explicit operator bool() const noexcept { return block_ != nullptr; }
  bool isUnique() const noexcept { return block_ && block_->refs == 1; }
  // Both hold the one buffer (or both none): their texts are the same.
  bool sharesBufferWith(const SharedText& other) const noexcept { return block_ == other.block_; }
  std::size_t length() const noexcept { return block_ ? block_->length : 0; }
  std::size_t capacity() const noexcept { return block_ ? block_->capacity : 0; }
  const char* c_str() const noexcept { return block_ ? data(block_) : ""; }
  std::string_view view() const noexcept {
    return block_ ? std::string_view(data(block_), block_->length) : std::string_view();
  }

  // Appends in place when the buffer is unshared and large enough; otherwise
  // moves to a new buffer of 2 * (joined length) + 1 bytes. `text` may point
  // into this buffer.
  void append(std::string_view text);

  // Overwrites an unshared buffer that has room for `text`; false (and nothing
  // changed) otherwise. `text` may point into this buffer.
  bool assignInPlace(std::string_view text) noexcept;

  void reset() noexcept { release(); }

 private:
  struct Block {
    uint32_t refs;
    uint32_t length;
    uint32_t capacity;
  };
  static char* data(Block* block) noexcept { return reinterpret_cast<char*>(block + 1); }
  static Block* allocate(std::size_t capacity);
  static void deallocate(Block* block) noexcept;
  void release() noexcept {
    if (block_ && --block_->refs == 0) deallocate(block_);
    block_ = nullptr;
  }

  Block* block_ = nullptr;
};

}  // namespace wexlar

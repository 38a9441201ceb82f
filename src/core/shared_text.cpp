#include "core/shared_text.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "core/small_blocks.h"

namespace wexlar {

namespace {
std::size_t capacityLimit = std::numeric_limits<uint32_t>::max();
}  // namespace

void SharedText::setCapacityLimit(std::size_t bytes) noexcept {
  capacityLimit = std::min<std::size_t>(bytes, std::numeric_limits<uint32_t>::max());
}

SharedText::Block* SharedText::allocate(std::size_t capacity) {
  if (capacity > capacityLimit) throw std::bad_alloc();
  auto* block = static_cast<Block*>(small_blocks::allocate(sizeof(Block) + capacity));
  block->refs = 1;
  block->length = 0;
  block->capacity = static_cast<uint32_t>(capacity);
  return block;
}

void SharedText::deallocate(Block* block) noexcept {
  small_blocks::release(block, sizeof(Block) + block->capacity);
}

SharedText SharedText::make(std::string_view text, std::size_t capacity) {
  if (capacity < text.size() + 1) capacity = text.size() + 1;
  SharedText result;
  result.block_ = allocate(capacity);
  if (!text.empty()) std::memcpy(data(result.block_), text.data(), text.size());
  data(result.block_)[text.size()] = '\0';
  result.block_->length = static_cast<uint32_t>(text.size());
  return result;
}

void SharedText::append(std::string_view text) {
  const std::size_t oldLength = length();
  const std::size_t joined = oldLength + text.size();
  if (isUnique() && joined + 1 <= block_->capacity) {
    // The appended bytes land after the old text, so even a view of this very
    // buffer is read before it could be overwritten.
    if (!text.empty()) std::memmove(data(block_) + oldLength, text.data(), text.size());
    data(block_)[joined] = '\0';
    block_->length = static_cast<uint32_t>(joined);
    return;
  }
  // Growing to twice the joined length keeps repeated appends amortised O(1).
  Block* grown = allocate(2 * joined + 1);
  if (oldLength) std::memcpy(data(grown), data(block_), oldLength);
  if (!text.empty()) std::memcpy(data(grown) + oldLength, text.data(), text.size());
  data(grown)[joined] = '\0';
  grown->length = static_cast<uint32_t>(joined);
  release();  // after the copy: `text` may have pointed into the old buffer
  block_ = grown;
}

bool SharedText::assignInPlace(std::string_view text) noexcept {
  if (!isUnique() || text.size() + 1 > block_->capacity) return false;
  if (!text.empty()) std::memmove(data(block_), text.data(), text.size());
  data(block_)[text.size()] = '\0';
  block_->length = static_cast<uint32_t>(text.size());
  return true;
}

}  // namespace wexlar

#pragma once
// VariantList: the ordered list of owned values used for argument vectors and
// operand lists. Reading at or past the end yields the list's own placeholder,
// Int32 0, instead of failing.
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "core/variant.h"

namespace wexlar {

class VariantList {
 public:
  VariantList() = default;

  std::size_t size() const noexcept { return items_.size(); }
  bool empty() const noexcept { return items_.empty(); }

  // The value at `index`, or the placeholder Int32 0 past the end. The mutable
  // form is what ByRef write-back uses; writes to the placeholder are dropped
  // (it is reset on every such access).
  const Variant& operator[](std::size_t index) const noexcept {
    return index < items_.size() ? items_[index] : placeholder();
  }
  Variant& operator[](std::size_t index) noexcept {
    if (index < items_.size()) return items_[index];
    spare_.reset();
    return spare_;
  }
  const Variant& at(std::size_t index) const noexcept { return (*this)[index]; }
  Variant& at(std::size_t index) noexcept { return (*this)[index]; }

  // Appends a copy (strings share their buffer, arrays are copied deeply).
  Variant& append(const Variant& value) { return items_.emplace_back(value); }
  Variant& append(Variant&& value) { return items_.emplace_back(std::move(value)); }
  // Appends a new Int32 0 to be filled in place.
  Variant& appendNew() { return items_.emplace_back(); }
  void removeLast() noexcept {
    if (!items_.empty()) items_.pop_back();
  }
  void clear() noexcept { items_.clear(); }
  void reserve(std::size_t count) { items_.reserve(count); }

  std::span<Variant> items() noexcept { return items_; }
  std::span<const Variant> items() const noexcept { return items_; }
  auto begin() noexcept { return items_.begin(); }
  auto end() noexcept { return items_.end(); }
  auto begin() const noexcept { return items_.begin(); }
  auto end() const noexcept { return items_.end(); }

 private:
  static const Variant& placeholder() noexcept {
    static const Variant zero;
    return zero;
  }

  std::vector<Variant> items_;
  Variant spare_;
};

}  // namespace wexlar

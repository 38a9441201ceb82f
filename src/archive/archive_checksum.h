#pragma once
// Adler-32 (RFC 1950) of the executable's checked prefix. Header-only so the
// packer computes it with the very same code as the reader.
#include <cstddef>
#include <cstdint>
#include <span>

namespace wexlar::archive {

class Adler32 {
 public:
  void update(std::span<const uint8_t> bytes) {
    // 5552 is the longest run whose sums cannot overflow 32 bits before the
    // modulo is taken.
    constexpr std::size_t kMaxRun = 5552;
    const uint8_t* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
      const std::size_t run = left < kMaxRun ? left : kMaxRun;
      for (std::size_t i = 0; i < run; ++i) {
        a_ += p[i];
        b_ += a_;
      }
      a_ %= kModulus;
      b_ %= kModulus;
      p += run;
      left -= run;
    }
  }
  uint32_t value() const { return (b_ << 16) | a_; }

 private:
  static constexpr uint32_t kModulus = 65521;
  uint32_t a_ = 1;
  uint32_t b_ = 0;
};

inline uint32_t adler32(std::span<const uint8_t> bytes) {
  Adler32 sum;
  sum.update(bytes);
  return sum.value();
}

}  // namespace wexlar::archive

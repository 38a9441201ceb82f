#pragma once
// Adler-32 (RFC 1950) of the executable's checked prefix. Header-only so the
// packer computes it with the very same code as the reader.
#include <cstddef>
#include <cstdint>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
      std::size_t run = left < kMaxRun ? left : kMaxRun;
      left -= run;
#if defined(__SSE2__)
      const std::size_t blocks = run / kBlock;
      addBlocks(p, blocks);
      p += blocks * kBlock;
      run -= blocks * kBlock;
#endif
      for (; run > 0; --run) {
        a_ += *p++;
        b_ += a_;
      }
      a_ %= kModulus;
      b_ %= kModulus;
    }
  }
  uint32_t value() const { return (b_ << 16) | a_; }

 private:
  static constexpr uint32_t kModulus = 65521;
  static constexpr std::size_t kBlock = 32;

#if defined(__SSE2__)
  // The runner checksums its whole executable at every start: 32 bytes a
  // step. Over a block of bytes x0..x31, b grows by 32 a + 32 x0 + 31 x1 + ...
  // + 1 x31 and a by their sum. Every partial sum is at most the run's final
  // b, which the run length keeps within 32 bits.
  void addBlocks(const uint8_t* p, std::size_t count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i weights0 = _mm_setr_epi16(32, 31, 30, 29, 28, 27, 26, 25);
    const __m128i weights1 = _mm_setr_epi16(24, 23, 22, 21, 20, 19, 18, 17);
    const __m128i weights2 = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i weights3 = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    __m128i sums = zero;      // the bytes so far
    __m128i earlier = zero;   // the bytes before each block, added up block by block
    __m128i weighted = zero;  // each byte times its distance from its block's end
    for (std::size_t i = 0; i < count; ++i, p += kBlock) {
      const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
      earlier = _mm_add_epi32(earlier, sums);
      sums = _mm_add_epi32(sums, _mm_add_epi32(_mm_sad_epu8(low, zero), _mm_sad_epu8(high, zero)));
      weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(low, zero), weights0));
      weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(low, zero), weights1));
      weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(high, zero), weights2));
      weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(high, zero), weights3));
    }
    b_ += static_cast<uint32_t>(count * kBlock) * a_ + static_cast<uint32_t>(kBlock) * lanesTotal(earlier) +
          lanesTotal(weighted);
    a_ += lanesTotal(sums);
  }

  static uint32_t lanesTotal(__m128i lanes) {
    alignas(16) uint32_t values[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(values), lanes);
    return values[0] + values[1] + values[2] + values[3];
  }
#endif

  uint32_t a_ = 1;
  uint32_t b_ = 0;
};

inline uint32_t adler32(std::span<const uint8_t> bytes) {
  Adler32 sum;
  sum.update(bytes);
  return sum.value();
}

}  // namespace wexlar::archive

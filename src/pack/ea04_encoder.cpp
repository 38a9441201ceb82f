#include "pack/ea04_encoder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include "archive/archive_format.h"

namespace wexlar::pack {

namespace {

using archive::kMaxMatchOffset;
using archive::kMinMatchLength;

// Packs bits into 16-bit big-endian words, most significant bit first.
class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
  void put(uint32_t value, unsigned n) {
    acc_ = (acc_ << n) | (value & ((1u << n) - 1u));
    count_ += n;
    while (count_ >= 16) {
      count_ -= 16;
      const uint32_t w = static_cast<uint32_t>(acc_ >> count_);
      out_.push_back(static_cast<uint8_t>(w >> 8));
      out_.push_back(static_cast<uint8_t>(w));
    }
  }
  // Pads the last word with zero bits.
  void finish() {
    if (count_ > 0) put(0, 16 - count_);
  }

 private:
  std::vector<uint8_t>& out_;
  uint64_t acc_ = 0;
  unsigned count_ = 0;
};

void putLength(BitWriter& bits, uint64_t length) {
  if (length < 6) {
    bits.put(static_cast<uint32_t>(length - 3), 2);
  } else if (length < 13) {
    bits.put(3, 2);
    bits.put(static_cast<uint32_t>(length - 6), 3);
  } else if (length < 44) {
    bits.put(3, 2);
    bits.put(7, 3);
    bits.put(static_cast<uint32_t>(length - 13), 5);
  } else {
    bits.put(3, 2);
    bits.put(7, 3);
    bits.put(31, 5);
    uint64_t rest = length - 44;
    for (; rest >= 255; rest -= 255) bits.put(255, 8);
    bits.put(static_cast<uint32_t>(rest), 8);
  }
}

// How many bytes from `a` and `b` agree, up to `limit`; compares eight at a time.
uint32_t commonLength(const uint8_t* a, const uint8_t* b, uint32_t limit) {
  uint32_t n = 0;
  while (std::endian::native == std::endian::little && limit - n >= 8) {
    uint64_t x, y;
    std::memcpy(&x, a + n, 8);
    std::memcpy(&y, b + n, 8);
    if (x != y) return n + static_cast<uint32_t>(std::countr_zero(x ^ y) / 8);
    n += 8;
  }
  while (n < limit && a[n] == b[n]) ++n;
  return n;
}

class MatchFinder {
 public:
  MatchFinder(std::span<const uint8_t> data, const Ea04Settings& settings)
      : data_(data), settings_(settings), head_(kHashSize, kNone), prev_(kChainSize, kNone) {}

  // Records position `pos` (needs three bytes from it).
  void insert(uint32_t pos) {
    if (pos + kMinMatchLength > data_.size()) return;
    const uint32_t h = hash(pos);
    prev_[pos & kChainMask] = head_[h];
    head_[h] = pos;
  }

  // The longest earlier match for `pos` within the window; length 0 if none.
  // `known` is the length of a match already found nearby (0 if none).
  uint32_t find(uint32_t pos, uint32_t& offset, uint32_t known = 0) const {
    const uint64_t available = data_.size() - pos;
    if (available < kMinMatchLength) return 0;
    // Matches may run to the end of the input; the length code has no limit.
    const uint32_t maxLength = static_cast<uint32_t>(
        std::min<uint64_t>(available, std::numeric_limits<uint32_t>::max()));
    const uint8_t* here = data_.data() + pos;
    uint32_t best = kMinMatchLength - 1;
    uint32_t candidate = head_[hash(pos)];
    // With a good match in hand already, a shorter search serves.
    int chain = known >= settings_.goodLength ? settings_.maxChain / 4 : settings_.maxChain;
    for (; candidate != kNone && chain > 0; --chain) {
      if (candidate >= pos || pos - candidate > kMaxMatchOffset) break;
      const uint8_t* there = data_.data() + candidate;
      // Cheap rejection: the byte that would extend the best match.
      if (there[best] == here[best] && there[0] == here[0] && there[1] == here[1]) {
        const uint32_t length = commonLength(there, here, maxLength);
        if (length > best) {
          best = length;
          offset = pos - candidate;
          if (length >= settings_.niceLength || length == maxLength) break;
        }
      }
      const uint32_t next = prev_[candidate & kChainMask];
      if (next >= candidate) break;  // a slot reused by a newer position
      candidate = next;
    }
    return best >= kMinMatchLength ? best : 0;
  }

 private:
  static constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
  static constexpr uint32_t kHashBits = 15;
  static constexpr uint32_t kHashSize = 1u << kHashBits;
  static constexpr uint32_t kChainSize = 32768;
  static constexpr uint32_t kChainMask = kChainSize - 1;

  uint32_t hash(uint32_t pos) const {
    const uint8_t* p = data_.data() + pos;
    const uint32_t v = uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16);
    return (v * 2654435761u) >> (32 - kHashBits);
  }

  std::span<const uint8_t> data_;
  const Ea04Settings& settings_;
  std::vector<uint32_t> head_;
  std::vector<uint32_t> prev_;
};

}  // namespace

bool encodeEa04(std::span<const uint8_t> input, std::vector<uint8_t>& output,
                const Ea04Settings& settings) {
  output.clear();
  if (input.size() > std::numeric_limits<uint32_t>::max()) return false;
  const uint32_t size = static_cast<uint32_t>(input.size());
  output.reserve(archive::kEa04HeaderSize + size / 2 + 16);
  for (const char c : archive::kEa04Magic) output.push_back(static_cast<uint8_t>(c));
  for (int shift = 24; shift >= 0; shift -= 8) output.push_back(static_cast<uint8_t>(size >> shift));

  BitWriter bits(output);
  MatchFinder finder(input, settings);
  uint32_t pos = 0;
  while (pos < size) {
    uint32_t offset = 0;
    uint32_t length = finder.find(pos, offset);
    if (length > 0 && length < settings.lazyLength && pos + 1 < size) {
      // Lazy step: a longer match one byte later is worth a literal now.
      finder.insert(pos);
      uint32_t laterOffset = 0;
      const uint32_t later = finder.find(pos + 1, laterOffset, length);
      if (later > length) {
        bits.put(input[pos], 9);  // flag 0 and the byte
        ++pos;
        offset = laterOffset;
        length = later;
      } else {
        // pos is already recorded; record the rest of the match below.
        bits.put(1, 1);
        bits.put(offset, 15);
        putLength(bits, length);
        for (uint32_t i = 1; i < length; ++i) finder.insert(pos + i);
        pos += length;
        continue;
      }
    }
    if (length > 0) {
      bits.put(1, 1);
      bits.put(offset, 15);
      putLength(bits, length);
      for (uint32_t i = 0; i < length; ++i) finder.insert(pos + i);
      pos += length;
    } else {
      finder.insert(pos);
      bits.put(input[pos], 9);
      ++pos;
    }
  }
  bits.finish();
  return true;
}

}  // namespace wexlar::pack

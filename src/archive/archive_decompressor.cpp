#include "archive/archive_decompressor.h"

#include <array>
#include <cstring>
#include <memory>
#include "archive/archive_format.h"

namespace wexlar::archive {

namespace {

uint32_t bigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

bool headerMatches(const uint8_t* p) {
  return std::memcmp(p, kEa04Magic.data(), 4) == 0;
}

// Input held in memory.
class MemoryInput {
 public:
  explicit MemoryInput(std::span<const uint8_t> bytes)
      : p_(bytes.data()), end_(bytes.data() + bytes.size()) {}
  bool word(uint32_t& w) {
    if (end_ - p_ < 2) return false;
    w = (uint32_t{p_[0]} << 8) | p_[1];
    p_ += 2;
    return true;
  }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

// Input pulled from a reader through a fixed buffer.
class StreamInput {
 public:
  StreamInput(ByteReader& reader, std::span<uint8_t> buffer) : reader_(reader), buffer_(buffer) {}
  bool byte(uint8_t& b) {
    if (pos_ == filled_) {
      filled_ = reader_.read(buffer_);
      pos_ = 0;
      if (filled_ == 0) return false;
    }
    b = buffer_[pos_++];
    return true;
  }
  bool word(uint32_t& w) {
    uint8_t hi = 0, lo = 0;
    if (!byte(hi) || !byte(lo)) return false;
    w = (uint32_t{hi} << 8) | lo;
    return true;
  }

 private:
  ByteReader& reader_;
  std::span<uint8_t> buffer_;
  std::size_t pos_ = 0;
  std::size_t filled_ = 0;
};

// Takes bits from the most significant end, loading one 16-bit word whenever
// fewer bits are left than asked for.
template <class Input>
class BitReader {
 public:
  explicit BitReader(Input& input) : input_(input) {}
  bool bits(unsigned n, uint32_t& value) {
    while (count_ < n) {
      uint32_t w = 0;
      if (!input_.word(w)) return false;
      acc_ = (acc_ << 16) | w;
      count_ += 16;
    }
    count_ -= n;
    value = static_cast<uint32_t>(acc_ >> count_) & ((1u << n) - 1u);
    return true;
  }

 private:
  Input& input_;
  uint64_t acc_ = 0;
  unsigned count_ = 0;
};

// Output straight into a buffer of the declared size.
class MemoryOutput {
 public:
  explicit MemoryOutput(uint8_t* out) : out_(out) {}
  bool literal(uint64_t at, uint8_t b) {
    out_[at] = b;
    return true;
  }
  bool match(uint64_t at, uint32_t offset, uint64_t length) {
    uint8_t* dst = out_ + at;
    const uint8_t* src = dst - offset;
    if (offset >= length) {
      std::memcpy(dst, src, static_cast<std::size_t>(length));
    } else {
      // Overlapping copy: each byte repeats one `offset` bytes back.
      for (uint64_t i = 0; i < length; ++i) dst[i] = src[i];
    }
    return true;
  }
  bool finish() { return true; }

 private:
  uint8_t* out_;
};

// Output through the window ring and a fixed buffer flushed to the sink.
class StreamOutput {
 public:
  StreamOutput(ByteSink& sink, std::span<uint8_t> window, std::span<uint8_t> buffer)
      : sink_(sink), window_(window), buffer_(buffer) {}
  bool literal(uint64_t at, uint8_t b) { return put(at, b); }
  bool match(uint64_t at, uint32_t offset, uint64_t length) {
    for (uint64_t i = 0; i < length; ++i) {
      if (!put(at + i, window_[(at + i - offset) & kMask])) return false;
    }
    return true;
  }
  bool finish() { return flush(); }

 private:
  static constexpr uint64_t kMask = kWindowSize - 1;
  bool put(uint64_t at, uint8_t b) {
    window_[at & kMask] = b;
    buffer_[used_++] = b;
    return used_ < buffer_.size() || flush();
  }
  bool flush() {
    const bool ok = sink_.write(buffer_.first(used_));
    used_ = 0;
    return ok;
  }
  ByteSink& sink_;
  std::span<uint8_t> window_;
  std::span<uint8_t> buffer_;
  std::size_t used_ = 0;
};

static_assert((kWindowSize & (kWindowSize - 1)) == 0, "the window is a power of two");

// The length code: 2 bits for 3..5, then 3 bits for 6..12, then 5 bits for
// 13..43, then bytes added to 44 while they read 255. Stops as soon as the
// length passes `remaining`, so a run of 255 bytes cannot loop or overflow.
template <class Bits>
DecodeStatus readLength(Bits& in, uint64_t remaining, uint64_t& length) {
  uint32_t v = 0;
  if (!in.bits(2, v)) return DecodeStatus::Truncated;
  if (v < 3) {
    length = v + 3;
  } else if (!in.bits(3, v)) {
    return DecodeStatus::Truncated;
  } else if (v < 7) {
    length = v + 6;
  } else if (!in.bits(5, v)) {
    return DecodeStatus::Truncated;
  } else if (v < 31) {
    length = v + 13;
  } else {
    length = 44;
    do {
      if (!in.bits(8, v)) return DecodeStatus::Truncated;
      length += v;
      if (length > remaining) return DecodeStatus::Overrun;
    } while (v == 255);
  }
  return length > remaining ? DecodeStatus::Overrun : DecodeStatus::Ok;
}

template <class Input, class Output>
DecodeStatus decodeBody(Input& input, Output& out, uint64_t size) {
  BitReader<Input> in(input);
  uint64_t produced = 0;
  while (produced < size) {
    uint32_t flag = 0;
    if (!in.bits(1, flag)) return DecodeStatus::Truncated;
    if (flag) {
      uint32_t offset = 0;
      uint64_t length = 0;
      if (!in.bits(15, offset)) return DecodeStatus::Truncated;
      if (const DecodeStatus s = readLength(in, size - produced, length); s != DecodeStatus::Ok) {
        return s;
      }
      if (offset == 0 || offset > produced) return DecodeStatus::BadReference;
      if (!out.match(produced, offset, length)) return DecodeStatus::WriteFailed;
      produced += length;
    } else {
      uint32_t byte = 0;
      if (!in.bits(8, byte)) return DecodeStatus::Truncated;
      if (!out.literal(produced, static_cast<uint8_t>(byte))) return DecodeStatus::WriteFailed;
      ++produced;
    }
  }
  return out.finish() ? DecodeStatus::Ok : DecodeStatus::WriteFailed;
}

// The fixed buffers of stream mode, kept together on the heap.
struct StreamBuffers {
  std::array<uint8_t, kWindowSize> window;
  std::array<uint8_t, kIoPieceSize> input;
  std::array<uint8_t, kIoPieceSize> output;
};

}  // namespace

DecodeStatus readEa04Header(std::span<const uint8_t> input, uint32_t& size) {
  if (input.size() < kEa04HeaderSize || !headerMatches(input.data())) return DecodeStatus::BadHeader;
  size = bigEndian32(input.data() + 4);
  return DecodeStatus::Ok;
}

uint64_t maxEa04Output(uint64_t inputSize) {
  // A length byte of 8 bits adds at most 255 bytes; nothing else in the
  // stream yields more per bit.
  return inputSize * 256 + 64;
}

DecodeStatus decompressEa04(std::span<const uint8_t> input, std::vector<uint8_t>& output,
                            uint32_t sizeLimit) {
  output.clear();
  uint32_t size = 0;
  if (const DecodeStatus s = readEa04Header(input, size); s != DecodeStatus::Ok) return s;
  if (size > sizeLimit || size > maxEa04Output(input.size())) return DecodeStatus::TooLarge;
  output.resize(size);
  MemoryInput in(input.subspan(kEa04HeaderSize));
  MemoryOutput out(output.data());
  const DecodeStatus s = decodeBody(in, out, size);
  if (s != DecodeStatus::Ok) output.clear();
  return s;
}

DecodeStatus decompressEa04(ByteReader& input, ByteSink& output, uint32_t sizeLimit,
                            uint64_t* produced) {
  if (produced) *produced = 0;
  // Not zeroed: the window is only read where a byte has been produced.
  auto buffers = std::make_unique_for_overwrite<StreamBuffers>();
  StreamInput in(input, buffers->input);
  uint8_t header[kEa04HeaderSize];
  for (uint8_t& b : header) {
    if (!in.byte(b)) return DecodeStatus::BadHeader;
  }
  if (!headerMatches(header)) return DecodeStatus::BadHeader;
  const uint32_t size = bigEndian32(header + 4);
  if (size > sizeLimit) return DecodeStatus::TooLarge;
  StreamOutput out(output, buffers->window, buffers->output);
  const DecodeStatus s = decodeBody(in, out, size);
  if (s == DecodeStatus::Ok && produced) *produced = size;
  return s;
}

}  // namespace wexlar::archive

#pragma once
// The "EA04" decompressor: an 8-byte header ("EA04", decompressed size
// big-endian) and a bit stream of 16-bit big-endian words read from the most
// significant bit. A 1 bit starts a match (15-bit offset, then a length code
// from 3 up), a 0 bit a literal byte. Every offset and length is checked
// against what has been produced and what may still be produced, so a
// damaged stream fails instead of reading or writing outside the buffers.
#include <cstdint>
#include <span>
#include <vector>
#include "archive/archive_byte_io.h"

namespace wexlar::archive {

enum class DecodeStatus {
  Ok,
  BadHeader,     // no "EA04" magic, or the header is cut short
  TooLarge,      // the declared size exceeds the caller's limit
  Truncated,     // the bit stream ends before the declared size is produced
  BadReference,  // a match refers to bytes before the start of the output
  Overrun,       // a match would produce more than the declared size
  WriteFailed,   // the output sink refused bytes
};

// Reads the header of a stream held in memory.
DecodeStatus readEa04Header(std::span<const uint8_t> input, uint32_t& size);

// The most bytes any stream of `inputSize` bytes can produce: bounds the
// allocation for a declared size before decoding starts.
uint64_t maxEa04Output(uint64_t inputSize);

// Memory mode: decodes `input` into `output` (resized to the declared size,
// which must not exceed `sizeLimit`).
DecodeStatus decompressEa04(std::span<const uint8_t> input, std::vector<uint8_t>& output,
                            uint32_t sizeLimit);

// Stream mode: reads the input through a 65536-byte buffer and produces
// through a 131072-byte window and a 65536-byte output buffer, so memory use
// does not grow with the size. `produced` receives the decoded byte count.
DecodeStatus decompressEa04(ByteReader& input, ByteSink& output, uint32_t sizeLimit,
                            uint64_t* produced = nullptr);

}  // namespace wexlar::archive

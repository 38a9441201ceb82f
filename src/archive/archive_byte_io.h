#pragma once
// The byte channels the archive reader and the decompressor work through:
// random-access reads of the archive's file, sequential reads of a stream and
// a sink for produced bytes. Memory versions live here; file versions are in
// archive_file_io.h. None of them needs the platform's headers.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace wexlar::archive {

// Random-access bytes: the executable holding the archive.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual uint64_t size() const = 0;
  // Reads exactly out.size() bytes at `offset`; false when any of them lies
  // outside the source or cannot be read.
  virtual bool readAt(uint64_t offset, std::span<uint8_t> out) = 0;
};

// Sequential input of a stream.
class ByteReader {
 public:
  virtual ~ByteReader() = default;
  // Fills up to out.size() bytes; returns how many (0 at the end or on failure).
  virtual std::size_t read(std::span<uint8_t> out) = 0;
};

// Sequential output.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Writes all bytes; false on failure.
  virtual bool write(std::span<const uint8_t> bytes) = 0;
};

// A source over bytes that outlive it (an archive image in memory).
class MemoryByteSource final : public ByteSource {
 public:
  explicit MemoryByteSource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  uint64_t size() const override { return bytes_.size(); }
  bool readAt(uint64_t offset, std::span<uint8_t> out) override {
    if (offset > bytes_.size() || out.size() > bytes_.size() - offset) return false;
    if (!out.empty()) std::memcpy(out.data(), bytes_.data() + offset, out.size());
    return true;
  }

 private:
  std::span<const uint8_t> bytes_;
};

class MemoryByteReader final : public ByteReader {
 public:
  explicit MemoryByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  std::size_t read(std::span<uint8_t> out) override {
    const std::size_t n = out.size() < bytes_.size() - pos_ ? out.size() : bytes_.size() - pos_;
    if (n > 0) std::memcpy(out.data(), bytes_.data() + pos_, n);
    pos_ += n;
    return n;
  }

 private:
  std::span<const uint8_t> bytes_;
  std::size_t pos_ = 0;
};

class VectorByteSink final : public ByteSink {
 public:
  bool write(std::span<const uint8_t> bytes) override {
    data.insert(data.end(), bytes.begin(), bytes.end());
    return true;
  }
  std::vector<uint8_t> data;
};

}  // namespace wexlar::archive

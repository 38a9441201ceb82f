#pragma once
// File versions of the archive byte channels, on the C library's streams so
// they build on every platform. Paths are byte strings in the system's code
// page, as everywhere else in the interpreter.
#include <cstdio>
#include <memory>
#include <string>
#include "archive/archive_byte_io.h"

namespace wexlar::archive {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Opens `path` with a C library mode ("rb", "wb"); null on failure.
FilePtr openFile(const std::string& path, const char* mode);

class FileByteSource final : public ByteSource {
 public:
  // Null when the file cannot be opened for reading or its size is unknown.
  static std::unique_ptr<FileByteSource> open(const std::string& path);
  FileByteSource(FilePtr file, uint64_t size) : file_(std::move(file)), size_(size) {}
  uint64_t size() const override { return size_; }
  bool readAt(uint64_t offset, std::span<uint8_t> out) override;

 private:
  FilePtr file_;
  uint64_t size_;
};

class FileByteReader final : public ByteReader {
 public:
  explicit FileByteReader(std::FILE* file) : file_(file) {}
  std::size_t read(std::span<uint8_t> out) override;

 private:
  std::FILE* file_;
};

class FileByteSink final : public ByteSink {
 public:
  explicit FileByteSink(std::FILE* file) : file_(file) {}
  bool write(std::span<const uint8_t> bytes) override;

 private:
  std::FILE* file_;
};

}  // namespace wexlar::archive

/*
 * Implements the file-backed byte channels on C stdio: FileByteSource reads at arbitrary offsets
 * within a size fixed when it is opened, while FileByteReader and FileByteSink stream sequentially
 * through a FILE they do not own.
 */
#include "archive/archive_file_io.h"

namespace wexlar::archive {

namespace {

// 64-bit seeks: the C library's own names differ between the two platforms.
bool seekTo(std::FILE* f, uint64_t offset, int whence) {
#ifdef _WIN32
  return _fseeki64(f, static_cast<long long>(offset), whence) == 0;
#else
  return fseeko(f, static_cast<off_t>(offset), whence) == 0;
#endif
}

int64_t tell(std::FILE* f) {
#ifdef _WIN32
  return _ftelli64(f);
#else
  return ftello(f);
#endif
}

}  // namespace

FilePtr openFile(const std::string& path, const char* mode) {
  return FilePtr(std::fopen(path.c_str(), mode));
}

std::unique_ptr<FileByteSource> FileByteSource::open(const std::string& path) {
  FilePtr file = openFile(path, "rb");
  // The size comes from seeking to the end and reading the position, so a stream that cannot seek
  // yields no source.
  if (!file || !seekTo(file.get(), 0, SEEK_END)) return nullptr;
  const int64_t size = tell(file.get());
  if (size < 0) return nullptr;
  return std::make_unique<FileByteSource>(std::move(file), static_cast<uint64_t>(size));
}

bool FileByteSource::readAt(uint64_t offset, std::span<uint8_t> out) {
  // Written as a subtraction so offset plus length cannot overflow; a read reaching past the
  // recorded size fails without touching the file.
  if (offset > size_ || out.size() > size_ - offset) return false;
  // An empty read inside the bounds succeeds without seeking.
  if (out.empty()) return true;
  if (!seekTo(file_.get(), offset, SEEK_SET)) return false;
  return std::fread(out.data(), 1, out.size(), file_.get()) == out.size();
}

std::size_t FileByteReader::read(std::span<uint8_t> out) {
  // Returns a short count at end of file or on error, without telling the two apart.
  return out.empty() ? 0 : std::fread(out.data(), 1, out.size(), file_);
}

bool FileByteSink::write(std::span<const uint8_t> bytes) {
  return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size();
}

}  // namespace wexlar::archive

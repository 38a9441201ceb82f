// Buffered reading and all-or-nothing writing over one system file handle.
#include "platform/file_stream.h"

#include <algorithm>
#include <cstring>

namespace wexlar {

namespace {

// ReadFile and WriteFile take at most a DWORD per call.
constexpr std::size_t kMaxTransfer = 1u << 30;
constexpr std::size_t kUnknownSizePiece = 16u << 20;

bool setPointer(HANDLE file, int64_t offset, DWORD method, int64_t* newPosition = nullptr) {
  LARGE_INTEGER distance{}, reached{};
  distance.QuadPart = offset;
  if (!SetFilePointerEx(file, distance, &reached, method)) return false;
  if (newPosition) *newPosition = reached.QuadPart;
  return true;
}

}  // namespace

bool FileStream::open(const char* path, FileAccess access) {
  DWORD rights = GENERIC_READ, disposition = OPEN_EXISTING;
  if (access == FileAccess::Append) rights |= GENERIC_WRITE, disposition = OPEN_ALWAYS;
  if (access == FileAccess::Write) rights |= GENERIC_WRITE, disposition = CREATE_ALWAYS;
  handle_.reset(CreateFileA(path, rights, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle_) return false;
  next_ = end_ = 0;
  filePosition_ = 0;
  if (access == FileAccess::Append && !setPointer(handle_.get(), 0, FILE_END, &filePosition_)) return false;
  return true;
}

bool FileStream::fill() {
  if (!buffer_) buffer_ = std::make_unique<char[]>(kBufferSize);
  DWORD got = 0;
  if (!ReadFile(handle_.get(), buffer_.get(), kBufferSize, &got, nullptr)) got = 0;
  next_ = 0;
  end_ = got;
  filePosition_ += got;
  return got > 0;
}

std::size_t FileStream::read(std::size_t count, std::string& out) {
  const std::size_t start = out.size();
  // Never make room for more than the file still holds (a device of unknown
  // size gets a bounded piece).
  const int64_t left = remaining();
  count = std::min<std::size_t>(count, left >= 0 ? static_cast<std::size_t>(left) : kUnknownSizePiece);
  out.resize(start + count);
  char* target = out.data() + start;
  std::size_t done = std::min(count, end_ - next_);
  if (done) std::memcpy(target, buffer_.get() + next_, done);
  next_ += done;
  // Large reads bypass the buffer.
  while (done < count) {
    DWORD got = 0;
    const DWORD ask = static_cast<DWORD>(std::min(count - done, kMaxTransfer));
    if (!ReadFile(handle_.get(), target + done, ask, &got, nullptr) || got == 0) break;
    done += got;
    filePosition_ += got;
  }
  out.resize(start + done);
  return done;
}

bool FileStream::readLine(std::string& line) {
  line.clear();
  if (peek() < 0) return false;
  while (line.size() < kMaxLinePiece) {
    if (next_ == end_ && !fill()) return true;
    const char* from = buffer_.get() + next_;
    const std::size_t span = std::min(end_ - next_, kMaxLinePiece - line.size());
    const char* stop = from;
    const char* const limit = from + span;
    while (stop < limit && *stop != '\n' && *stop != '\r') ++stop;
    line.append(from, stop);
    next_ += static_cast<std::size_t>(stop - from);
    if (stop == limit) continue;
    ++next_;  // the terminator
    if (*stop == '\r' && peek() == '\n') ++next_;
    return true;
  }
  return true;
}

bool FileStream::seek(int64_t offset) {
  next_ = end_ = 0;
  return setPointer(handle_.get(), offset, FILE_BEGIN, &filePosition_);
}

int64_t FileStream::remaining() const {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(handle_.get(), &size)) return -1;
  return std::max<int64_t>(0, size.QuadPart - position());
}

bool FileStream::write(std::string_view data) {
  HANDLE file = handle_.get();
  int64_t start = 0;
  if (!setPointer(file, 0, FILE_END, &start)) return false;
  std::size_t done = 0;
  while (done < data.size()) {
    DWORD put = 0;
    const DWORD ask = static_cast<DWORD>(std::min(data.size() - done, kMaxTransfer));
    if (!WriteFile(file, data.data() + done, ask, &put, nullptr) || put == 0) {
      // Cut off the part that did land, so the file holds no half write.
      if (setPointer(file, start, FILE_BEGIN)) SetEndOfFile(file);
      return false;
    }
    done += put;
  }
  filePosition_ = start + static_cast<int64_t>(done);
  next_ = end_ = 0;
  return true;
}

}  // namespace wexlar

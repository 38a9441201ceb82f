// Buffered reading and buffered, all-or-nothing writing over one system file
// handle.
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

FileStream& FileStream::operator=(FileStream&& other) noexcept {
  if (this != &other) {
    flush();
    handle_ = std::move(other.handle_);
    buffer_ = std::move(other.buffer_);
    next_ = other.next_;
    end_ = other.end_;
    filePosition_ = other.filePosition_;
    pending_ = std::move(other.pending_);
    failed_ = other.failed_;
    wroteOnce_ = other.wroteOnce_;
    fillSize_ = other.fillSize_;
    other.pending_.clear();
  }
  return *this;
}

bool FileStream::open(const char* path, FileAccess access) {
  flush();
  pending_.clear();
  failed_ = wroteOnce_ = false;
  fillSize_ = kFirstFill;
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
  if (!pending_.empty()) flush();
  if (!buffer_) buffer_ = std::make_unique<char[]>(kBufferSize);
  DWORD got = 0;
  if (!ReadFile(handle_.get(), buffer_.get(), static_cast<DWORD>(fillSize_), &got, nullptr)) got = 0;
  fillSize_ = std::min(fillSize_ * 4, kBufferSize);
  next_ = 0;
  end_ = got;
  filePosition_ += got;
  return got > 0;
}

std::size_t FileStream::read(std::size_t count, std::string& out) {
  if (!pending_.empty()) flush();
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
  if (!pending_.empty()) flush();
  next_ = end_ = 0;
  fillSize_ = kFirstFill;
  return setPointer(handle_.get(), offset, FILE_BEGIN, &filePosition_);
}

int64_t FileStream::remaining() const {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(handle_.get(), &size)) return -1;
  return std::max<int64_t>(0, size.QuadPart - position());
}

bool FileStream::write(std::string_view data) {
  if (failed_) return false;
  // The first write goes out by itself, so a file that takes no data at all
  // (a full disk, a device that refuses) fails the call that first tried.
  if (!wroteOnce_) {
    wroteOnce_ = true;
    failed_ = !append(data);
    return !failed_;
  }
  if (pending_.size() + data.size() > kBufferSize && !flush()) return false;
  // A write as big as the buffer goes out by itself.
  if (data.size() >= kBufferSize) {
    if (append(data)) return true;
    failed_ = true;
    return false;
  }
  if (pending_.capacity() < kBufferSize) pending_.reserve(kBufferSize);
  pending_.append(data);
  return true;
}

bool FileStream::flush() {
  if (failed_ || pending_.empty() || !handle_) return !failed_;
  failed_ = !append(pending_);
  pending_.clear();
  return !failed_;
}

bool FileStream::append(std::string_view data) {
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

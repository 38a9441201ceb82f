#pragma once
// A file opened for the script's file I/O: reads go through a buffer (line
// reading is byte by byte), and so do writes: they gather until the buffer is
// full, the stream is flushed, read or closed. Each flush appends what
// gathered in one piece that lands whole or leaves the file as it was; a
// flush that fails makes every later write and flush of the stream fail, so
// data lost is always reported by a later call. A read after a seek starts
// with a small piece, so reading one line from a remembered position costs
// little.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/kernel_handles.h"

namespace wexlar {

// Where a stream reads and writes: Read opens an existing file; Append opens
// or creates one and writes at its end; Write creates or truncates one.
enum class FileAccess { Read, Append, Write };

class FileStream {
 public:
  // The longest piece of one line a single readLine returns.
  static constexpr std::size_t kMaxLinePiece = 65534;

  FileStream() = default;
  FileStream(FileStream&&) noexcept = default;
  // Both flush what the stream still holds (a failure is lost: call flush()
  // first where it must be reported).
  FileStream& operator=(FileStream&& other) noexcept;
  ~FileStream() { flush(); }

  // False when the file cannot be opened. A stream open for writing cannot
  // be deleted or renamed by others while it is open, so its data cannot be
  // written to a file that is no longer there.
  bool open(const char* path, FileAccess access);
  bool isOpen() const noexcept { return static_cast<bool>(handle_); }
  HANDLE handle() const noexcept { return handle_.get(); }

  // Appends up to `count` bytes at the read position to `out`; returns how
  // many were read (0 at the end of the file or on a read error).
  std::size_t read(std::size_t count, std::string& out);
  // The next line without its terminator (LF, CR or CR LF; the end of the
  // file ends the last one), in pieces of at most kMaxLinePiece bytes. False
  // at the end of the file before any byte.
  bool readLine(std::string& line);
  // The read position, in bytes from the start of the file.
  int64_t position() const noexcept { return filePosition_ - static_cast<int64_t>(end_ - next_); }
  bool seek(int64_t offset);
  // The bytes between the read position and the end of the file; -1 when
  // the size is unknown (a device).
  int64_t remaining() const;

  // Adds `data` to what goes to the end of the file. False when the stream
  // has failed, or when a flush this write needed failed.
  bool write(std::string_view data);
  // Writes what gathered at the end of the file. On a failure (a full disk,
  // a lost device) whatever part landed is cut off again, and the stream
  // stays failed. True when nothing is pending and nothing failed.
  bool flush();
  bool hasPendingWrites() const noexcept { return !pending_.empty(); }

 private:
  bool fill();
  bool append(std::string_view data);
  // The next byte without taking it; -1 at the end of the file.
  int peek() { return (next_ < end_ || fill()) ? static_cast<unsigned char>(buffer_[next_]) : -1; }

  static constexpr std::size_t kBufferSize = 64 * 1024;
  static constexpr std::size_t kFirstFill = 4 * 1024;
  UniqueHandle handle_;
  std::unique_ptr<char[]> buffer_;
  std::size_t next_ = 0, end_ = 0;  // unread bytes of the buffer
  int64_t filePosition_ = 0;       // the system's position: just past the buffer
  std::size_t fillSize_ = kFirstFill;  // grows with each fill up to the buffer
  std::string pending_;            // written, not yet flushed
  bool failed_ = false;            // a flush lost data
  bool wroteOnce_ = false;
};

}  // namespace wexlar

#pragma once
// A file opened for the script's file I/O: reads go through a buffer (line
// reading is byte by byte), writes go straight to the system so a failure is
// reported on the call that caused it. A write either lands whole or leaves
// the file as it was.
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
  FileStream& operator=(FileStream&&) noexcept = default;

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

  // Writes `data` at the end of the file. On a failure (a full disk, a lost
  // device) whatever part was written is cut off again and false returned.
  bool write(std::string_view data);

 private:
  bool fill();
  // The next byte without taking it; -1 at the end of the file.
  int peek() { return (next_ < end_ || fill()) ? static_cast<unsigned char>(buffer_[next_]) : -1; }

  static constexpr std::size_t kBufferSize = 64 * 1024;
  UniqueHandle handle_;
  std::unique_ptr<char[]> buffer_;
  std::size_t next_ = 0, end_ = 0;  // unread bytes of the buffer
  int64_t filePosition_ = 0;       // the system's position: just past the buffer
};

}  // namespace wexlar

/*
 * Extracts one named archive entry to a destination path by staging its unscrambled stored bytes
 * in a temporary file, then either decompressing that file into the destination or copying it
 * there, and finally stamping the entry's times onto the result. extractEntry drives the sequence:
 * findEntry supplies the record, copyStoredData fills the staging file, and decompressFile or
 * CopyFileA produces the destination. TemporaryFile removes the staging file on every return path.
 */
#include "archive/archive_extract.h"

#include <windows.h>

#include "archive/archive_decompressor.h"
#include "archive/archive_file_io.h"
#include "platform/kernel_handles.h"

namespace wexlar::archive {

namespace {

// Splits a 64-bit FILETIME value into its two 32-bit halves; for example 0x0000000100000002 gives
// a low word of 2 and a high word of 1.
FILETIME toFileTime(uint64_t value) {
  FILETIME t;
  t.dwLowDateTime = static_cast<DWORD>(value);
  t.dwHighDateTime = static_cast<DWORD>(value >> 32);
  return t;
}

// Deletes the temporary file however extraction ends.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
  // Runs after every return from extractEntry, and only after the stream on the staging file is
  // closed, because locals declared later are destroyed first.
  ~TemporaryFile() { DeleteFileA(path_.c_str()); }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

ArchiveStatus decompressFile(const std::string& from, const std::string& to, uint32_t sizeLimit) {
  FilePtr in = openFile(from, "rb");
  // The source here is always the staging file, so failing to open it is reported as NoTempFile.
  if (!in) return ArchiveStatus::NoTempFile;
  FilePtr out = openFile(to, "wb");
  if (!out) return ArchiveStatus::WriteFailed;
  FileByteReader reader(in.get());
  FileByteSink sink(out.get());
  const DecodeStatus decoded = decompressEa04(reader, sink, sizeLimit);
  // Closed explicitly so a failed flush is seen; release stops FilePtr from closing the stream a
  // second time.
  const bool closed = std::fclose(out.release()) == 0;
  if (decoded != DecodeStatus::Ok || !closed) {
    DeleteFileA(to.c_str());
    // A decode that succeeded but whose close failed, or that failed while writing, is an output
    // error; any other decoder failure counts as bad data.
    return decoded == DecodeStatus::WriteFailed || decoded == DecodeStatus::Ok
               ? ArchiveStatus::WriteFailed
               : ArchiveStatus::BadData;
  }
  return ArchiveStatus::Ok;
}

}  // namespace

ArchiveStatus extractEntry(ScriptArchive& archive, std::string_view name,
                           const std::string& destinationPath) {
  ArchiveEntry entry;
  if (const ArchiveStatus s = archive.findEntry(name, entry); s != ArchiveStatus::Ok) return s;

  char tempDir[MAX_PATH + 1] = {};
  char tempName[MAX_PATH + 1] = {};
  // GetTempPathA returns the needed size when the buffer is too small, so a result above MAX_PATH
  // means no usable directory.
  const DWORD dirLength = GetTempPathA(sizeof tempDir, tempDir);
  // With a unique number of 0, GetTempFileNameA creates the empty file, so it exists before
  // TemporaryFile takes its name.
  if (dirLength == 0 || dirLength > MAX_PATH || GetTempFileNameA(tempDir, "wxi", 0, tempName) == 0) {
    return ArchiveStatus::NoTempFile;
  }
  const TemporaryFile temp(tempName);
  {
    FilePtr out = openFile(temp.path(), "wb");
    if (!out) return ArchiveStatus::NoTempFile;
    FileByteSink sink(out.get());
    if (const ArchiveStatus s = archive.copyStoredData(entry, sink); s != ArchiveStatus::Ok) return s;
    // The staging file must be fully written and closed before decompressFile or CopyFileA reopens
    // it by name.
    if (std::fclose(out.release()) != 0) return ArchiveStatus::NoTempFile;
  }
  if (entry.compressed) {
    if (const ArchiveStatus s = decompressFile(temp.path(), destinationPath, entry.unpackedSize);
        s != ArchiveStatus::Ok) {
      return s;
    }
  } else if (!CopyFileA(temp.path().c_str(), destinationPath.c_str(), FALSE)) {
    return ArchiveStatus::WriteFailed;
  }

  // The installed file carries the entry's times; failing to set them is not an error.
  setFileTimes(destinationPath, entry.creationTime, entry.lastWriteTime);
  return ArchiveStatus::Ok;
}

void setFileTimes(const std::string& path, uint64_t creationTime, uint64_t lastWriteTime) {
  const UniqueHandle file(CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file) {
    const FILETIME created = toFileTime(creationTime);
    const FILETIME written = toFileTime(lastWriteTime);
    // The null last-access argument leaves that time as it is.
    SetFileTime(file.get(), &created, nullptr, &written);
  }
}

}  // namespace wexlar::archive

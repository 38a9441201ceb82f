#pragma once
// ScriptArchive: reads the archive appended to a compiled executable. The
// trailer (last 12 bytes) gives the checked length, the archive's offset and
// the Adler-32 of the checked prefix; the archive holds a header and named
// entries, scrambled with the keystream and optionally "EA04"-compressed.
// Every length and offset read from the file is checked against the file's
// size before it is used, so a damaged or hostile file fails cleanly.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "archive/archive_byte_io.h"

namespace wexlar::archive {

// Status codes; 0 is success and the numbered failures keep the codes the
// rest of the system knows (1 cannot open, 3 checksum, 4 version, 6 no such
// entry, 9 no temporary file).
enum class ArchiveStatus : int {
  Ok = 0,
  CannotOpen = 1,
  BadChecksum = 3,
  BadVersion = 4,
  Malformed = 5,    // a length or offset points outside the file or past a limit
  NoEntry = 6,
  BadData = 7,      // entry data that does not decode to its declared size
  WriteFailed = 8,  // an output file could not be written
  NoTempFile = 9,
};

// One entry's directory record, as found by findEntry.
struct ArchiveEntry {
  bool compressed = false;
  uint32_t storedSize = 0;
  uint32_t unpackedSize = 0;
  uint64_t creationTime = 0;   // Windows FILETIME value
  uint64_t lastWriteTime = 0;  // Windows FILETIME value
  uint64_t dataOffset = 0;     // offset of the scrambled data in the file
};

class ScriptArchive {
 public:
  // Opens the file at `path` and validates trailer, checksum and header.
  ArchiveStatus open(const std::string& path);
  // Same over any byte source (an image in memory).
  ArchiveStatus open(std::unique_ptr<ByteSource> source);
  void close();
  bool isOpen() const { return source_ != nullptr; }

  // Locates the entry called `name` (compared byte-wise, case-sensitive).
  ArchiveStatus findEntry(std::string_view name, ArchiveEntry& entry);
  // The entry's contents in memory.
  ArchiveStatus readEntry(std::string_view name, std::vector<uint8_t>& contents);
  // Unscrambles the entry's stored bytes into `sink` in 65536-byte pieces.
  ArchiveStatus copyStoredData(const ArchiveEntry& entry, ByteSink& sink);

  uint32_t passwordSum() const { return passwordSum_; }

 private:
  bool readWord(uint64_t& pos, uint32_t& value);
  // Reads a scrambled string of at most `limit` bytes whose length is masked
  // with `mask` and whose keystream seed is its length plus `seedAddend`.
  ArchiveStatus readString(uint64_t& pos, uint32_t mask, uint32_t seedAddend, std::size_t limit,
                           std::string& out);

  std::unique_ptr<ByteSource> source_;
  uint64_t entriesEnd_ = 0;  // the trailer's offset: no entry reaches into it
  uint64_t firstEntry_ = 0;
  uint32_t passwordSum_ = 0;
  std::string password_;  // at most 256 bytes
};

}  // namespace wexlar::archive

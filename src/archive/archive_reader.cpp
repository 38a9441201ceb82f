/*
 * Reads the script archive appended to an executable through any ByteSource. open validates the
 * trailer and the Adler-32 of the checked prefix, then reads the header (skipped bytes, the
 * version byte and the scrambled password) and records where entries begin. findEntry walks the
 * tagged entry records from there, and readEntry or copyStoredData unscramble an entry's data with
 * a keystream seeded from the password sum. Offsets are checked with fits against entriesEnd_, the
 * trailer's start, before reading, and a failed open leaves the archive closed.
 */
#include "archive/archive_reader.h"

#include <array>
#include "archive/archive_checksum.h"
#include "archive/archive_decompressor.h"
#include "archive/archive_file_io.h"
#include "archive/archive_format.h"
#include "archive/archive_keystream.h"

namespace wexlar::archive {

namespace {

uint32_t littleEndian32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// A FILETIME stored as its high word, then its low word.
uint64_t fileTime(const uint8_t* p) {
  // Example: a high word of 1 followed by a low word of 2 gives 0x0000000100000002.
  return (uint64_t{littleEndian32(p)} << 32) | littleEndian32(p + 4);
}

bool fits(uint64_t pos, uint64_t length, uint64_t size) {
  // Compares length with the room left rather than adding, so pos + length cannot overflow; pos
  // 10, length 5, size 12 fails because only 2 bytes remain.
  return pos <= size && length <= size - pos;
}

}  // namespace

ArchiveStatus ScriptArchive::open(const std::string& path) {
  std::unique_ptr<FileByteSource> file = FileByteSource::open(path);
  if (!file) {
    // Leaves the archive in the same closed state the other overload leaves on failure.
    close();
    return ArchiveStatus::CannotOpen;
  }
  return open(std::move(file));
}

ArchiveStatus ScriptArchive::open(std::unique_ptr<ByteSource> source) {
  // Any previously open archive is dropped first, even when the new source turns out to be
  // invalid.
  close();
  if (!source) return ArchiveStatus::CannotOpen;
  const ArchiveStatus status = [&] {
    const uint64_t size = source->size();
    std::array<uint8_t, kTrailerSize> trailer{};
    // A source too short for the trailer, or whose tail cannot be read, is reported as a checksum
    // failure.
    if (size < kTrailerSize || !source->readAt(size - kTrailerSize, trailer)) {
      return ArchiveStatus::BadChecksum;
    }
    const uint32_t checkedLength = littleEndian32(&trailer[0]) ^ kM1;
    const uint32_t archiveOffset = littleEndian32(&trailer[4]) ^ kM1;
    const uint32_t checksum = littleEndian32(&trailer[8]) ^ kM1;
    if (checkedLength > size) return ArchiveStatus::BadChecksum;

    std::vector<uint8_t> piece(kIoPieceSize);
    Adler32 sum;
    // Sums the checked prefix in kIoPieceSize pieces, so memory use stays fixed whatever the
    // file's size.
    for (uint64_t pos = 0; pos < checkedLength;) {
      const std::size_t n = static_cast<std::size_t>(
          checkedLength - pos < kIoPieceSize ? checkedLength - pos : kIoPieceSize);
      const std::span<uint8_t> part(piece.data(), n);
      if (!source->readAt(pos, part)) return ArchiveStatus::CannotOpen;
      sum.update(part);
      pos += n;
    }
    if (sum.value() != checksum) return ArchiveStatus::BadChecksum;

    // The source is installed before the header is parsed because readWord and readString read
    // through source_; close() drops it again on failure.
    source_ = std::move(source);
    entriesEnd_ = size - kTrailerSize;
    uint64_t pos = archiveOffset;
    uint32_t skipLength = 0;
    if (!readWord(pos, skipLength)) return ArchiveStatus::Malformed;
    skipLength ^= kM2;
    uint8_t version = 0;
    // The version byte sits right after skipLength skipped bytes, and one fits check covers both.
    if (!fits(pos, uint64_t{skipLength} + 1, entriesEnd_) ||
        !source_->readAt(pos + skipLength, std::span<uint8_t>(&version, 1))) {
      return ArchiveStatus::Malformed;
    }
    pos += uint64_t{skipLength} + 1;
    if (version != kVersion) return ArchiveStatus::BadVersion;

    if (const ArchiveStatus s = readString(pos, kM3, kA1, kMaxPasswordLength, password_);
        s != ArchiveStatus::Ok) {
      return s;
    }
    int32_t sumOfBytes = 0;
    // Bytes count as signed chars, so 0x41 then 0xFF sum to 65 + (-1) = 64; at most 256 bytes of
    // magnitude up to 128 cannot overflow int32_t.
    for (const char c : password_) sumOfBytes += static_cast<int8_t>(c);
    passwordSum_ = static_cast<uint32_t>(sumOfBytes);
    // Entries start directly after the password.
    firstEntry_ = pos;
    return ArchiveStatus::Ok;
  }();
  if (status != ArchiveStatus::Ok) close();
  return status;
}

void ScriptArchive::close() {
  source_.reset();
  entriesEnd_ = 0;
  firstEntry_ = 0;
  passwordSum_ = 0;
  password_.clear();
}

bool ScriptArchive::readWord(uint64_t& pos, uint32_t& value) {
  uint8_t bytes[4];
  if (!fits(pos, sizeof bytes, entriesEnd_) || !source_->readAt(pos, bytes)) return false;
  value = littleEndian32(bytes);
  pos += 4;
  return true;
}

ArchiveStatus ScriptArchive::readString(uint64_t& pos, uint32_t mask, uint32_t seedAddend,
                                        std::size_t limit, std::string& out) {
  uint32_t length = 0;
  if (!readWord(pos, length)) return ArchiveStatus::Malformed;
  length ^= mask;
  if (length > limit || !fits(pos, length, entriesEnd_)) return ArchiveStatus::Malformed;
  out.resize(length);
  const std::span<uint8_t> bytes(reinterpret_cast<uint8_t*>(out.data()), length);
  if (!source_->readAt(pos, bytes)) return ArchiveStatus::Malformed;
  // The seed is the decoded length plus the field's addend, so the same text stored under a
  // different length scrambles differently.
  scramble(bytes, length + seedAddend);
  pos += length;
  return ArchiveStatus::Ok;
}

ArchiveStatus ScriptArchive::findEntry(std::string_view name, ArchiveEntry& entry) {
  if (!source_) return ArchiveStatus::CannotOpen;
  const uint64_t size = entriesEnd_;
  std::string entryName, entryPath;
  // The first entry whose name matches is returned; later duplicates are never reached.
  for (uint64_t pos = firstEntry_;;) {
    std::array<uint8_t, 4> tag{};
    // Anything that is not a tag (the trailer, the end of the file) ends the list.
    if (!fits(pos, tag.size(), size) || !source_->readAt(pos, tag)) return ArchiveStatus::NoEntry;
    scramble(tag, kS1);
    if (std::string_view(reinterpret_cast<const char*>(tag.data()), tag.size()) != kEntryTag) {
      return ArchiveStatus::NoEntry;
    }
    pos += tag.size();
    if (const ArchiveStatus s = readString(pos, kM4, kA2, kMaxEntryStringLength, entryName);
        s != ArchiveStatus::Ok) {
      return s;
    }
    if (const ArchiveStatus s = readString(pos, kM5, kA3, kMaxEntryStringLength, entryPath);
        s != ArchiveStatus::Ok) {
      return s;
    }
    // Flag, two sizes and two times.
    std::array<uint8_t, 1 + 4 + 4 + 8 + 8> record{};
    if (!fits(pos, record.size(), size) || !source_->readAt(pos, record)) {
      return ArchiveStatus::Malformed;
    }
    pos += record.size();
    // Record layout: byte 0 the compressed flag, bytes 1 to 4 storedSize, 5 to 8 unpackedSize, 9
    // to 16 and 17 to 24 the two times.
    const uint32_t storedSize = littleEndian32(&record[1]) ^ kM6;
    // The data must fit before the trailer even for an entry that is only skipped, so a bad size
    // stops the walk.
    if (!fits(pos, storedSize, size)) return ArchiveStatus::Malformed;
    if (entryName == name) {
      // Only a flag of exactly 1 marks a compressed entry.
      entry.compressed = record[0] == 1;
      entry.storedSize = storedSize;
      entry.unpackedSize = littleEndian32(&record[5]) ^ kM6;
      entry.creationTime = fileTime(&record[9]);
      entry.lastWriteTime = fileTime(&record[17]);
      entry.dataOffset = pos;
      // A stored entry cannot hold more than its stored bytes.
      if (!entry.compressed && entry.unpackedSize > entry.storedSize) return ArchiveStatus::BadData;
      return ArchiveStatus::Ok;
    }
    // Skipping an entry means jumping over its data to where the next tag must be.
    pos += storedSize;
  }
}

ArchiveStatus ScriptArchive::readEntry(std::string_view name, std::vector<uint8_t>& contents) {
  contents.clear();
  ArchiveEntry entry;
  if (const ArchiveStatus s = findEntry(name, entry); s != ArchiveStatus::Ok) return s;
  std::vector<uint8_t> stored(entry.storedSize);
  // findEntry has already checked that these stored bytes fit before the trailer.
  if (!source_->readAt(entry.dataOffset, stored)) return ArchiveStatus::Malformed;
  // The seed addition is unsigned and wraps modulo 2^32.
  scramble(stored, passwordSum_ + kA4);
  if (!entry.compressed) {
    // Drops stored bytes beyond the declared size; findEntry guarantees unpackedSize does not
    // exceed storedSize here.
    stored.resize(entry.unpackedSize);
    contents = std::move(stored);
    return ArchiveStatus::Ok;
  }
  if (decompressEa04(stored, contents, entry.unpackedSize) != DecodeStatus::Ok) {
    return ArchiveStatus::BadData;
  }
  return ArchiveStatus::Ok;
}

ArchiveStatus ScriptArchive::copyStoredData(const ArchiveEntry& entry, ByteSink& sink) {
  if (!source_) return ArchiveStatus::CannotOpen;
  // The entry comes from the caller, so its offset and size are checked again here.
  if (!fits(entry.dataOffset, entry.storedSize, entriesEnd_)) return ArchiveStatus::Malformed;
  // One Keystream carries across all pieces, so unscrambling piece by piece gives the same bytes
  // as scramble() over the whole data.
  Keystream stream(passwordSum_ + kA4);
  std::vector<uint8_t> piece(kIoPieceSize);
  for (uint64_t done = 0; done < entry.storedSize;) {
    const std::size_t n = static_cast<std::size_t>(
        entry.storedSize - done < kIoPieceSize ? entry.storedSize - done : kIoPieceSize);
    const std::span<uint8_t> part(piece.data(), n);
    if (!source_->readAt(entry.dataOffset + done, part)) return ArchiveStatus::Malformed;
    stream.apply(part);
    if (!sink.write(part)) return ArchiveStatus::WriteFailed;
    done += n;
  }
  return ArchiveStatus::Ok;
}

}  // namespace wexlar::archive

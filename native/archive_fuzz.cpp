// libFuzzer target over the archive reader and the "EA04" decoder. The first
// byte picks what the rest of the input is fed to:
//   0  an executable image, read as is;
//   1  an executable image whose trailer checksum is first made to match, so
//      mutations reach the header and entries behind the Adler-32 check;
//   2  an "EA04" stream, decoded in memory and in stream mode (the two must agree);
//   3  a line-origin entry;
//   4  raw data that must survive encoding and decoding unchanged.
// Any read or write outside a buffer, or undefined behaviour, stops the run
// through the sanitizers; a disagreement stops it through abort().
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>
#include "archive/archive_checksum.h"
#include "archive/archive_decompressor.h"
#include "archive/archive_format.h"
#include "archive/archive_line_origins.h"
#include "archive/archive_reader.h"
#include "pack/ea04_encoder.h"

using namespace wexlar::archive;

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

uint32_t word(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

void fixChecksum(std::vector<uint8_t>& image) {
  if (image.size() < kTrailerSize) return;
  uint8_t* trailer = image.data() + image.size() - kTrailerSize;
  uint32_t checked = word(trailer) ^ kM1;
  if (checked > image.size()) {
    checked = static_cast<uint32_t>(image.size() - kTrailerSize);
    const uint32_t masked = checked ^ kM1;
    for (int i = 0; i < 4; ++i) trailer[i] = static_cast<uint8_t>(masked >> (8 * i));
  }
  // The checksum word may lie inside the checked bytes; settle it first.
  for (int i = 8; i < 12; ++i) trailer[i] = 0;
  const uint32_t sum = adler32(std::span<const uint8_t>(image.data(), checked)) ^ kM1;
  for (int i = 0; i < 4; ++i) trailer[8 + i] = static_cast<uint8_t>(sum >> (8 * i));
}

void readImage(std::span<const uint8_t> image) {
  ScriptArchive archive;
  if (archive.open(std::make_unique<MemoryByteSource>(image)) != ArchiveStatus::Ok) return;
  std::vector<uint8_t> script, lines;
  if (archive.readEntry(kScriptEntryName, script) == ArchiveStatus::Ok &&
      archive.readEntry(kLinesEntryName, lines) == ArchiveStatus::Ok) {
    LineOriginTable table;
    parseLineOrigins(lines, script.size() + 1, table);
  }
  // The stream path FileInstall takes: unscramble in pieces, then decode.
  ArchiveEntry entry;
  if (archive.findEntry(kScriptEntryName, entry) == ArchiveStatus::Ok) {
    VectorByteSink stored;
    if (archive.copyStoredData(entry, stored) == ArchiveStatus::Ok && entry.compressed) {
      MemoryByteReader reader(stored.data);
      VectorByteSink out;
      decompressEa04(reader, out, entry.unpackedSize);
    }
  }
  archive.readEntry("missing", script);
}

void decodeBothWays(std::span<const uint8_t> stream) {
  std::vector<uint8_t> inMemory;
  const DecodeStatus memoryStatus = decompressEa04(stream, inMemory, 1u << 20);
  MemoryByteReader reader(stream);
  VectorByteSink sink;
  uint64_t produced = 0;
  const DecodeStatus streamStatus = decompressEa04(reader, sink, 1u << 20, &produced);
  if (memoryStatus == DecodeStatus::Ok) {
    check(streamStatus == DecodeStatus::Ok && sink.data == inMemory && produced == inMemory.size());
  }
}

void roundTrip(std::span<const uint8_t> data) {
  std::vector<uint8_t> packed, unpacked;
  check(wexlar::pack::encodeEa04(data, packed));
  check(decompressEa04(packed, unpacked, static_cast<uint32_t>(data.size())) == DecodeStatus::Ok);
  check(unpacked.size() == data.size() &&
        std::equal(unpacked.begin(), unpacked.end(), data.begin()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::span<const uint8_t> rest(data + 1, size - 1);
  switch (data[0] % 5) {
    case 0:
      readImage(rest);
      break;
    case 1: {
      std::vector<uint8_t> image(rest.begin(), rest.end());
      fixChecksum(image);
      readImage(image);
      break;
    }
    case 2:
      decodeBothWays(rest);
      break;
    case 3: {
      LineOriginTable table;
      parseLineOrigins(rest, rest.size() + 1, table);
      break;
    }
    case 4:
      roundTrip(rest);
      break;
  }
  return 0;
}

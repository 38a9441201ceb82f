/*
 * Appends a packed archive after the runner bytes. It writes a masked skip-block length and the
 * block, a version byte and the scrambled password, then for each entry a scrambled tag, the name,
 * an empty path, a compression flag, two masked sizes, two file times and the scrambled data, and
 * last three masked trailer words. The byte sum of the password seeds the scrambling of every
 * entry's data, while each string is seeded by its own length. Name and password limits are
 * checked before anything is written, but a size check inside the loop can return false with part
 * of the archive already appended.
 */
#include "pack/archive_writer.h"

#include <limits>
#include "archive/archive_checksum.h"
#include "archive/archive_format.h"
#include "archive/archive_keystream.h"
#include "pack/byte_order.h"
#include "pack/ea04_encoder.h"

namespace wexlar::pack {

namespace {

using namespace wexlar::archive;

// A FILETIME as its high word, then its low word.
void putFileTime(std::vector<uint8_t>& out, uint64_t t) {
  // The high word goes first, then the low word.
  putWord(out, static_cast<uint32_t>(t >> 32));
  putWord(out, static_cast<uint32_t>(t));
}

void putScrambled(std::vector<uint8_t>& out, std::span<const uint8_t> bytes, uint32_t seed) {
  const std::size_t start = out.size();
  out.insert(out.end(), bytes.begin(), bytes.end());
  scramble(std::span<uint8_t>(out.data() + start, bytes.size()), seed);
}

std::span<const uint8_t> bytesOf(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// A length masked, then the string scrambled with seed length + addend.
void putString(std::vector<uint8_t>& out, const std::string& s, uint32_t mask, uint32_t addend) {
  const uint32_t length = static_cast<uint32_t>(s.size());
  putWord(out, length ^ mask);
  // The seed depends on the string's length, so a 5-byte name is scrambled with 5 + addend.
  putScrambled(out, bytesOf(s), length + addend);
}

}  // namespace

bool appendArchive(std::vector<uint8_t>& image, std::span<const PackEntry> entries,
                   const ArchiveLayout& layout) {
  if (layout.password.size() > kMaxPasswordLength ||
      layout.skipBlock.size() > std::numeric_limits<uint32_t>::max()) {
    return false;
  }
  for (const PackEntry& e : entries) {
    if (e.name.size() > kMaxEntryStringLength) return false;
  }
  constexpr uint64_t kLimit = std::numeric_limits<uint32_t>::max();
  if (image.size() > kLimit) return false;
  // The runner's length marks where the archive starts, and the trailer records it.
  const uint32_t archiveOffset = static_cast<uint32_t>(image.size());

  putWord(image, static_cast<uint32_t>(layout.skipBlock.size()) ^ kM2);
  image.insert(image.end(), layout.skipBlock.begin(), layout.skipBlock.end());
  image.push_back(kVersion);
  putString(image, layout.password, kM3, kA1);
  int32_t passwordSum = 0;
  // Bytes count as signed, so "ab" sums to 97 + 98 = 195 while a byte 0xFF adds -1.
  for (const char c : layout.password) passwordSum += static_cast<int8_t>(c);
  const uint32_t dataSeed = static_cast<uint32_t>(passwordSum) + kA4;

  std::vector<uint8_t> packed;
  for (const PackEntry& e : entries) {
    if (e.contents.size() > kLimit) return false;
    bool compressed = false;
    // packed is reused for every entry, and an entry is stored compressed only when that is
    // strictly smaller than the original.
    if (layout.compress && encodeEa04(e.contents, packed) && packed.size() < e.contents.size()) {
      compressed = true;
    }
    const std::span<const uint8_t> data = compressed ? std::span<const uint8_t>(packed)
                                                     : std::span<const uint8_t>(e.contents);
    const uint8_t tag[4] = {'F', 'I', 'L', 'E'};
    putScrambled(image, tag, kS1);
    putString(image, e.name, kM4, kA2);
    putString(image, std::string(), kM5, kA3);  // the unused path string stays empty
    image.push_back(compressed ? 1 : 0);
    putWord(image, static_cast<uint32_t>(data.size()) ^ kM6);
    // The original size follows the stored size so the reader knows how many bytes decoding
    // yields.
    putWord(image, static_cast<uint32_t>(e.contents.size()) ^ kM6);
    putFileTime(image, e.creationTime);
    putFileTime(image, e.lastWriteTime);
    putScrambled(image, data, dataSeed);
    // Checked after each entry so that every offset and the trailer's length still fit in 32 bits.
    if (image.size() > kLimit) return false;
  }

  // The checksum covers the runner and the archive: everything before the trailer.
  const uint32_t checkedLength = static_cast<uint32_t>(image.size());
  // Computed before the trailer words are added, so it covers exactly checkedLength bytes.
  const uint32_t checksum = adler32(image);
  putWord(image, checkedLength ^ kM1);
  putWord(image, archiveOffset ^ kM1);
  putWord(image, checksum ^ kM1);
  return true;
}

}  // namespace wexlar::pack

/*
 * Reads and replaces the resources of a PE image held in memory. readLayout checks the DOS, PE,
 * COFF and optional headers and records where their fields and the section table lie; both public
 * functions start from it. Reading rebuilds, as it would be loaded, the section that holds the
 * resource directory and parses it from the directory's RVA. Replacing appends a new section, adds
 * its header after the last one, and points the resource directory and the size fields at it.
 */
#include "pack/pe_resources.h"

#include <algorithm>
#include "pack/byte_order.h"

namespace wexlar::pack {

namespace {

constexpr std::size_t kSectionHeaderSize = 40;
constexpr uint16_t kPe32Magic = 0x10b;
constexpr uint16_t kPe32PlusMagic = 0x20b;
// This is the index of the resource entry among the data directories.
constexpr uint32_t kResourceDirectory = 2;
// Initialised data, readable.
constexpr uint32_t kResourceSectionFlags = 0x40000040u;

struct Section {
  // These are read from offsets 8, 12, 16 and 20 of a section header.
  uint32_t virtualSize, virtualAddress, rawSize, rawOffset;
};

// Where the headers' fields are, checked against the image's size.
struct Layout {
  std::size_t coffHeader = 0;      // after "PE\0\0"
  std::size_t optionalHeader = 0;
  std::size_t dataDirectories = 0;
  uint32_t directoryCount = 0;
  std::size_t sectionTable = 0;
  uint16_t sectionCount = 0;
  uint32_t sectionAlignment = 0, fileAlignment = 0, sizeOfHeaders = 0;

  Section section(std::span<const uint8_t> image, std::size_t i) const {
    const std::size_t at = sectionTable + i * kSectionHeaderSize;
    return {wordAt(image, at + 8), wordAt(image, at + 12), wordAt(image, at + 16), wordAt(image, at + 20)};
  }
};

// This bounds test avoids overflow: it holds exactly when at + size does not exceed the image
// size.
bool fits(const std::vector<uint8_t>& image, std::size_t at, std::size_t size) {
  return at <= image.size() && size <= image.size() - at;
}

bool isPowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

std::optional<Layout> readLayout(const std::vector<uint8_t>& image, std::string& error) {
  error = "the runner is not a Windows executable";
  // A DOS header is 64 bytes, and the word at 60 gives the offset of the PE signature.
  if (!fits(image, 0, 64) || image[0] != 'M' || image[1] != 'Z') return std::nullopt;
  Layout l;
  const std::size_t pe = wordAt(image, 60);
  // The signature PE\0\0 is read as one word, and the 20-byte COFF header must fit after it.
  if (!fits(image, pe, 24) || wordAt(image, pe) != 0x00004550u) return std::nullopt;
  l.coffHeader = pe + 4;
  l.sectionCount = halfAt(image, l.coffHeader + 2);
  const uint16_t optionalSize = halfAt(image, l.coffHeader + 16);
  l.optionalHeader = l.coffHeader + 20;
  if (!fits(image, l.optionalHeader, optionalSize) || optionalSize < 2) return std::nullopt;
  const uint16_t magic = halfAt(image, l.optionalHeader);
  if (magic != kPe32Magic && magic != kPe32PlusMagic) return std::nullopt;
  // NumberOfRvaAndSizes is at offset 92 in PE32 and at 108 in PE32+, whose image base and stack
  // and heap fields are wider.
  const std::size_t countField = magic == kPe32PlusMagic ? 108 : 92;
  if (optionalSize < countField + 4) return std::nullopt;
  l.sectionAlignment = wordAt(image, l.optionalHeader + 32);
  l.fileAlignment = wordAt(image, l.optionalHeader + 36);
  l.sizeOfHeaders = wordAt(image, l.optionalHeader + 60);
  l.directoryCount = wordAt(image, l.optionalHeader + countField);
  l.dataDirectories = l.optionalHeader + countField + 4;
  l.sectionTable = l.optionalHeader + optionalSize;
  // Each data directory is 8 bytes, and all the counted ones must lie inside the optional header;
  // a 224-byte PE32 header allows (224 - 96) / 8 = 16.
  if (!isPowerOfTwo(l.sectionAlignment) || !isPowerOfTwo(l.fileAlignment) ||
      l.directoryCount > (optionalSize - countField - 4) / 8 ||
      !fits(image, l.sectionTable, std::size_t{l.sectionCount} * kSectionHeaderSize)) {
    return std::nullopt;
  }
  error.clear();
  return l;
}

// Rounds up to a multiple of unit, so 0x1234 with unit 0x1000 gives 0x2000. The unit must be
// nonzero, which readLayout's power-of-two checks ensure for both alignments.
uint32_t alignUp(uint64_t v, uint32_t unit) { return static_cast<uint32_t>((v + unit - 1) / unit * unit); }

}  // namespace

std::optional<std::vector<Resource>> readImageResources(const std::vector<uint8_t>& image, std::string& error) {
  const std::optional<Layout> l = readLayout(image, error);
  if (!l) return std::nullopt;
  // Having no resource directory slot, or a zero RVA in it, means the image has no resources; this
  // is not an error.
  if (l->directoryCount <= kResourceDirectory) return std::vector<Resource>{};
  const uint32_t rva = wordAt(image, l->dataDirectories + 8 * kResourceDirectory);
  if (rva == 0) return std::vector<Resource>{};
  for (std::size_t i = 0; i < l->sectionCount; ++i) {
    const Section s = l->section(image, i);
    // Finds the section whose memory range holds the RVA, using the raw size where it is larger
    // than the virtual size.
    if (rva < s.virtualAddress || rva - s.virtualAddress >= std::max(s.virtualSize, s.rawSize)) continue;
    // The section as loaded: its file bytes, then zeros up to its size in memory.
    std::vector<uint8_t> loaded(std::max(s.virtualSize, s.rawSize), 0);
    // If a section's raw bytes lie outside the file, the search stops and falls to the
    // outside-sections error below.
    if (!fits(image, s.rawOffset, s.rawSize)) break;
    std::copy_n(image.begin() + s.rawOffset, std::min(s.rawSize, static_cast<uint32_t>(loaded.size())), loaded.begin());
    const std::size_t start = rva - s.virtualAddress;
    std::optional<std::vector<Resource>> resources = readResourceSection(
        std::span<const uint8_t>(loaded).subspan(start), rva);
    if (!resources) error = "the runner's resources cannot be read";
    return resources;
  }
  error = "the runner's resource directory lies outside its sections";
  return std::nullopt;
}

bool replaceImageResources(std::vector<uint8_t>& image, const std::vector<Resource>& resources, std::string& error) {
  const std::optional<Layout> l = readLayout(image, error);
  if (!l) return false;
  if (l->directoryCount <= kResourceDirectory) {
    error = "the runner has no resource directory";
    return false;
  }
  // The new header goes after the last one, within the headers and before any section's bytes.
  const std::size_t header = l->sectionTable + std::size_t{l->sectionCount} * kSectionHeaderSize;
  std::size_t firstRaw = l->sizeOfHeaders;
  // imageEnd starts at the aligned headers and grows to the highest end of any section in memory.
  uint64_t imageEnd = alignUp(l->sizeOfHeaders, l->sectionAlignment);
  for (std::size_t i = 0; i < l->sectionCount; ++i) {
    const Section s = l->section(image, i);
    // A section with no file bytes can have any raw offset, so it is left out of firstRaw.
    if (s.rawSize != 0) firstRaw = std::min<std::size_t>(firstRaw, s.rawOffset);
    imageEnd = std::max<uint64_t>(imageEnd, uint64_t{s.virtualAddress} + std::max(s.virtualSize, s.rawSize));
  }
  // The new 40-byte header must end before the first section's raw data, and the section count
  // field holds only 16 bits.
  if (header + kSectionHeaderSize > firstRaw || l->sectionCount == 0xFFFF) {
    error = "the runner has no room for another section";
    return false;
  }
  // The new section takes the next aligned address after all others; a last section ending at
  // 0x5300 with alignment 0x1000 gives 0x6000.
  const uint32_t rva = alignUp(imageEnd, l->sectionAlignment);
  std::vector<uint8_t> section = writeResourceSection(resources, rva);
  const uint32_t virtualSize = static_cast<uint32_t>(section.size());
  // The section goes at the file-aligned end of the image, and its size is padded to the file
  // alignment.
  const uint32_t rawOffset = alignUp(image.size(), l->fileAlignment);
  section.resize(alignUp(section.size(), l->fileAlignment), 0);
  const uint32_t rawSize = static_cast<uint32_t>(section.size());
  if (uint64_t{rawOffset} + rawSize > 0xFFFFFFFFu || uint64_t{rva} + virtualSize > 0xFFFFFFFFu) {
    error = "the executable would pass 4 GiB";
    return false;
  }

  // The section name is padded with zeros to 8 bytes.
  static constexpr uint8_t kName[8] = {'.', 'r', 's', 'r', 'c', 0, 0, 0};
  std::copy(std::begin(kName), std::end(kName), image.begin() + header);
  setWordAt(image, header + 8, virtualSize);
  setWordAt(image, header + 12, rva);
  setWordAt(image, header + 16, rawSize);
  setWordAt(image, header + 20, rawOffset);
  std::fill_n(image.begin() + header + 24, 12, uint8_t{0});  // no relocations or line numbers
  setWordAt(image, header + 36, kResourceSectionFlags);
  // NumberOfSections goes up by one for the new header.
  setHalfAt(image, l->coffHeader + 2, static_cast<uint16_t>(l->sectionCount + 1));
  // SizeOfInitializedData grows by the new section's raw size.
  setWordAt(image, l->optionalHeader + 8, wordAt(image, l->optionalHeader + 8) + rawSize);  // initialised data
  // SizeOfImage now reaches the aligned end of the new section.
  setWordAt(image, l->optionalHeader + 56, alignUp(uint64_t{rva} + virtualSize, l->sectionAlignment));
  setWordAt(image, l->optionalHeader + 64, 0);  // no checksum: only drivers need one
  // Directory entry 2 now names the new section; the old resource bytes stay in the file but
  // nothing refers to them.
  setWordAt(image, l->dataDirectories + 8 * kResourceDirectory, rva);
  setWordAt(image, l->dataDirectories + 8 * kResourceDirectory + 4, virtualSize);

  // rawOffset is never below the current size, so this only pads with zeros before the section is
  // appended.
  image.resize(rawOffset, 0);
  image.insert(image.end(), section.begin(), section.end());
  return true;
}

}  // namespace wexlar::pack

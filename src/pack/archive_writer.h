#pragma once
// Writes the archive a compiled executable carries: header, one scrambled
// entry per file (compressed with "EA04" when that makes it smaller) and the
// trailer with the Adler-32 of everything before it.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace wexlar::pack {

struct PackEntry {
  std::string name;               // at most 263 bytes
  std::vector<uint8_t> contents;
  uint64_t creationTime = 0;      // Windows FILETIME values
  uint64_t lastWriteTime = 0;
};

struct ArchiveLayout {
  std::string password;           // at most 256 bytes; only seeds the scrambling
  std::vector<uint8_t> skipBlock; // bytes the reader skips after the header word
  bool compress = true;           // false stores every entry as is
};

// Appends the archive and its trailer to `image`, which holds the runner.
// False when a name or the password is too long or the image would pass 4 GiB.
bool appendArchive(std::vector<uint8_t>& image, std::span<const PackEntry> entries,
                   const ArchiveLayout& layout = {});

}  // namespace wexlar::pack

#pragma once
// Helpers shared by the archive and packer tests: a scratch directory, file
// writing, reproducible random bytes and building an archive image in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>
#include "archive/archive_checksum.h"
#include "archive/archive_format.h"
#include "pack/archive_writer.h"

namespace wexlar::testing {

// A fresh directory under the system's temporary folder, removed afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    static int serial = 0;
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("wexlar-test-" + std::to_string(rd()) + "-" + std::to_string(++serial));
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  // Writes `text` to `name` (creating folders), returns the full path.
  std::filesystem::path write(const std::string& name, const std::string& text) const {
    const std::filesystem::path p = path_ / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << text;
    return p;
  }

 private:
  std::filesystem::path path_;
};

inline std::vector<uint8_t> randomBytes(std::size_t n, uint32_t seed) {
  std::mt19937 gen(seed);
  std::vector<uint8_t> v(n);
  for (uint8_t& b : v) b = static_cast<uint8_t>(gen());
  return v;
}

inline std::vector<uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

inline std::string readText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A stand-in runner followed by an archive of `entries`.
inline std::vector<uint8_t> buildImage(const std::vector<pack::PackEntry>& entries,
                                       const pack::ArchiveLayout& layout = {}) {
  std::vector<uint8_t> image = bytesOf("MZ runner bytes stand in for the executable");
  EXPECT_TRUE(pack::appendArchive(image, entries, layout));
  return image;
}

inline uint32_t wordAt(const std::vector<uint8_t>& image, std::size_t offset) {
  return uint32_t{image[offset]} | (uint32_t{image[offset + 1]} << 8) |
         (uint32_t{image[offset + 2]} << 16) | (uint32_t{image[offset + 3]} << 24);
}

inline void putWordAt(std::vector<uint8_t>& image, std::size_t offset, uint32_t v) {
  for (int i = 0; i < 4; ++i) image[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Replaces the trailer so its checksum matches the current bytes; the checked
// length becomes everything before the trailer unless `checkedLength` is given.
inline void reseal(std::vector<uint8_t>& image, uint32_t archiveOffset, int64_t checkedLength = -1) {
  const std::size_t body = image.size() - archive::kTrailerSize;
  const uint32_t checked = checkedLength < 0 ? static_cast<uint32_t>(body)
                                             : static_cast<uint32_t>(checkedLength);
  const uint32_t sum = archive::adler32(std::span<const uint8_t>(image.data(), std::min<std::size_t>(checked, body)));
  putWordAt(image, body, checked ^ archive::kM1);
  putWordAt(image, body + 4, archiveOffset ^ archive::kM1);
  putWordAt(image, body + 8, sum ^ archive::kM1);
}

}  // namespace wexlar::testing

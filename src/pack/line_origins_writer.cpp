/*
 * Serialises the table that maps each line of the assembled script back to its source file and
 * line. The table holds a header, the file paths, the total line count, and then runs of
 * consecutive lines stored as triples. When false is returned, out may hold a partly written
 * entry.
 */
#include "pack/line_origins_writer.h"

#include "archive/archive_format.h"
#include "pack/byte_order.h"

namespace wexlar::pack {

bool encodeLineOrigins(std::span<const std::string> files, std::span<const LineSource> lines,
                       std::vector<uint8_t>& out) {
  out.clear();
  // The limits are checked before anything is written.
  if (files.size() > archive::kMaxOriginFiles || lines.size() > UINT32_MAX) return false;
  for (const char c : archive::kLinesMagic) out.push_back(static_cast<uint8_t>(c));
  putWord(out, archive::kLinesVersion);
  putWord(out, static_cast<uint32_t>(files.size()));
  for (const std::string& path : files) {
    if (path.empty() || path.size() > archive::kMaxOriginPathLength) return false;
    putWord(out, static_cast<uint32_t>(path.size()));
    out.insert(out.end(), path.begin(), path.end());
  }
  putWord(out, static_cast<uint32_t>(lines.size()));
  // Runs of consecutive lines of one file.
  std::vector<uint32_t> runs;
  for (std::size_t i = 0; i < lines.size();) {
    std::size_t j = i + 1;
    while (j < lines.size() && lines[j].fileIndex == lines[i].fileIndex &&
           lines[j].lineNumber == lines[j - 1].lineNumber + 1) {
      ++j;
    }
    // One check per run is enough, because every line in a run has the same fileIndex.
    if (lines[i].fileIndex >= files.size()) return false;
    runs.push_back(lines[i].fileIndex);
    runs.push_back(lines[i].lineNumber);
    runs.push_back(static_cast<uint32_t>(j - i));
    i = j;
  }
  // The run count is written ahead of the triples, so a reader knows how many follow.
  putWord(out, static_cast<uint32_t>(runs.size() / 3));
  for (const uint32_t w : runs) putWord(out, w);
  return true;
}

}  // namespace wexlar::pack

// Measures the packer's "EA04" encoder (and the decoder) on files: size after
// encoding and throughput, for comparison with general-purpose compressors.
// usage: ea04_bench FILE...
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>
#include "archive/archive_decompressor.h"
#include "pack/ea04_encoder.h"
#include "script/source_paths.h"

int main(int argc, char** argv) {
  using Clock = std::chrono::steady_clock;
  std::size_t totalIn = 0, totalOut = 0;
  double encodeSeconds = 0, decodeSeconds = 0;
  for (int i = 1; i < argc; ++i) {
    std::vector<uint8_t> data, packed, unpacked;
    if (!wexlar::readWholeFile(argv[i], data)) {
      std::fprintf(stderr, "cannot read %s\n", argv[i]);
      return 1;
    }
    // Repeat small files so the timing is measurable.
    const int rounds = data.size() < (1u << 20) ? static_cast<int>((1u << 22) / (data.size() + 1)) + 1 : 1;
    const auto t0 = Clock::now();
    for (int r = 0; r < rounds; ++r) wexlar::pack::encodeEa04(data, packed);
    const auto t1 = Clock::now();
    for (int r = 0; r < rounds; ++r) {
      // Each round overwrites unpacked, so only the last decode is compared with the input below.
      wexlar::archive::decompressEa04(packed, unpacked, static_cast<uint32_t>(data.size()));
    }
    const auto t2 = Clock::now();
    if (unpacked != data) {
      std::fprintf(stderr, "round trip failed for %s\n", argv[i]);
      return 1;
    }
    // Time per single pass is added up over files, so the MB/s figures below divide the total
    // input bytes by the summed one-pass seconds.
    encodeSeconds += std::chrono::duration<double>(t1 - t0).count() / rounds;
    decodeSeconds += std::chrono::duration<double>(t2 - t1).count() / rounds;
    totalIn += data.size();
    totalOut += packed.size();
    // Shows encoded size as a percentage of input; an empty file divides by 1 instead of 0.
    std::printf("%-40s %9zu -> %9zu  %5.1f%%\n", argv[i], data.size(), packed.size(),
                100.0 * static_cast<double>(packed.size()) / static_cast<double>(data.size() ? data.size() : 1));
  }
  std::printf("total %zu -> %zu (%.1f%%), encode %.1f MB/s, decode %.1f MB/s\n", totalIn, totalOut,
              100.0 * static_cast<double>(totalOut) / static_cast<double>(totalIn ? totalIn : 1),
              static_cast<double>(totalIn) / 1e6 / encodeSeconds, static_cast<double>(totalIn) / 1e6 / decodeSeconds);
  return 0;
}

// Writes the archive fuzzer's seed corpus: valid executable images, "EA04"
// streams, line-origin entries and raw data, each behind the mode byte the
// fuzzer reads first.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "archive/archive_format.h"
#include "pack/archive_writer.h"
#include "pack/ea04_encoder.h"
#include "pack/line_origins_writer.h"

namespace {

using wexlar::pack::PackEntry;

// Copies the characters of a string into a byte vector, so script text and fixed strings can be
// used as entry data and seed bodies.
std::vector<uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Writes the mode byte first and the body after it, in binary so CRLF line ends stay as they are;
// the fuzzer takes the first byte modulo 5 to choose the path the rest goes to.
void writeSeed(const std::filesystem::path& dir, const std::string& name, uint8_t mode,
               const std::vector<uint8_t>& body) {
  std::ofstream out(dir / name, std::ios::binary);
  out.put(static_cast<char>(mode));
  out.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: archive_seeds DIR\n", stderr);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);

  // Five CRLF-ended script lines; the five LineSource rows below give one origin to each line, and
  // their first fields, 0 and 1, match the two file names.
  const std::string script =
      "Local $i\r\nFor $i = 1 To 10\r\n  ConsoleWrite($i & @CRLF)\r\nNext\r\n"
      "FileInstall(\"data.txt\", @TempDir & \"\\\", 1)\r\n";
  std::vector<uint8_t> origins;
  const std::vector<std::string> files = {"Z:\\src\\main.wx", "Z:\\src\\lib.wx"};
  const std::vector<wexlar::LineSource> lines = {{0, 1}, {0, 2}, {1, 7}, {1, 8}, {0, 3}};
  wexlar::pack::encodeLineOrigins(files, lines, origins);

  // 300 bytes from a linear congruential generator seeded with 12345, keeping bits 16 to 23 of
  // each state; the state wraps modulo 2^32, so the bytes are the same on every run.
  std::vector<uint8_t> noise(300);
  uint32_t x = 12345;
  for (uint8_t& b : noise) {
    x = x * 1103515245u + 12345u;
    b = static_cast<uint8_t>(x >> 16);
  }

  // The script and line-origin entries use the names readImage looks up, so image seeds reach the
  // line-origin parser and the stream decoder.
  std::vector<PackEntry> entries = {
      {std::string(wexlar::archive::kScriptEntryName), bytes(script), 0x01D0000000000000ull,
       0x01D0000000001000ull},
      {std::string(wexlar::archive::kLinesEntryName), origins, 0, 0},
      {"data.txt", noise, 1, 2},
  };
  const std::vector<uint8_t> runner = bytes("MZ\x90 a runner stands in here");
  // Variant 0 uses the default layout, 1 adds a password, 2 stores uncompressed with a skip block;
  // each image is written once for mode 0 and once for mode 1.
  for (int variant = 0; variant < 3; ++variant) {
    wexlar::pack::ArchiveLayout layout;
    if (variant == 1) layout.password = "secret";
    if (variant == 2) {
      layout.compress = false;
      layout.skipBlock = bytes("skip me");
    }
    std::vector<uint8_t> image = runner;
    wexlar::pack::appendArchive(image, entries, layout);
    writeSeed(dir, "image" + std::to_string(variant), 0, image);
    writeSeed(dir, "fixed" + std::to_string(variant), 1, image);
  }

  // Empty input, one byte, the script, a 600-byte run ending in a different byte, and the noise;
  // each goes out encoded (mode 2) and raw (mode 4).
  const std::vector<std::vector<uint8_t>> samples = {
      bytes(""), bytes("x"), bytes(script), bytes(std::string(600, 'a') + "b"), noise};
  for (std::size_t i = 0; i < samples.size(); ++i) {
    std::vector<uint8_t> stream;
    wexlar::pack::encodeEa04(samples[i], stream);
    writeSeed(dir, "stream" + std::to_string(i), 2, stream);
    writeSeed(dir, "raw" + std::to_string(i), 4, samples[i]);
  }
  writeSeed(dir, "lines0", 3, origins);
  return 0;
}

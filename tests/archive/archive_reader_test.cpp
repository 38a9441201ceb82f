// The archive reader over images written by the packer's writer: every layout
// reads back, and damaged or hostile images fail with a status, never by
// reading outside the file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "archive/archive_decompressor.h"
#include "archive/archive_format.h"
#include "archive/archive_reader.h"
#include "pack/archive_writer.h"
#include "support/pack_test_support.h"

namespace wexlar::archive {
namespace {

using pack::ArchiveLayout;
using pack::PackEntry;
using testing::buildImage;
using testing::bytesOf;
using testing::putWordAt;
using testing::randomBytes;
using testing::reseal;
using testing::wordAt;

// Opens the archive from an image held in memory, so most tests need no files on disk.
ArchiveStatus openImage(ScriptArchive& archive, const std::vector<uint8_t>& image) {
  return archive.open(std::make_unique<MemoryByteSource>(image));
}

// Reads an entry the way FileInstall does: unscrambled in pieces, then
// decoded in stream mode when compressed.
ArchiveStatus readStreamed(ScriptArchive& archive, const std::string& name, std::vector<uint8_t>& out) {
  ArchiveEntry entry;
  // Each step returns its own status unchanged, so a missing entry gives NoEntry and a failed copy
  // of the stored range gives that copy's status.
  if (const ArchiveStatus s = archive.findEntry(name, entry); s != ArchiveStatus::Ok) return s;
  VectorByteSink stored;
  if (const ArchiveStatus s = archive.copyStoredData(entry, stored); s != ArchiveStatus::Ok) return s;
  // A stored entry's unscrambled bytes are already its contents.
  if (!entry.compressed) {
    out = std::move(stored.data);
    return ArchiveStatus::Ok;
  }
  MemoryByteReader reader(stored.data);
  VectorByteSink sink;
  // The decoder is limited to the entry's unpacked size, and every decoder failure is folded into
  // BadData.
  if (decompressEa04(reader, sink, entry.unpackedSize) != DecodeStatus::Ok) return ArchiveStatus::BadData;
  out = std::move(sink.data);
  return ArchiveStatus::Ok;
}

// A compressible script under the script entry name, an empty entry, 100000 random bytes, a name
// of the maximum length, and a mixed-case name used to show that lookup is case sensitive. The
// times are arbitrary 64-bit values checked on the way back.
std::vector<PackEntry> sampleEntries() {
  std::string script;
  for (int i = 0; i < 200; ++i) script += "ConsoleWrite(\"line " + std::to_string(i) + "\" & @CRLF)\r\n";
  return {
      {std::string(kScriptEntryName), bytesOf(script), 0x01D9A1B2C3D4E5F6ull, 0x01DA000011112222ull},
      {"empty.txt", {}, 1, 2},
      {"noise.bin", randomBytes(100000, 5), 0x0123456789ABCDEFull, 0x0FEDCBA987654321ull},
      {std::string(kMaxEntryStringLength, 'n'), bytesOf("longest name"), 3, 4},
      {"Dir\\Mixed Case.TXT", bytesOf("case matters"), 5, 6},
  };
}

TEST(ArchiveReader, EveryLayoutReadsBack) {
  std::string signedPassword = "p\xE4ssw\xF6rd";  // bytes above 127 count as negative
  struct Case {
    const char* name;
    ArchiveLayout layout;
  };
  // The default layout, the same with its final flag off, a password with high bytes, and the
  // longest password together with a 77-byte skipped block.
  const Case cases[] = {
      {"plain", {}},
      {"stored", {"", {}, false}},
      {"password", {signedPassword, {}, true}},
      {"longest password and a skipped block", {std::string(kMaxPasswordLength, 'k'), randomBytes(77, 9), true}},
  };
  const std::vector<PackEntry> entries = sampleEntries();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> image = buildImage(entries, c.layout);
    ScriptArchive archive;
    ASSERT_EQ(openImage(archive, image), ArchiveStatus::Ok);
    // Every entry is read both whole and streamed, and its times and unpacked size are checked, so
    // both read paths must agree under each layout.
    for (const PackEntry& e : entries) {
      SCOPED_TRACE(e.name);
      std::vector<uint8_t> contents, streamed;
      ASSERT_EQ(archive.readEntry(e.name, contents), ArchiveStatus::Ok);
      EXPECT_EQ(contents, e.contents);
      ASSERT_EQ(readStreamed(archive, e.name, streamed), ArchiveStatus::Ok);
      EXPECT_EQ(streamed, e.contents);
      ArchiveEntry found;
      ASSERT_EQ(archive.findEntry(e.name, found), ArchiveStatus::Ok);
      EXPECT_EQ(found.creationTime, e.creationTime);
      EXPECT_EQ(found.lastWriteTime, e.lastWriteTime);
      EXPECT_EQ(found.unpackedSize, e.contents.size());
    }
    std::vector<uint8_t> contents;
    // The same name with different case is not found.
    EXPECT_EQ(archive.readEntry("dir\\mixed case.txt", contents), ArchiveStatus::NoEntry);
    EXPECT_EQ(archive.readEntry("missing", contents), ArchiveStatus::NoEntry);
  }
}

// The script text must shrink below a quarter of its size. The random bytes are kept stored, with
// stored size equal to unpacked size.
TEST(ArchiveReader, CompressibleEntriesAreStoredCompressed) {
  const std::vector<uint8_t> image = buildImage(sampleEntries());
  ScriptArchive archive;
  ASSERT_EQ(openImage(archive, image), ArchiveStatus::Ok);
  ArchiveEntry script, noise;
  ASSERT_EQ(archive.findEntry(kScriptEntryName, script), ArchiveStatus::Ok);
  ASSERT_EQ(archive.findEntry("noise.bin", noise), ArchiveStatus::Ok);
  EXPECT_TRUE(script.compressed);
  EXPECT_LT(script.storedSize, script.unpackedSize / 4);
  EXPECT_FALSE(noise.compressed);  // random bytes are kept as they are
  EXPECT_EQ(noise.storedSize, noise.unpackedSize);
}

// Offsets inside an image of one entry named "a.txt" with no password or skip block.
struct Layout {
  // The archive offset is the word 8 bytes before the end, XORed with kM1. Every other offset is a
  // fixed distance from it that holds only for this one-entry image with no password and no skip
  // block.
  explicit Layout(const std::vector<uint8_t>& image)
      : archive(wordAt(image, image.size() - 8) ^ kM1) {}
  std::size_t archive;
  std::size_t skipWord() const { return archive; }
  std::size_t version() const { return archive + 4; }
  std::size_t passwordLength() const { return archive + 5; }
  std::size_t nameLength() const { return archive + 13; }
  // The flag byte that one case clears.
  std::size_t flag() const { return archive + 26; }
  std::size_t storedSize() const { return archive + 27; }
  std::size_t unpackedSize() const { return archive + 31; }
  std::size_t data() const { return archive + 51; }
};

// Each case damages a copy of the good image and states the status expected from open and from
// reading a.txt. A failed read must leave the output empty, and the streamed read must fail as
// well.
TEST(ArchiveReader, HostileImagesFailWithAStatus) {
  const std::string text(3000, 'z');
  const std::vector<PackEntry> entries = {{"a.txt", bytesOf(text), 0, 0}};
  const std::vector<uint8_t> good = buildImage(entries);
  const Layout at(good);
  // Passed to the mutators so that reseal can rebuild the trailer around the same archive offset
  // after an edit.
  const uint32_t archiveOffset = static_cast<uint32_t>(at.archive);

  struct Case {
    const char* name;
    void (*mutate)(std::vector<uint8_t>&, const Layout&, uint32_t);
    ArchiveStatus open;
    ArchiveStatus read;
  };
  const Case cases[] = {
      {"untouched", [](auto&, auto&, uint32_t) {}, ArchiveStatus::Ok, ArchiveStatus::Ok},
      {"a byte of the runner changed",
       [](std::vector<uint8_t>& im, auto&, uint32_t) { im[3] ^= 1; }, ArchiveStatus::BadChecksum,
       ArchiveStatus::CannotOpen},
      {"checked length beyond the file",
       [](std::vector<uint8_t>& im, auto&, uint32_t) {
         // Claims a checked length one byte longer than the file. Open reports BadChecksum instead
         // of reading past the end.
         putWordAt(im, im.size() - 12, static_cast<uint32_t>(im.size() + 1) ^ kM1);
       },
       ArchiveStatus::BadChecksum, ArchiveStatus::CannotOpen},
      {"archive offset beyond the file",
       [](std::vector<uint8_t>& im, auto&, uint32_t) { reseal(im, 0xFFFFFFF0u); },
       ArchiveStatus::Malformed, ArchiveStatus::CannotOpen},
      {"skip length beyond the file",
       [](std::vector<uint8_t>& im, const Layout& l, uint32_t off) {
         // Each field is stored XORed with its own mask, so the edit XORs the wanted value with
         // that mask. Reseal then makes the trailer valid again, so only the edited field can be
         // at fault.
         putWordAt(im, l.skipWord(), 0x7FFFFFFFu ^ kM2);
         reseal(im, off);
       },
       ArchiveStatus::Malformed, ArchiveStatus::CannotOpen},
      {"version 5",
       [](std::vector<uint8_t>& im, const Layout& l, uint32_t off) {
         // Only the version byte changes, and open rejects the archive with BadVersion.
         im[l.version()] = 5;
         reseal(im, off);
       },
       ArchiveStatus::BadVersion, ArchiveStatus::CannotOpen},
      {"password of 257 bytes",
       [](std::vector<uint8_t>& im, const Layout& l, uint32_t off) {
         // A password length of 257 is refused at open as Malformed.
         putWordAt(im, l.passwordLength(), 257u ^ kM3);
         reseal(im, off);
       },
       ArchiveStatus::Malformed, ArchiveStatus::CannotOpen},
      {"name of 264 bytes",
       [](std::vector<uint8_t>& im, const Layout& l, uint32_t off) {
         // Name lengths pass open and fail only when the entry is read, so they are checked per
         // entry and reported as Malformed.
         putWordAt(im, l.nameLength(), 264u ^ kM4);
         reseal(im, off);
       },
       ArchiveStatus::Ok, ArchiveStatus::Malformed},
      {"name length beyond the file",
       [](std::vector<uint8_t>& im, const Layout& l, uint32_t off) {
         putWordAt(im, l.nameLength(), 0xFFFFu ^ kM4);
         reseal(im, off);
       },
       ArchiveStatus::Ok, ArchiveStatus::Malformed},
      {"stored size beyond the file",
       [](std::vector<uint8_t>& im, const Layout& l, uint32_t off) {
         // A stored size reaching past the file is refused before any data is copied.
         putWordAt(im, l.storedSize(), 0xFFFFFF00u ^ kM6);
         reseal(im, off);
       },
       ArchiveStatus::Ok, ArchiveStatus::Malformed},
      {"unpacked size below the stream's size",
       [](std::vector<uint8_t>& im, const Layout& l, uint32_t off) {
         // Declaring 2999 unpacked bytes for a stream that produces 3000 makes the decoder fail,
         // which the reader reports as BadData.
         putWordAt(im, l.unpackedSize(), 2999u ^ kM6);
         reseal(im, off);
       },
       ArchiveStatus::Ok, ArchiveStatus::BadData},
      {"stored entry claiming more than it stores",
       [](std::vector<uint8_t>& im, const Layout& l, uint32_t off) {
         // With the flag cleared, the entry claims 5000 bytes while storing fewer, and both read
         // paths report a failure.
         im[l.flag()] = 0;
         putWordAt(im, l.unpackedSize(), 5000u ^ kM6);
         reseal(im, off);
       },
       ArchiveStatus::Ok, ArchiveStatus::BadData},
      {"compressed data damaged",
       [](std::vector<uint8_t>& im, const Layout& l, uint32_t off) {
         im[l.data()] ^= 0x40;  // the magic no longer reads "EA04"
         reseal(im, off);
       },
       ArchiveStatus::Ok, ArchiveStatus::BadData},
      {"tag damaged",
       [](std::vector<uint8_t>& im, const Layout& l, uint32_t off) {
         // Flipping one bit in the byte just before the name length makes the lookup miss, so the
         // result is NoEntry rather than a parse error.
         im[l.nameLength() - 1] ^= 1;
         reseal(im, off);
       },
       ArchiveStatus::Ok, ArchiveStatus::NoEntry},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> image = good;
    c.mutate(image, at, archiveOffset);
    ScriptArchive archive;
    ASSERT_EQ(openImage(archive, image), c.open);
    // isOpen must be true exactly when open returned Ok.
    EXPECT_EQ(archive.isOpen(), c.open == ArchiveStatus::Ok);
    std::vector<uint8_t> contents, streamed;
    EXPECT_EQ(archive.readEntry("a.txt", contents), c.read);
    // Only success is compared here, because the streamed read's failure status may differ from
    // readEntry's.
    EXPECT_EQ(readStreamed(archive, "a.txt", streamed) == ArchiveStatus::Ok, c.read == ArchiveStatus::Ok);
    if (c.read == ArchiveStatus::Ok) {
      EXPECT_EQ(contents, bytesOf(text));
      EXPECT_EQ(streamed, contents);
    } else {
      EXPECT_TRUE(contents.empty());
    }
  }
}

// Empty data, a bare two-byte executable header, a short executable with nothing appended, and
// 70000 random bytes all fail the trailer check. Reading afterwards must fail too.
TEST(ArchiveReader, FilesWithoutAnArchiveAreRefused) {
  const std::vector<std::vector<uint8_t>> images = {
      {}, bytesOf("MZ"), bytesOf("MZ an executable with nothing appended to it at all"),
      randomBytes(70000, 11)};
  for (const std::vector<uint8_t>& image : images) {
    ScriptArchive archive;
    EXPECT_EQ(openImage(archive, image), ArchiveStatus::BadChecksum) << image.size();
    std::vector<uint8_t> contents;
    EXPECT_NE(archive.readEntry(kScriptEntryName, contents), ArchiveStatus::Ok);
  }
}

TEST(ArchiveReader, EveryTruncationFailsCleanly) {
  // Cut the archive at every byte and give the rest a fresh, valid trailer:
  // reading must fail (or succeed with the right bytes) but never overrun.
  const std::vector<PackEntry> entries = {{"first", bytesOf("stored as is"), 0, 0},
                                          {"second", bytesOf(std::string(500, 'q')), 0, 0}};
  pack::ArchiveLayout layout;
  layout.password = "pw";
  const std::vector<uint8_t> good = buildImage(entries, layout);
  // The archive offset, read from the trailer of the whole image.
  const uint32_t archiveOffset = wordAt(good, good.size() - 8) ^ kM1;
  // Cuts run from the archive's start up to the old trailer. Each keeps the prefix and adds
  // kTrailerSize zero bytes, which reseal turns into a valid trailer.
  for (std::size_t cut = archiveOffset; cut < good.size() - kTrailerSize; ++cut) {
    std::vector<uint8_t> image(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    image.resize(cut + kTrailerSize);
    reseal(image, archiveOffset);
    ScriptArchive archive;
    // Cuts that open refuses are skipped; the checks below apply only to images that still open.
    if (openImage(archive, image) != ArchiveStatus::Ok) continue;
    for (const PackEntry& e : entries) {
      std::vector<uint8_t> contents, streamed;
      const ArchiveStatus s = archive.readEntry(e.name, contents);
      // A read that succeeds on a cut image must still give exactly the original bytes, and the
      // streamed read must succeed in the same cases.
      if (s == ArchiveStatus::Ok) {
        EXPECT_EQ(contents, e.contents) << "cut at " << cut;
      }
      EXPECT_EQ(readStreamed(archive, e.name, streamed) == ArchiveStatus::Ok, s == ArchiveStatus::Ok)
          << "cut at " << cut;
    }
  }
}

// Writes the image to a real file to test opening by path. After close, isOpen is false, and a
// missing file gives CannotOpen with the archive left closed.
TEST(ArchiveReader, OpensFilesByPath) {
  testing::ScratchDir dir;
  const std::vector<uint8_t> image = buildImage(sampleEntries());
  const std::string text(image.begin(), image.end());
  const std::string path = dir.write("packed.exe", text).string();
  ScriptArchive archive;
  ASSERT_EQ(archive.open(path), ArchiveStatus::Ok);
  std::vector<uint8_t> contents;
  ASSERT_EQ(archive.readEntry("noise.bin", contents), ArchiveStatus::Ok);
  EXPECT_EQ(contents, randomBytes(100000, 5));
  archive.close();
  EXPECT_FALSE(archive.isOpen());
  EXPECT_EQ(archive.open((dir / "missing.exe").string()), ArchiveStatus::CannotOpen);
  EXPECT_FALSE(archive.isOpen());
}

}  // namespace
}  // namespace wexlar::archive

// The packed program's identity as bytes: the version resource's tree, the
// icon group and its images, the resource directory written and read back,
// and both put into an executable as a new section that the packer then
// appends its archive to.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>
#include "archive/archive_format.h"
#include "archive/archive_reader.h"
#include "pack/byte_order.h"
#include "pack/icon_group.h"
#include "pack/packer.h"
#include "pack/pe_resources.h"
#include "pack/program_identity.h"
#include "pack/resource_tree.h"
#include "pack/version_resource.h"
#include "support/pack_test_support.h"

namespace wexlar::pack {
namespace {

using testing::ScratchDir;

// A version has one to four dot-separated decimal parts, each fitting in 16 bits (65536 is
// refused). Missing parts become 0. Empty parts, trailing dots, signs and spaces are refused.
TEST(VersionNumber, ReadsOneToFourParts) {
  struct Case {
    const char* text;
    std::optional<VersionNumber> want;
  };
  const Case cases[] = {
      {"1.2.3.4", VersionNumber{1, 2, 3, 4}}, {"7", VersionNumber{7, 0, 0, 0}},
      {"65535.0.10", VersionNumber{65535, 0, 10, 0}}, {"", std::nullopt},
      {"1.2.3.4.5", std::nullopt}, {"1..2", std::nullopt}, {"65536", std::nullopt},
      {"1.x", std::nullopt}, {"-1", std::nullopt}, {"1.2.", std::nullopt}, {" 1", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseVersionNumber(c.text), c.want);
  }
  // Each of the four parts is written in plain decimal, without padding.
  EXPECT_EQ(versionText({1, 20, 300, 65535}), "1.20.300.65535");
}

// Well-formed UTF-8 becomes UTF-16, and a four-byte sequence becomes a surrogate pair. Each byte
// that does not begin a complete valid sequence becomes the code unit of the same value, one per
// byte; the cases cover a stray byte, the overlong C0 80, the truncated E2 82 and the encoded
// surrogate ED A0 80.
TEST(Utf16, DecodesUtf8AndKeepsStrayBytes) {
  struct Case {
    const char* text;
    std::u16string want;
  };
  const Case cases[] = {
      {"a", u"a"}, {"\xC2\xA9 2026", u"\u00A9 2026"}, {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"}, {"\xFFx", u"\u00FFx"}, {"\xC0\x80", u"\u00C0\u0080"},
      {"\xE2\x82", u"\u00E2\u0082"}, {"\xED\xA0\x80", u"\u00ED\u00A0\u0080"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(utf16Of(c.text), c.want);
  }
}

// A version tree node as read back by an independent walk that checks every
// length and boundary.
struct VersionNode {
  // The key is the node's UTF-16 name, read up to its null terminator.
  std::u16string key;
  // The type is 1 for a node whose value is text; readNode relies on that to size the value.
  uint16_t type = 0;
  // The value is kept as raw bytes, including any text terminator.
  std::vector<uint8_t> value;
  std::vector<VersionNode> children;
};

// Rounds up to a multiple of 4, e.g. 5 becomes 8 and 8 stays 8. The key end, the value and each
// child of a version node start on such a boundary.
std::size_t up4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

// Reads one node starting at at, where end is the parent's end and the node's own length bounds
// its children. textValue says whether the stored value length counts UTF-16 units or bytes.
VersionNode readNode(std::span<const uint8_t> bytes, std::size_t at, std::size_t end, bool textValue) {
  VersionNode n;
  const std::size_t length = halfAt(bytes, at);
  const std::size_t valueLength = halfAt(bytes, at + 2);
  n.type = halfAt(bytes, at + 4);
  // Each node must be 4-byte aligned and lie wholly inside its parent.
  EXPECT_EQ(at % 4, 0u);
  EXPECT_LE(at + length, end);
  std::size_t p = at + 6;
  while (halfAt(bytes, p) != 0) {
    n.key.push_back(static_cast<char16_t>(halfAt(bytes, p)));
    p += 2;
  }
  // Skips the key's 2-byte null terminator, then aligns to the value.
  p = up4(p + 2);
  // A text value's length counts characters including the terminator, so "Co" is stored with
  // length 3 and takes 6 bytes.
  const std::size_t valueBytes = textValue && n.type == 1 ? valueLength * 2 : valueLength;
  n.value.assign(bytes.begin() + p, bytes.begin() + p + valueBytes);
  p = up4(p + valueBytes);
  // StringFileInfo's children are string tables, and a string table is known by its 8-character
  // key such as "040904b0". The children of any 8-character-key node are read as text, while
  // VarFileInfo's Translation child stays binary.
  const bool childrenHoldText = n.key == u"StringFileInfo" || (n.key.size() == 8 && n.type == 1 && valueLength == 0);
  while (p < at + length) {
    n.children.push_back(readNode(bytes, p, at + length, childrenHoldText || n.key.size() == 8));
    // The next child starts at the aligned end of the previous one, found from that child's own
    // length field.
    p = up4(p + halfAt(bytes, p));
  }
  return n;
}

std::u16string textOf(const std::vector<uint8_t>& value) {
  std::u16string s;
  // Pairs bytes into code units with halfAt, dropping an odd final byte.
  for (std::size_t i = 0; i + 1 < value.size(); i += 2) s.push_back(static_cast<char16_t>(halfAt(value, i)));
  return s;
}

TEST(VersionResource, WritesFixedInfoTextsAndTranslation) {
  const std::vector<uint8_t> bytes =
      encodeVersionInfo({1, 2, 3, 4}, {{"CompanyName", "Example Co"}, {"LegalCopyright", "\xC2\xA9 2026 Ann"}});
  ASSERT_GE(bytes.size(), 92u);
  // The root's first half-word is its total length and must equal the whole buffer.
  EXPECT_EQ(halfAt(bytes, 0), bytes.size());
  const VersionNode root = readNode(bytes, 0, bytes.size(), false);
  EXPECT_EQ(root.key, u"VS_VERSION_INFO");
  EXPECT_EQ(root.type, 0);
  ASSERT_EQ(root.value.size(), 52u);
  EXPECT_EQ(wordAt(root.value, 0), 0xFEEF04BDu);
  EXPECT_EQ(wordAt(root.value, 8), 0x00010002u);   // file version, high
  EXPECT_EQ(wordAt(root.value, 12), 0x00030004u);  // file version, low
  EXPECT_EQ(wordAt(root.value, 16), 0x00010002u);  // product version
  EXPECT_EQ(wordAt(root.value, 20), 0x00030004u);
  EXPECT_EQ(wordAt(root.value, 36), 1u);           // an application

  ASSERT_EQ(root.children.size(), 2u);
  const VersionNode& strings = root.children[0];
  EXPECT_EQ(strings.key, u"StringFileInfo");
  ASSERT_EQ(strings.children.size(), 1u);
  // "040904b0" spells language 0x0409 and code page 0x04B0 in hex, the same pair the Translation
  // value holds as 09 04 B0 04.
  EXPECT_EQ(strings.children[0].key, u"040904b0");
  std::map<std::u16string, std::u16string> texts;
  for (const VersionNode& s : strings.children[0].children) texts[s.key] = textOf(s.value);
  // Each text keeps its terminating null, and the UTF-8 "©" arrives as U+00A9.
  EXPECT_EQ(texts, (std::map<std::u16string, std::u16string>{{u"CompanyName", std::u16string(u"Example Co") + u'\0'},
                                                              {u"LegalCopyright", std::u16string(u"\u00A9 2026 Ann") + u'\0'}}));
  const VersionNode& vars = root.children[1];
  EXPECT_EQ(vars.key, u"VarFileInfo");
  ASSERT_EQ(vars.children.size(), 1u);
  EXPECT_EQ(vars.children[0].key, u"Translation");
  EXPECT_EQ(vars.children[0].value, (std::vector<uint8_t>{0x09, 0x04, 0xB0, 0x04}));
}

TEST(VersionResource, TextsFollowTheOptionsGiven) {
  ProgramIdentity identity;
  identity.description = "Tool";
  using Texts = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(versionTexts(identity), (Texts{{"FileDescription", "Tool"}, {"FileVersion", "0.0.0.0"},
                                           {"ProductVersion", "0.0.0.0"}}));
  identity.version = VersionNumber{2, 0, 1, 0};
  identity.company = "Co";
  identity.copyright = "(c) Co";
  EXPECT_EQ(versionTexts(identity), (Texts{{"CompanyName", "Co"}, {"FileDescription", "Tool"}, {"FileVersion", "2.0.1.0"},
                                           {"LegalCopyright", "(c) Co"}, {"ProductVersion", "2.0.1.0"}}));
}

// Builds an .ico in memory. It has a 6-byte header (reserved 0, type 1, image count), a 16-byte
// directory entry per image, then the image bytes in order. With kImages, the first image starts
// at 6 + 32 = 38 and the second at 38 + 5 = 43.
std::vector<uint8_t> iconFile(const std::vector<IconImage>& images) {
  std::vector<uint8_t> file;
  putHalf(file, 0);
  putHalf(file, 1);
  putHalf(file, static_cast<uint16_t>(images.size()));
  uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
  for (const IconImage& i : images) {
    // The fourth directory byte is reserved and written as 0.
    file.insert(file.end(), {i.width, i.height, i.colorCount, 0});
    putHalf(file, i.planes);
    putHalf(file, i.bitCount);
    putWord(file, static_cast<uint32_t>(i.bytes.size()));
    putWord(file, offset);
    offset += static_cast<uint32_t>(i.bytes.size());
  }
  for (const IconImage& i : images) file.insert(file.end(), i.bytes.begin(), i.bytes.end());
  return file;
}

// The images differ in every field readIconFile reports. The second has zero width and height, a
// 32-bit depth and PNG-like bytes.
const std::vector<IconImage> kImages = {
    {16, 16, 16, 1, 4, {'s', 'm', 'a', 'l', 'l'}},
    {0, 0, 0, 1, 32, {'p', 'n', 'g', ' ', 'b', 'y', 't', 'e', 's'}},
};

TEST(IconFile, ReadsEveryImage) {
  std::string error;
  const auto images = readIconFile(iconFile(kImages), error);
  ASSERT_TRUE(images) << error;
  ASSERT_EQ(images->size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ((*images)[i].width, kImages[i].width);
    EXPECT_EQ((*images)[i].colorCount, kImages[i].colorCount);
    EXPECT_EQ((*images)[i].bitCount, kImages[i].bitCount);
    EXPECT_EQ((*images)[i].bytes, kImages[i].bytes);
  }
}

TEST(IconFile, RefusesWhatIsNoIcon) {
  std::vector<uint8_t> cursor = iconFile(kImages);
  // Byte 2 is the file type; 2 marks a cursor rather than an icon.
  cursor[2] = 2;
  std::vector<uint8_t> empty = iconFile({});
  std::vector<uint8_t> cut = iconFile(kImages);
  // Dropping the last byte leaves the second image one byte short of its declared size.
  cut.pop_back();
  // These three bytes are shorter than the 6-byte header.
  std::vector<uint8_t> tooShort = {0, 0, 1};
  for (const std::vector<uint8_t>* file : {&cursor, &empty, &cut, &tooShort}) {
    std::string error;
    EXPECT_FALSE(readIconFile(*file, error));
    // Every refusal must also say why.
    EXPECT_FALSE(error.empty());
  }
}

// Builds a resource with a numbered type and name; the field after the language is left 0.
Resource res(uint16_t type, uint16_t name, uint16_t language, std::vector<uint8_t> data) {
  return Resource{ResourceId::of(type), ResourceId::of(name), language, 0, std::move(data)};
}

// Builds an icon group. It has a 6-byte header (0, type 1, count) and then 14 bytes per icon: a
// fixed 12-byte description of a 32×32, 1-plane, 32-bit, 4-byte image, followed by the icon id.
std::vector<uint8_t> groupOf(std::initializer_list<uint16_t> ids) {
  std::vector<uint8_t> g = {0, 0, 1, 0, static_cast<uint8_t>(ids.size()), 0};
  for (uint16_t id : ids) {
    g.insert(g.end(), {32, 32, 0, 0, 1, 0, 32, 0, 4, 0, 0, 0});
    putHalf(g, id);
  }
  return g;
}

TEST(IconGroup, ReplacesTheGroupAndTheIconsOnlyItListed) {
  // Group 161 lists icons 1 and 2, and group 164 lists icons 2 and 3. Replacing 161 must drop icon
  // 1, used by no other group, and keep icon 2, still listed by 164. The two new images take ids 4
  // and 5, after the highest existing id, 3.
  std::vector<Resource> resources = {
      res(kIconType, 1, 0x409, {1}), res(kIconType, 2, 0x409, {2}), res(kIconType, 3, 0x409, {3}),
      res(kIconGroupType, 161, 0x407, groupOf({1, 2})), res(kIconGroupType, 164, 0x409, groupOf({2, 3})),
      res(6, 7, 0x409, {'s'}),
  };
  setIconGroup(resources, 161, kImages, 0x409);
  std::map<uint16_t, std::vector<uint8_t>> icons;
  const Resource* group = nullptr;
  for (const Resource& r : resources) {
    if (r.type.number == kIconType) icons[r.name.number] = r.data;
    if (r.type.number == kIconGroupType && r.name.number == 161) group = &r;
  }
  EXPECT_EQ(icons, (std::map<uint16_t, std::vector<uint8_t>>{{2, {2}}, {3, {3}}, {4, kImages[0].bytes}, {5, kImages[1].bytes}}));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->language, 0x407);  // the group keeps its language
  // Header with count 2, then one entry per image copied from kImages with its new id. For
  // example, the first entry reads 16, 16, 16, 0, planes 1, bits 4, size 5, id 4.
  const std::vector<uint8_t> want = {0, 0, 1, 0, 2, 0,
                                     16, 16, 16, 0, 1, 0, 4, 0, 5, 0, 0, 0, 4, 0,
                                     0, 0, 0, 0, 1, 0, 32, 0, 9, 0, 0, 0, 5, 0};
  EXPECT_EQ(group->data, want);
  EXPECT_EQ(resources.size(), 7u);  // the string, icons 2 to 5, both groups
}

// Mixes a named type and name with numbered ones, the same string table in two languages, and a
// version resource, an icon group and an icon.
std::vector<Resource> sampleResources() {
  Resource named{ResourceId{0, u"DATA"}, ResourceId{0, u"Config"}, 0, 1252, {'x', 'y', 'z'}};
  return {res(kVersionType, 1, 0x409, {1, 2, 3}), res(6, 7, 0x409, {'s', 't', 'r'}), named,
          res(6, 7, 0x407, {'d', 'e'}), res(kIconGroupType, 161, 0x409, groupOf({1})), res(kIconType, 1, 0x409, {9, 9})};
}

// Sorts into the order the resource directory reads back: type, then name, then language, with
// resourceIdLess ordering the ids. The stable sort keeps equal keys in their original order.
std::vector<Resource> inDirectoryOrder(std::vector<Resource> r) {
  std::stable_sort(r.begin(), r.end(), [](const Resource& a, const Resource& b) {
    if (!(a.type == b.type)) return resourceIdLess(a.type, b.type);
    if (!(a.name == b.name)) return resourceIdLess(a.name, b.name);
    return a.language < b.language;
  });
  return r;
}

TEST(ResourceSection, ReadsBackWhatItWrote) {
  // The section is written to sit at RVA 0x7000. Read at 0x8000, or cut in half, it must be
  // refused.
  const std::vector<uint8_t> section = writeResourceSection(sampleResources(), 0x7000);
  const auto back = readResourceSection(section, 0x7000);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, inDirectoryOrder(sampleResources()));
  // The root lists one named type and four numbered ones; data addresses are RVAs.
  EXPECT_EQ(halfAt(section, 12), 1);
  EXPECT_EQ(halfAt(section, 14), 4);
  EXPECT_FALSE(readResourceSection(section, 0x8000));
  EXPECT_FALSE(readResourceSection(std::span<const uint8_t>(section).first(section.size() / 2), 0x7000));
}

// A 64-bit executable of headers and one resource section, as a linker lays it out.
std::vector<uint8_t> smallExecutable(const std::vector<Resource>& resources) {
  // The headers fill the first 0x200 bytes, one file-alignment unit. The offset at 60 points to
  // the PE signature at 0x40, and the COFF header follows at 0x44: machine x64 (0x8664), one
  // section, a 240-byte optional header. Magic 0x20b marks PE32+.
  std::vector<uint8_t> image(0x200, 0);
  image[0] = 'M';
  image[1] = 'Z';
  setWordAt(image, 60, 0x40);
  setWordAt(image, 0x40, 0x00004550);
  const std::size_t coff = 0x44, optional = coff + 20;
  setHalfAt(image, coff, 0x8664);
  setHalfAt(image, coff + 2, 1);
  setHalfAt(image, coff + 16, 240);
  setHalfAt(image, optional, 0x20b);
  setWordAt(image, optional + 32, 0x1000);  // section alignment
  setWordAt(image, optional + 36, 0x200);   // file alignment
  setWordAt(image, optional + 60, 0x200);   // size of headers
  setWordAt(image, optional + 108, 16);     // data directories
  std::vector<uint8_t> section = writeResourceSection(resources, 0x1000);
  const uint32_t used = static_cast<uint32_t>(section.size());
  section.resize((section.size() + 0x1FF) & ~std::size_t{0x1FF}, 0);
  // The size of the image is the section's RVA, 0x1000, plus the used bytes rounded up to 0x1000.
  setWordAt(image, optional + 56, 0x1000 + ((used + 0xFFF) & ~0xFFFu));
  // The resource data directory is entry 2, eight bytes each, so it sits at optional + 112 + 16.
  setWordAt(image, optional + 112 + 16, 0x1000);
  setWordAt(image, optional + 112 + 20, used);
  const std::size_t header = optional + 240;
  const char name[] = ".rsrc";
  std::copy(name, name + 5, image.begin() + header);
  setWordAt(image, header + 8, used);
  setWordAt(image, header + 12, 0x1000);
  setWordAt(image, header + 16, static_cast<uint32_t>(section.size()));
  setWordAt(image, header + 20, 0x200);
  // The section header holds its name, virtual size, RVA 0x1000, raw size rounded to 0x200, raw
  // offset 0x200, and flags 0x40000040 (initialized data, readable).
  setWordAt(image, header + 36, 0x40000040);
  image.insert(image.end(), section.begin(), section.end());
  return image;
}

TEST(ExecutableResources, ANewSectionHoldsTheIdentity) {
  ScratchDir dir;
  const std::vector<uint8_t> ico = iconFile(kImages);
  dir.write("app.ico", std::string(ico.begin(), ico.end()));
  std::vector<uint8_t> image = smallExecutable(sampleResources());
  const std::vector<uint8_t> original = image;
  std::string error;
  ASSERT_EQ(readImageResources(image, error), inDirectoryOrder(sampleResources())) << error;

  ProgramIdentity identity;
  ASSERT_TRUE(applyIdentity(image, identity, error)) << error;
  EXPECT_EQ(image, original);  // nothing asked: nothing changed

  identity.iconFile = (dir / "app.ico").string();
  identity.version = VersionNumber{1, 2, 3, 4};
  identity.description = "Demo";
  ASSERT_TRUE(applyIdentity(image, identity, error)) << error;
  // The identity goes into a second section. Its header follows the first at header + 40, its RVA
  // 0x2000 is the next free address after the first section, and its raw data starts at the old
  // end of the file. The resource directory now points to it.
  EXPECT_TRUE(std::equal(original.begin() + 0x200, original.end(), image.begin() + 0x200));  // the old section stays
  const std::size_t coff = 0x44, optional = coff + 20, header = optional + 240 + 40;
  EXPECT_EQ(halfAt(image, coff + 2), 2);
  EXPECT_EQ(wordAt(image, header + 12), 0x2000u);  // the next free address
  EXPECT_EQ(wordAt(image, header + 20), original.size());
  EXPECT_EQ(wordAt(image, optional + 112 + 16), 0x2000u);
  EXPECT_EQ(wordAt(image, optional + 56), 0x2000u + ((wordAt(image, header + 8) + 0xFFF) & ~0xFFFu));
  EXPECT_EQ(image.size() % 0x200, 0u);

  // The expected resources keep everything from before except the version resource. Group 161 is
  // replaced as setIconGroup does, and a fresh version resource is added in kVersionLanguage.
  std::vector<Resource> want = sampleResources();
  std::erase_if(want, [](const Resource& r) { return r.type == ResourceId::of(kVersionType); });
  setIconGroup(want, 161, kImages, kVersionLanguage);
  want.push_back(res(kVersionType, 1, kVersionLanguage, encodeVersionInfo({1, 2, 3, 4}, versionTexts(identity))));
  EXPECT_EQ(readImageResources(image, error), inDirectoryOrder(want)) << error;
}

TEST(ExecutableResources, RefusesWhatCannotTakeThem) {
  ProgramIdentity identity;
  identity.version = VersionNumber{1, 0, 0, 0};
  std::string error;
  // These bytes start with MZ but hold no PE header.
  std::vector<uint8_t> notAProgram = testing::bytesOf("MZ but nothing else");
  EXPECT_FALSE(applyIdentity(notAProgram, identity, error));
  EXPECT_EQ(error, "the runner is not a Windows executable");

  std::vector<uint8_t> full = smallExecutable(sampleResources());
  // Headers end at 0x40 + 24 + 240 + 40 bytes, right after the one section header, leaving no room
  // for a second 40-byte header.
  setWordAt(full, 0x44 + 20 + 60, 0x40 + 24 + 240 + 40);  // headers end right after the section table
  EXPECT_FALSE(applyIdentity(full, identity, error));
  EXPECT_EQ(error, "the runner has no room for another section");

  ScratchDir dir;
  dir.write("bad.ico", "not an icon");
  std::vector<uint8_t> image = smallExecutable(sampleResources());
  identity.iconFile = (dir / "bad.ico").string();
  EXPECT_FALSE(applyIdentity(image, identity, error));
  EXPECT_NE(error.find("the icon is not an .ico file"), std::string::npos) << error;
}

// The packer writes the identity into the runner and its archive after it.
TEST(ExecutableResources, PackedProgramCarriesIdentityAndArchive) {
  ScratchDir dir;
  const std::vector<uint8_t> runner = smallExecutable(sampleResources());
  dir.write("runner.exe", std::string(runner.begin(), runner.end()));
  dir.write("main.wx", "ConsoleWrite(1)\r\n");
  // An identity asking only for a company still yields a version resource, built with version
  // 0.0.0.0.
  PackRequest request{(dir / "runner.exe").string(), (dir / "main.wx").string(), (dir / "out.exe").string(), {}, {}};
  request.identity.company = "Co";
  PackReport report;
  std::string error;
  ASSERT_TRUE(packScript(request, report, error)) << error;

  archive::ScriptArchive archive;
  ASSERT_EQ(archive.open((dir / "out.exe").string()), archive::ArchiveStatus::Ok);
  std::vector<uint8_t> script;
  ASSERT_EQ(archive.readEntry(archive::kScriptEntryName, script), archive::ArchiveStatus::Ok);
  EXPECT_EQ(std::string(script.begin(), script.end()), "ConsoleWrite(1)\r\n");
  archive.close();

  const std::string packed = testing::readText(dir / "out.exe");
  // The packed file is the runner with its identity, followed by the archive. Cutting archiveBytes
  // off the end recovers the executable image whose resources are read.
  std::vector<uint8_t> image(packed.begin(), packed.end() - static_cast<std::ptrdiff_t>(report.archiveBytes));
  const auto resources = readImageResources(image, error);
  ASSERT_TRUE(resources) << error;
  const auto version = std::find_if(resources->begin(), resources->end(),
                                    [](const Resource& r) { return r.type == ResourceId::of(kVersionType); });
  ASSERT_NE(version, resources->end());
  EXPECT_EQ(version->data, encodeVersionInfo({0, 0, 0, 0}, versionTexts(request.identity)));
}

}  // namespace
}  // namespace wexlar::pack

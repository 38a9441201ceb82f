/*
 * Parses .ico files into images and rebuilds an executable's icon group from them. readIconFile
 * checks the ICONDIR header, then copies each image's entry fields and bytes. setIconGroup removes
 * the target group and those of its icons that no other group lists. It then numbers the new icon
 * resources from one past the highest icon left, and appends them followed by a group that refers
 * to them by number.
 */
#include "pack/icon_group.h"

#include <algorithm>
#include <set>
#include "pack/byte_order.h"

namespace wexlar::pack {

namespace {

constexpr std::size_t kFileHeaderSize = 6;   // reserved, type 1, count
constexpr std::size_t kFileEntrySize = 16;   // ICONDIRENTRY
constexpr std::size_t kGroupEntrySize = 14;  // GRPICONDIRENTRY

// Only numbered types match, so a named type never counts as an icon or a group.
bool isType(const Resource& r, uint16_t type) { return !r.type.named() && r.type.number == type; }

// The icon numbers a group lists.
std::vector<uint16_t> listedIcons(const Resource& group) {
  std::vector<uint16_t> ids;
  if (group.data.size() < kFileHeaderSize) return ids;
  const std::size_t count = halfAt(group.data, 4);
  // Entries running past the data's end are skipped, so a cut-short group yields only the icons it
  // fully holds. The icon number is at byte 12 of each 14-byte entry.
  for (std::size_t i = 0; i < count && kFileHeaderSize + (i + 1) * kGroupEntrySize <= group.data.size(); ++i) {
    ids.push_back(halfAt(group.data, kFileHeaderSize + i * kGroupEntrySize + 12));
  }
  return ids;
}

}  // namespace

std::optional<std::vector<IconImage>> readIconFile(std::span<const uint8_t> file, std::string& error) {
  error = "the icon is not an .ico file";
  // Reserved must be 0 and type must be 1, which means icon rather than cursor.
  if (file.size() < kFileHeaderSize || halfAt(file, 0) != 0 || halfAt(file, 2) != 1) return std::nullopt;
  const std::size_t count = halfAt(file, 4);
  if (count == 0) {
    error = "the icon file holds no image";
    return std::nullopt;
  }
  // Every directory entry must fit; for example, 3 images need 6 + 3 * 16 = 54 bytes.
  if (file.size() < kFileHeaderSize + count * kFileEntrySize) return std::nullopt;
  std::vector<IconImage> images;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = kFileHeaderSize + i * kFileEntrySize;
    const uint32_t size = wordAt(file, entry + 8);
    const uint32_t offset = wordAt(file, entry + 12);
    // The test is written as size > file size - offset so that offset + size cannot overflow.
    if (size == 0 || offset > file.size() || size > file.size() - offset) {
      error = "the icon file's image " + std::to_string(i + 1) + " lies outside the file";
      return std::nullopt;
    }
    IconImage image;
    image.width = file[entry];
    image.height = file[entry + 1];
    image.colorCount = file[entry + 2];
    image.planes = halfAt(file, entry + 4);
    image.bitCount = halfAt(file, entry + 6);
    image.bytes.assign(file.begin() + offset, file.begin() + offset + size);
    images.push_back(std::move(image));
  }
  // The message is cleared only on success, so every failure path leaves one set.
  error.clear();
  return images;
}

void setIconGroup(std::vector<Resource>& resources, uint16_t groupId, const std::vector<IconImage>& images,
                  uint16_t language) {
  const ResourceId groupName = ResourceId::of(groupId);
  // oldIcons holds the icons listed by the target group and keptIcons those listed by any other
  // group; an icon listed by both is kept.
  std::set<uint16_t> oldIcons, keptIcons;
  for (const Resource& r : resources) {
    if (!isType(r, kIconGroupType)) continue;
    const std::vector<uint16_t> ids = listedIcons(r);
    if (r.name == groupName) {
      // An existing group keeps its own language; the argument applies only when the group is new.
      language = r.language;
      oldIcons.insert(ids.begin(), ids.end());
    } else {
      keptIcons.insert(ids.begin(), ids.end());
    }
  }
  // One pass removes the old group and those of its numbered icons that no other group shares.
  std::erase_if(resources, [&](const Resource& r) {
    if (isType(r, kIconGroupType)) return r.name == groupName;
    return isType(r, kIconType) && !r.name.named() && oldIcons.count(r.name.number) && !keptIcons.count(r.name.number);
  });
  // next ends one above the highest numbered icon left; for example, icons 1, 2 and 7 give 8.
  uint16_t next = 1;
  for (const Resource& r : resources) {
    if (isType(r, kIconType) && !r.name.named()) next = std::max<uint16_t>(next, r.name.number + 1);
  }

  Resource group{ResourceId::of(kIconGroupType), groupName, language, 0, {}};
  // The group header holds reserved 0, type 1 and the image count. Each entry repeats the file's
  // entry but ends in a 2-byte icon number instead of a 4-byte offset, which makes 14 bytes.
  putHalf(group.data, 0);
  putHalf(group.data, 1);
  putHalf(group.data, static_cast<uint16_t>(images.size()));
  for (const IconImage& image : images) {
    const uint16_t id = next++;
    group.data.insert(group.data.end(), {image.width, image.height, image.colorCount, 0});
    putHalf(group.data, image.planes);
    putHalf(group.data, image.bitCount);
    putWord(group.data, static_cast<uint32_t>(image.bytes.size()));
    putHalf(group.data, id);
    // Each image becomes its own icon resource, numbered as its group entry says.
    resources.push_back(Resource{ResourceId::of(kIconType), ResourceId::of(id), language, 0, image.bytes});
  }
  // The group is appended after all of its icons.
  resources.push_back(std::move(group));
}

}  // namespace wexlar::pack

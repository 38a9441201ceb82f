#pragma once
// The resources of an executable as a flat list, read from and written to the
// three-level directory (type, name, language) of its resource section.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace wexlar::pack {

// A resource type or name: a number, or a UTF-16 name when `name` is not empty.
struct ResourceId {
  uint16_t number = 0;
  std::u16string name;

  static ResourceId of(uint16_t n) { return ResourceId{n, {}}; }
  bool named() const noexcept { return !name.empty(); }
  bool operator==(const ResourceId&) const = default;
};

// The order the directory keeps: names first (by their characters), then numbers.
bool resourceIdLess(const ResourceId& a, const ResourceId& b);

struct Resource {
  ResourceId type;
  ResourceId name;
  uint16_t language = 0;
  uint32_t codePage = 0;
  std::vector<uint8_t> data;
  bool operator==(const Resource&) const = default;
};

inline constexpr uint16_t kIconType = 3;        // RT_ICON
inline constexpr uint16_t kIconGroupType = 14;  // RT_GROUP_ICON
inline constexpr uint16_t kVersionType = 16;    // RT_VERSION

// The section's resources in directory order. `section` is the section's
// contents as loaded, starting at address `sectionRva`; nullopt when the
// directory or a data entry reaches outside it.
std::optional<std::vector<Resource>> readResourceSection(std::span<const uint8_t> section, uint32_t sectionRva);

// A resource section for `resources` (in any order), to be loaded at `sectionRva`.
std::vector<uint8_t> writeResourceSection(const std::vector<Resource>& resources, uint32_t sectionRva);

}  // namespace wexlar::pack

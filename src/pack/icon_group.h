#pragma once
// An .ico file made into the resources that carry it in an executable: one
// icon resource per image and the group that lists them.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>
#include "pack/resource_tree.h"

namespace wexlar::pack {

struct IconImage {
  uint8_t width = 0, height = 0, colorCount = 0;  // 0 for 256 pixels, or for 256 colours and more
  uint16_t planes = 0, bitCount = 0;
  std::vector<uint8_t> bytes;                     // the image as stored in the file
};

// The images of an .ico file; nullopt with a message when it is none.
std::optional<std::vector<IconImage>> readIconFile(std::span<const uint8_t> file, std::string& error);

// Makes group `groupId` (in the language it has, or `language` when it is new)
// hold `images`: the group's old icon resources go unless another group lists
// them, and the new ones take numbers after the highest one in use.
void setIconGroup(std::vector<Resource>& resources, uint16_t groupId, const std::vector<IconImage>& images,
                  uint16_t language);

}  // namespace wexlar::pack

#pragma once
// The resources of a Windows executable held in memory: read from the section
// its resource directory names, and replaced by a new section at its end (the
// old section's bytes stay, unused; nothing else moves).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "pack/resource_tree.h"

namespace wexlar::pack {

// The image's resources (empty when it has none); nullopt with a message when
// it is no executable this can read.
std::optional<std::vector<Resource>> readImageResources(const std::vector<uint8_t>& image, std::string& error);

// Writes `resources` as the image's resource section. False with a message
// when the image has no room for another section header.
bool replaceImageResources(std::vector<uint8_t>& image, const std::vector<Resource>& resources, std::string& error);

}  // namespace wexlar::pack

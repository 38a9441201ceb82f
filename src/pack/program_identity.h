#pragma once
// What a packed program shows of itself: its icon and its version resource.
#include <optional>
#include <string>
#include <vector>
#include "pack/version_resource.h"

namespace wexlar::pack {

struct ProgramIdentity {
  std::string iconFile;                  // an .ico file; empty keeps the runner's icon
  std::optional<VersionNumber> version;  // these four: any one given writes a new version resource
  std::string description;
  std::string company;
  std::string copyright;

  bool hasVersionResource() const {
    return version || !description.empty() || !company.empty() || !copyright.empty();
  }
  bool empty() const { return iconFile.empty() && !hasVersionResource(); }
};

// Writes the identity's icon (as the runner's main icon group) and version
// resource into the runner's image; an empty identity leaves it untouched.
// False with a message.
bool applyIdentity(std::vector<uint8_t>& image, const ProgramIdentity& identity, std::string& error);

// The version resource's texts for the identity, in the order they are written.
std::vector<std::pair<std::string, std::string>> versionTexts(const ProgramIdentity& identity);

}  // namespace wexlar::pack

/*
 * Rewrites the runner image's icon and version resources from a ProgramIdentity. The resources are
 * read once and edited in memory, then written back as one new section by replaceImageResources.
 * An empty identity leaves the image untouched.
 */
#include "pack/program_identity.h"

#include "script/source_paths.h"
#include "pack/icon_group.h"
#include "pack/pe_resources.h"
#include "res/resource_ids.h"

namespace wexlar::pack {

std::vector<std::pair<std::string, std::string>> versionTexts(const ProgramIdentity& identity) {
  // When no version is given, both version strings use a default-constructed VersionNumber.
  const std::string number = versionText(identity.version.value_or(VersionNumber{}));
  std::vector<std::pair<std::string, std::string>> texts;
  // The optional texts are listed only when set, while FileVersion and ProductVersion are always
  // present.
  if (!identity.company.empty()) texts.emplace_back("CompanyName", identity.company);
  if (!identity.description.empty()) texts.emplace_back("FileDescription", identity.description);
  texts.emplace_back("FileVersion", number);
  if (!identity.copyright.empty()) texts.emplace_back("LegalCopyright", identity.copyright);
  texts.emplace_back("ProductVersion", number);
  return texts;
}

bool applyIdentity(std::vector<uint8_t>& image, const ProgramIdentity& identity, std::string& error) {
  if (identity.empty()) return true;
  std::optional<std::vector<Resource>> resources = readImageResources(image, error);
  if (!resources) return false;
  if (!identity.iconFile.empty()) {
    std::vector<uint8_t> file;
    if (!readWholeFile(hostPath(identity.iconFile), file)) {
      error = "cannot read the icon " + identity.iconFile;
      return false;
    }
    // readIconFile's message gets the icon's file name appended to it.
    const std::optional<std::vector<IconImage>> images = readIconFile(file, error);
    if (!images) {
      error += ": " + identity.iconFile;
      return false;
    }
    // The icon replaces group IDI_MAIN, and kVersionLanguage applies only if that group is new.
    setIconGroup(*resources, IDI_MAIN, *images, kVersionLanguage);
  }
  if (identity.hasVersionResource()) {
    // Every existing version resource, of any name or language, is removed so that only the new
    // one remains.
    std::erase_if(*resources, [](const Resource& r) { return !r.type.named() && r.type.number == kVersionType; });
    resources->push_back(Resource{ResourceId::of(kVersionType), ResourceId::of(1), kVersionLanguage, 0,
                                  encodeVersionInfo(identity.version.value_or(VersionNumber{}), versionTexts(identity))});
  }
  // This is reached for any non-empty identity, so even an icon-only change adds a new section.
  return replaceImageResources(image, *resources, error);
}

}  // namespace wexlar::pack

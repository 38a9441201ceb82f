#pragma once
// The version resource (VS_VERSIONINFO) of a packed program: the fixed file
// information with its version number, and one table of texts in US English,
// Unicode, with the translation that names it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wexlar::pack {

using VersionNumber = std::array<uint16_t, 4>;

// "1.2.3.4" (one to four parts, each 0 to 65535; missing parts are 0).
std::optional<VersionNumber> parseVersionNumber(std::string_view text);
std::string versionText(const VersionNumber& v);

inline constexpr uint16_t kVersionLanguage = 0x0409;  // US English
inline constexpr uint16_t kVersionCodePage = 1200;    // Unicode

// `texts` are name and value pairs (UTF-8), written in their order.
std::vector<uint8_t> encodeVersionInfo(const VersionNumber& version,
                                       const std::vector<std::pair<std::string, std::string>>& texts);

// UTF-8 as UTF-16; a byte that starts no valid sequence stands for itself (Latin-1).
std::u16string utf16Of(std::string_view text);

}  // namespace wexlar::pack

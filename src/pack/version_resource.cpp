#include "pack/version_resource.h"

#include <charconv>
#include <cstdio>
#include "pack/byte_order.h"

namespace wexlar::pack {

namespace {

constexpr uint32_t kFixedInfoSignature = 0xFEEF04BDu;
constexpr uint32_t kFixedInfoVersion = 0x00010000u;
constexpr uint32_t kFileFlagsMask = 0x3F;
constexpr uint32_t kFileOsNtWindows32 = 0x00040004u;
constexpr uint32_t kFileTypeApp = 1;

enum class ValueType : uint16_t { Binary = 0, Text = 1 };

// One node: its header, key and value, then its children, each on a 4-byte boundary.
struct Node {
  std::u16string key;
  ValueType type = ValueType::Text;
  uint16_t valueLength = 0;  // bytes for binary values, characters for text
  std::vector<uint8_t> value;
  std::vector<Node> children;

  std::vector<uint8_t> bytes() const {
    std::vector<uint8_t> out;
    putHalf(out, 0);  // the length, set below
    putHalf(out, valueLength);
    putHalf(out, static_cast<uint16_t>(type));
    for (char16_t c : key) putHalf(out, static_cast<uint16_t>(c));
    putHalf(out, 0);
    padTo(out, 4);
    out.insert(out.end(), value.begin(), value.end());
    for (const Node& child : children) {
      padTo(out, 4);
      const std::vector<uint8_t> b = child.bytes();
      out.insert(out.end(), b.begin(), b.end());
    }
    setHalfAt(out, 0, static_cast<uint16_t>(out.size()));
    return out;
  }
};

Node textNode(std::string_view name, std::string_view text) {
  Node n{utf16Of(name), ValueType::Text, 0, {}, {}};
  const std::u16string value = utf16Of(text);
  for (char16_t c : value) putHalf(n.value, static_cast<uint16_t>(c));
  putHalf(n.value, 0);
  n.valueLength = static_cast<uint16_t>(value.size() + 1);
  return n;
}

}  // namespace

std::optional<VersionNumber> parseVersionNumber(std::string_view text) {
  VersionNumber v{};
  std::size_t part = 0;
  while (true) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end == text.data() || value > 0xFFFF || part == v.size()) return std::nullopt;
    v[part++] = static_cast<uint16_t>(value);
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    if (text.empty()) return v;
    if (text.front() != '.') return std::nullopt;
    text.remove_prefix(1);
  }
}

std::string versionText(const VersionNumber& v) {
  char text[32];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", unsigned{v[0]}, unsigned{v[1]}, unsigned{v[2]}, unsigned{v[3]});
  return text;
}

std::vector<uint8_t> encodeVersionInfo(const VersionNumber& version,
                                       const std::vector<std::pair<std::string, std::string>>& texts) {
  Node root{u"VS_VERSION_INFO", ValueType::Binary, 52, {}, {}};
  const uint32_t high = (uint32_t{version[0]} << 16) | version[1];
  const uint32_t low = (uint32_t{version[2]} << 16) | version[3];
  for (uint32_t word : {kFixedInfoSignature, kFixedInfoVersion, high, low, high, low, kFileFlagsMask, 0u,
                        kFileOsNtWindows32, kFileTypeApp, 0u, 0u, 0u}) {
    putWord(root.value, word);
  }

  char tableName[9];
  std::snprintf(tableName, sizeof tableName, "%04x%04x", unsigned{kVersionLanguage}, unsigned{kVersionCodePage});
  Node table{utf16Of(tableName), ValueType::Text, 0, {}, {}};
  for (const auto& [name, value] : texts) table.children.push_back(textNode(name, value));
  root.children.push_back(Node{u"StringFileInfo", ValueType::Text, 0, {}, {std::move(table)}});

  Node translation{u"Translation", ValueType::Binary, 4, {}, {}};
  putHalf(translation.value, kVersionLanguage);
  putHalf(translation.value, kVersionCodePage);
  root.children.push_back(Node{u"VarFileInfo", ValueType::Text, 0, {}, {std::move(translation)}});
  return root.bytes();
}

std::u16string utf16Of(std::string_view text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = [&](std::size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(i);
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    uint32_t cp = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    bool valid = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      valid = (byte(i + k) & 0xC0) == 0x80;
      cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    valid = valid && cp >= kLeast[length] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    if (!valid) {
      out.push_back(static_cast<char16_t>(lead));
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += length;
  }
  return out;
}

}  // namespace wexlar::pack

#pragma once
// The attribute letters of FileGetAttrib and FileSetAttrib.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wexlar {

// The system's attribute bits the letters stand for.
namespace attribute_bits {
constexpr uint32_t kReadOnly = 0x1, kHidden = 0x2, kSystem = 0x4, kDirectory = 0x10, kArchive = 0x20,
                   kNormal = 0x80, kTemporary = 0x100, kCompressed = 0x800, kOffline = 0x1000;
}

// The letters of the bits present in `attributes`, in the order R A S H N D O C T.
std::string attributeLetters(uint32_t attributes);

struct AttributeChange {
  uint32_t add = 0;
  uint32_t remove = 0;
  uint32_t applyTo(uint32_t attributes) const { return (attributes | add) & ~remove; }
};

// Reads letters with optional "+" and "-" signs (adding until a sign says
// otherwise) into the sets to add and to remove. Only R A S H N O T can be
// set; any other character, or a sign at the end, makes it nullopt.
std::optional<AttributeChange> parseAttributeChange(std::string_view letters);

}  // namespace wexlar

// Attribute letters to bits and back.
#include "builtins/file_attributes.h"

#include "platform/ascii.h"

namespace wexlar {

namespace {

// `settable` false marks letters attributeLetters reports but parseAttributeChange refuses (D and
// C).
struct AttributeLetter {
  char letter;
  uint32_t bit;
  bool settable;
};

using namespace attribute_bits;
// The row order is the letter order attributeLetters produces.
constexpr AttributeLetter kLetters[] = {
    {'R', kReadOnly, true}, {'A', kArchive, true},    {'S', kSystem, true},
    {'H', kHidden, true},   {'N', kNormal, true},     {'D', kDirectory, false},
    {'O', kOffline, true},  {'C', kCompressed, false}, {'T', kTemporary, true},
};

}  // namespace

std::string attributeLetters(uint32_t attributes) {
  std::string letters;
  for (const AttributeLetter& entry : kLetters) {
    if (attributes & entry.bit) letters += entry.letter;
  }
  return letters;
}

std::optional<AttributeChange> parseAttributeChange(std::string_view letters) {
  AttributeChange change;
  bool adding = true;
  // A sign sets the mode for every letter after it: "+RS-H" adds R and S and removes H.
  for (std::size_t i = 0; i < letters.size(); ++i) {
    char c = letters[i];
    if (c == '+' || c == '-') {
      adding = c == '+';
      // A sign must be followed by a letter, so "+R-" gives nullopt; a second sign, as in "++R",
      // fails the lookup.
      if (++i == letters.size()) return std::nullopt;
      c = letters[i];
    }
    // Letters are matched in any case: "rh" equals "RH".
    const char upper = upperAscii(c);
    const AttributeLetter* found = nullptr;
    for (const AttributeLetter& entry : kLetters) {
      if (entry.letter == upper && entry.settable) found = &entry;
    }
    if (!found) return std::nullopt;
    (adding ? change.add : change.remove) |= found->bit;
  }
  // An empty string gives a change that adds and removes nothing.
  return change;
}

}  // namespace wexlar

#pragma once
// Recently tokenized lines, so a loop does not scan its lines again on every
// pass. Lists are shared, never copied: a caller that holds a list keeps it
// alive even after its slot is taken over by another line.
#include <array>
#include <memory>
#include "script/token.h"

namespace wexlar {

class TokenCache {
 public:
  static constexpr int kSlotCount = 256;

  struct Slot {
    int lineIndex = -1;  // -1: empty
    std::shared_ptr<const TokenList> tokens;
  };

  static constexpr int slotOf(int lineIndex) { return lineIndex & (kSlotCount - 1); }

  // The cached list of `lineIndex`, or nullptr when its slot holds another line.
  const std::shared_ptr<const TokenList>* find(int lineIndex) const {
    const Slot& s = slots_[static_cast<std::size_t>(slotOf(lineIndex))];
    return s.lineIndex == lineIndex && s.tokens ? &s.tokens : nullptr;
  }
  // Puts `tokens` in the slot of `lineIndex`, replacing whatever line held it.
  void store(int lineIndex, std::shared_ptr<const TokenList> tokens);
  const Slot& slot(int slotNumber) const { return slots_[static_cast<std::size_t>(slotNumber)]; }
  void clear();

 private:
  std::array<Slot, kSlotCount> slots_;
};

}  // namespace wexlar

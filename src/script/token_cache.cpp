#include "script/token_cache.h"

#include <utility>

namespace wexlar {

void TokenCache::store(int lineIndex, std::shared_ptr<const TokenList> tokens) {
  Slot& s = slots_[static_cast<std::size_t>(slotOf(lineIndex))];
  s.lineIndex = lineIndex;
  s.tokens = std::move(tokens);
}

void TokenCache::clear() {
  for (Slot& s : slots_) {
    s.lineIndex = -1;
    s.tokens.reset();
  }
}

}  // namespace wexlar

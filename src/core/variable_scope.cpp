#include "core/variable_scope.h"

#include <utility>

#include "platform/ascii.h"

namespace wexlar {

std::string upperName(std::string_view name) { return upperCopy(name); }

size_t VariableScopes::NameHash::operator()(std::string_view name) const noexcept {
  // FNV-1a over the upper-cased bytes.
  uint64_t h = 1469598103934665603ull;
  for (char c : name) {
    h ^= static_cast<unsigned char>(upperAscii(c));
    h *= 1099511628211ull;
  }
  return static_cast<size_t>(h);
}

bool VariableScopes::NameEqual::operator()(std::string_view a, std::string_view b) const noexcept {
  return equalsNoCase(a, b);
}

VariableScopes::Entry* VariableScopes::LocalTable::find(std::string_view name) {
  for (LocalEntry& e : entries)
    if (equalsNoCase(e.name, name)) return &e.entry;
  return nullptr;
}

VariableScopes::VariableScopes() { globals_.reserve(64); }
VariableScopes::~VariableScopes() = default;

VariableScopes::Entry* VariableScopes::findEntry(std::string_view name, ScopeMode mode) {
  LocalTable* local = newestLocal();
  switch (mode) {
    case ScopeMode::Nearest:
      if (local)
        if (Entry* e = local->find(name)) return e;
      break;
    case ScopeMode::Local:
      if (local) return local->find(name);
      break;
    case ScopeMode::Global:
      break;
    default:
      return nullptr;
  }
  auto it = globals_.find(name);
  return it == globals_.end() ? nullptr : &it->second;
}

VariableScopes::Entry* VariableScopes::createEntry(std::string_view name, ScopeMode mode) {
  LocalTable* local = mode == ScopeMode::Global ? nullptr : newestLocal();
  if (local) {
    local->entries.push_back(LocalEntry{upperName(name), Entry{}});
    return &local->entries.back().entry;
  }
  return &globals_.try_emplace(upperName(name)).first->second;
}

Variant* VariableScopes::lookup(std::string_view name, ScopeMode mode) {
  Entry* e = findEntry(name, mode);
  return e ? e->target() : nullptr;
}

Variant* VariableScopes::declare(std::string_view name, const Variant& value, ScopeMode mode) {
  if (mode != ScopeMode::Nearest && mode != ScopeMode::Local && mode != ScopeMode::Global)
    return nullptr;
  // Nearest and Local both target the newest local table (or the global one).
  Entry* e = findEntry(name, mode == ScopeMode::Global ? ScopeMode::Global : ScopeMode::Local);
  if (!e) e = createEntry(name, mode);
  Variant* target = e->target();
  target->copyFrom(value);
  return target;
}

Variant* VariableScopes::declareMove(std::string_view name, Variant&& value, ScopeMode mode) {
  if (mode != ScopeMode::Nearest && mode != ScopeMode::Local && mode != ScopeMode::Global)
    return nullptr;
  Entry* e = findEntry(name, mode == ScopeMode::Global ? ScopeMode::Global : ScopeMode::Local);
  if (!e) e = createEntry(name, mode);
  Variant* target = e->target();
  *target = std::move(value);
  return target;
}

bool VariableScopes::declareAlias(std::string_view name, Variant* target) {
  LocalTable* local = newestLocal();
  if (!local) return false;
  Entry* e = local->find(name);
  if (!e) {
    local->entries.push_back(LocalEntry{upperName(name), Entry{}});
    e = &local->entries.back().entry;
  }
  e->value.reset();
  e->alias = target;
  e->elementAlias = false;
  e->subscripts.clear();
  return true;
}

bool VariableScopes::declareElementAlias(std::string_view name, Variant* arrayVariable,
                                         std::span<const int32_t> subscripts) {
  if (!declareAlias(name, arrayVariable)) return false;
  Entry* e = newestLocal()->find(name);
  e->elementAlias = true;
  e->subscripts.assign(subscripts.begin(), subscripts.end());
  return true;
}

void VariableScopes::pushScope() {
  if (static_cast<size_t>(localDepth_) == locals_.size()) locals_.push_back(std::make_unique<LocalTable>());
  ++localDepth_;
}

void VariableScopes::popScope() {
  if (localDepth_ == 0) return;
  locals_[static_cast<size_t>(localDepth_ - 1)]->entries.clear();
  --localDepth_;
}

int VariableScopes::isDeclared(std::string_view name) {
  if (LocalTable* local = newestLocal())
    if (local->find(name)) return -1;
  return globals_.find(name) != globals_.end() ? 1 : 0;
}

}  // namespace wexlar

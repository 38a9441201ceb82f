/*
 * Builds and fills the entries behind VariableScopes. Text-taking overloads either intern the name
 * (declarations) or only look it up (lookup, isDeclared) and pass the id on. A declaration reuses
 * the entry in the table that declarationMode picks, or creates one there, then writes through
 * Entry::target so an alias's target receives the value. Aliases go into the newest local table
 * only.
 */
#include "core/variable_scope.h"

#include <utility>

namespace wexlar {

namespace {

bool validMode(ScopeMode mode) {
  return mode == ScopeMode::Nearest || mode == ScopeMode::Local || mode == ScopeMode::Global;
}

}  // namespace

// Re-resolved on each access: if the aliased variable holds no array, or the element lookup finds
// none, the entry's own value stands in.
Variant* VariableScopes::Entry::elementTarget() {
  ArrayValue* array = alias->asArray();
  Variant* element = array ? array->element(subscripts) : nullptr;
  return element ? element : &value;
}

VariableScopes::VariableScopes() { globals_.reserve(64); }
VariableScopes::~VariableScopes() = default;

VariableScopes::Entry* VariableScopes::createEntry(int32_t id, ScopeMode mode) {
  // With no local table, or in Global mode, the entry goes into globals_, which grows so the id
  // indexes it.
  LocalTable* local = mode == ScopeMode::Global ? nullptr : newestLocal();
  if (local) return &local->add(id);
  const auto slot = static_cast<size_t>(id);
  if (slot >= globals_.size()) globals_.resize(slot + 1);
  globals_[slot] = std::make_unique<Entry>();
  return globals_[slot].get();
}

VariableScopes::Entry* VariableScopes::declaredEntry(int32_t id, ScopeMode mode) {
  Entry* e = findEntry(id, declarationMode(mode));
  return e ? e : createEntry(id, mode);
}

Variant* VariableScopes::lookup(std::string_view name, ScopeMode mode) {
  const int32_t id = names_.find(name);
  return id < 0 ? nullptr : lookup(id, mode);
}

Variant* VariableScopes::declare(int32_t id, const Variant& value, ScopeMode mode) {
  // An unknown mode is rejected before any entry is made.
  if (!validMode(mode)) return nullptr;
  Variant* target = declaredEntry(id, mode)->target();
  target->copyFrom(value);
  return target;
}

Variant* VariableScopes::declare(std::string_view name, const Variant& value, ScopeMode mode) {
  return declare(names_.intern(name), value, mode);
}

Variant* VariableScopes::declareMove(int32_t id, Variant&& value, ScopeMode mode) {
  if (!validMode(mode)) return nullptr;
  Variant* target = declaredEntry(id, mode)->target();
  *target = std::move(value);
  return target;
}

Variant* VariableScopes::declareMove(std::string_view name, Variant&& value, ScopeMode mode) {
  return declareMove(names_.intern(name), std::move(value), mode);
}

bool VariableScopes::declareAlias(int32_t id, Variant* target) {
  LocalTable* local = newestLocal();
  if (!local) return false;
  Entry* e = local->find(id);
  if (!e) e = &local->add(id);
  // A reused entry is cleared first, so its owned value, constant mark and element subscripts are
  // dropped before it becomes an alias.
  e->clear();
  e->alias = target;
  return true;
}

bool VariableScopes::declareAlias(std::string_view name, Variant* target) {
  return declareAlias(names_.intern(name), target);
}

bool VariableScopes::declareElementAlias(int32_t id, Variant* arrayVariable,
                                         std::span<const int32_t> subscripts) {
  if (!declareAlias(id, arrayVariable)) return false;
  // Cannot be null: declareAlias just found or added this id in the newest table, which exists
  // because it returned true.
  Entry* e = newestLocal()->find(id);
  e->elementAlias = true;
  e->subscripts.assign(subscripts.begin(), subscripts.end());
  return true;
}

bool VariableScopes::declareElementAlias(std::string_view name, Variant* arrayVariable,
                                         std::span<const int32_t> subscripts) {
  return declareElementAlias(names_.intern(name), arrayVariable, subscripts);
}

void VariableScopes::addLocalTable() { locals_.push_back(std::make_unique<LocalTable>()); }

int VariableScopes::isDeclared(std::string_view name) {
  // find does not intern, so asking about an unknown name leaves the name table unchanged.
  const int32_t id = names_.find(name);
  if (id < 0) return 0;
  if (LocalTable* local = newestLocal())
    if (local->find(id)) return -1;
  return findGlobal(id) ? 1 : 0;
}

}  // namespace wexlar

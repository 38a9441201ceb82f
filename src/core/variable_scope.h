#pragma once
// Script variables: one global table and a stack of local tables, one per
// running user function. Only the newest local table and the global table
// are ever searched, so a function never sees its caller's locals. Names
// compare without regard to case and are stored upper-cased, without `$`.
//
// Every name is interned in the scopes' NameTable; the tables work on the
// ids. The global table is indexed by id; a local table is a short list
// searched by id (functions have few locals). The text-taking members intern
// or look up the name first, for callers that only have text.
//
// A Variant* handed out by lookup() stays valid until its table is popped
// (global entries are never moved or freed; local tables never move an entry
// once made), so ByRef aliases and assignment targets are safe while other
// variables are created.
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "core/array_value.h"
#include "core/name_table.h"
#include "core/variant.h"

namespace wexlar {

// Lookup and declaration modes.
enum class ScopeMode : int {
  Nearest = 0,  // newest local table, then global; new ones go local when one exists
  Local = 1,    // newest local table if one exists, else global; no fall-back
  Global = 2,   // global table only
};

class VariableScopes {
 public:
  VariableScopes();
  ~VariableScopes();
  VariableScopes(const VariableScopes&) = delete;
  VariableScopes& operator=(const VariableScopes&) = delete;

  NameTable& names() { return names_; }

  // The variable's Variant (an alias's target), or nullptr. Any mode other
  // than the three finds nothing.
  Variant* lookup(int32_t id, ScopeMode mode) {
    Entry* e = findEntry(id, mode);
    return e ? e->target() : nullptr;
  }
  Variant* lookup(std::string_view name, ScopeMode mode);
  // In the mode's target table: copies `value` into an existing entry (also
  // through an alias), or appends a new entry holding a copy. Returns the
  // variable, or nullptr for an unknown mode.
  Variant* declare(int32_t id, const Variant& value, ScopeMode mode);
  Variant* declare(std::string_view name, const Variant& value, ScopeMode mode);
  // Like declare, but moves `value` in.
  Variant* declareMove(int32_t id, Variant&& value, ScopeMode mode);
  Variant* declareMove(std::string_view name, Variant&& value, ScopeMode mode);
  // Makes `id` in the newest local table designate `target` (owned
  // elsewhere). False when no local table exists.
  bool declareAlias(int32_t id, Variant* target);
  bool declareAlias(std::string_view name, Variant* target);
  // Makes `id` in the newest local table designate the element at
  // `subscripts` of the array held by `arrayVariable`. The element is found
  // again on every access, so the alias stays safe when the array is
  // re-dimensioned or replaced meanwhile: while the subscripts are outside
  // the array, the name designates a value of its own.
  bool declareElementAlias(int32_t id, Variant* arrayVariable, std::span<const int32_t> subscripts);
  bool declareElementAlias(std::string_view name, Variant* arrayVariable,
                           std::span<const int32_t> subscripts);

  // A new local table (inline: every user-function call makes one).
  void pushScope() {
    if (static_cast<size_t>(localDepth_) == locals_.size()) addLocalTable();
    ++localDepth_;
  }
  // Drops the newest local table: owned values are freed, alias targets are
  // left alone. Does nothing when there is no local table.
  void popScope() {
    if (localDepth_ == 0) return;
    locals_[static_cast<size_t>(localDepth_ - 1)]->clear();
    --localDepth_;
  }
  // Moves `value` into `id` of the newest local table, which must exist (a
  // by-value parameter being bound).
  [[gnu::always_inline]] void bindLocal(int32_t id, Variant&& value) {
    LocalTable& local = *locals_[static_cast<size_t>(localDepth_ - 1)];
    Entry* e = local.find(id);
    if (!e) e = &local.add(id);
    *e->target() = std::move(value);
  }
  bool hasLocalScope() const { return localDepth_ > 0; }

  // Constants (Const): whether the variable lookup(id, mode) finds is one,
  // whether the one a declaration in `mode` writes to is one, and making
  // that one a constant.
  bool isConstant(int32_t id, ScopeMode mode) {
    const Entry* e = findEntry(id, mode);
    return e && e->constant;
  }
  bool declaresConstant(int32_t id, ScopeMode mode) {
    const Entry* e = findEntry(id, declarationMode(mode));
    return e && e->constant;
  }
  void markConstant(int32_t id, ScopeMode mode) {
    if (Entry* e = findEntry(id, declarationMode(mode))) e->constant = true;
  }
  int localDepth() const { return localDepth_; }

  // -1 when found in the newest local table, 1 in the global table, 0 otherwise.
  int isDeclared(std::string_view name);

 private:
  struct Entry {
    Variant value;
    Variant* alias = nullptr;  // set for ByRef parameters
    bool elementAlias = false;  // alias names an array variable; subscripts pick the element
    bool constant = false;
    std::vector<int32_t> subscripts;
    Variant* target() {
      if (!alias) return &value;
      if (!elementAlias) return alias;
      return elementTarget();
    }
    Variant* elementTarget();
    void clear() {
      value.reset();
      alias = nullptr;
      constant = false;
      if (elementAlias) {
        elementAlias = false;
        subscripts.clear();
      }
    }
  };
  // A local table keeps its entries when popped and reuses them for the next
  // call; an entry, once made, never moves. `slots` pairs the ids in use,
  // in order, with their entries, so a search reads one short array.
  struct LocalTable {
    struct Slot {
      int32_t id;
      Entry* entry;
    };
    std::vector<Slot> slots;
    std::vector<std::unique_ptr<Entry>> entries;
    Entry* find(int32_t id) {
      for (const Slot& slot : slots)
        if (slot.id == id) return slot.entry;
      return nullptr;
    }
    Entry& add(int32_t id) {
      const size_t index = slots.size();
      if (index == entries.size()) entries.push_back(std::make_unique<Entry>());
      Entry* entry = entries[index].get();
      slots.push_back(Slot{id, entry});
      return *entry;
    }
    void clear() {
      for (const Slot& slot : slots) slot.entry->clear();
      slots.clear();
    }
  };
  void addLocalTable();

  LocalTable* newestLocal() {
    return localDepth_ > 0 ? locals_[static_cast<size_t>(localDepth_ - 1)].get() : nullptr;
  }
  Entry* findGlobal(int32_t id) {
    return static_cast<size_t>(id) < globals_.size() ? globals_[static_cast<size_t>(id)].get() : nullptr;
  }
  Entry* findEntry(int32_t id, ScopeMode mode) {
    LocalTable* local = newestLocal();
    switch (mode) {
      case ScopeMode::Nearest:
        if (local)
          if (Entry* e = local->find(id)) return e;
        break;
      case ScopeMode::Local:
        if (local) return local->find(id);
        break;
      case ScopeMode::Global:
        break;
      default:
        return nullptr;
    }
    return findGlobal(id);
  }
  Entry* createEntry(int32_t id, ScopeMode mode);
  // Nearest and Local declarations both target the newest local table (or
  // the global one).
  static ScopeMode declarationMode(ScopeMode mode) {
    return mode == ScopeMode::Global ? ScopeMode::Global : ScopeMode::Local;
  }
  // The entry a declaration in `mode` writes to, made when missing.
  Entry* declaredEntry(int32_t id, ScopeMode mode);

  NameTable names_;
  // Indexed by name id; null for a name with no global variable.
  std::vector<std::unique_ptr<Entry>> globals_;
  std::vector<std::unique_ptr<LocalTable>> locals_;
  int localDepth_ = 0;
};

}  // namespace wexlar

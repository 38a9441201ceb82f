#pragma once
// Script variables: one global table and a stack of local tables, one per
// running user function. Only the newest local table and the global table
// are ever searched, so a function never sees its caller's locals. Names
// compare without regard to case and are stored upper-cased, without `$`.
//
// A Variant* handed out by lookup() stays valid until its table is popped
// (the global table keeps its entries in place; local tables never move an
// entry once made), so ByRef aliases and assignment targets are safe while
// other variables are created.
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/array_value.h"
#include "core/variant.h"

namespace wexlar {

// Lookup and declaration modes.
enum class ScopeMode : int {
  Nearest = 0,  // newest local table, then global; new ones go local when one exists
  Local = 1,    // newest local table if one exists, else global; no fall-back
  Global = 2,   // global table only
};

// ASCII upper-casing of a variable name (names are letters, digits and `_`).
std::string upperName(std::string_view name);

class VariableScopes {
 public:
  VariableScopes();
  ~VariableScopes();
  VariableScopes(const VariableScopes&) = delete;
  VariableScopes& operator=(const VariableScopes&) = delete;

  // The variable's Variant (an alias's target), or nullptr. Any mode other
  // than the three finds nothing.
  Variant* lookup(std::string_view name, ScopeMode mode);
  // In the mode's target table: copies `value` into an existing entry (also
  // through an alias), or appends a new entry holding a copy. Returns the
  // variable, or nullptr for an unknown mode.
  Variant* declare(std::string_view name, const Variant& value, ScopeMode mode);
  // Like declare, but moves `value` in.
  Variant* declareMove(std::string_view name, Variant&& value, ScopeMode mode);
  // Makes `name` in the newest local table designate `target` (owned
  // elsewhere). False when no local table exists.
  bool declareAlias(std::string_view name, Variant* target);
  // Makes `name` in the newest local table designate the element at
  // `subscripts` of the array held by `arrayVariable`. The element is found
  // again on every access, so the alias stays safe when the array is
  // re-dimensioned or replaced meanwhile: while the subscripts are outside
  // the array, the name designates a value of its own.
  bool declareElementAlias(std::string_view name, Variant* arrayVariable,
                           std::span<const int32_t> subscripts);

  void pushScope();
  // Drops the newest local table: owned values are freed, alias targets are
  // left alone. Does nothing when there is no local table.
  void popScope();
  bool hasLocalScope() const { return localDepth_ > 0; }
  int localDepth() const { return localDepth_; }

  // -1 when found in the newest local table, 1 in the global table, 0 otherwise.
  int isDeclared(std::string_view name);

 private:
  struct Entry {
    Variant value;
    Variant* alias = nullptr;  // set for ByRef parameters
    bool elementAlias = false;  // alias names an array variable; subscripts pick the element
    std::vector<int32_t> subscripts;
    Variant* target() {
      if (!alias) return &value;
      if (!elementAlias) return alias;
      ArrayValue* array = alias->asArray();
      Variant* element = array ? array->element(subscripts) : nullptr;
      return element ? element : &value;
    }
  };
  struct LocalEntry {
    std::string name;  // upper case
    Entry entry;
  };
  // A deque never moves an element it already holds when appending.
  struct LocalTable {
    std::deque<LocalEntry> entries;
    Entry* find(std::string_view name);
  };
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const noexcept;
  };
  struct NameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept;
  };
  using GlobalTable = std::unordered_map<std::string, Entry, NameHash, NameEqual>;

  LocalTable* newestLocal() {
    return localDepth_ > 0 ? locals_[static_cast<size_t>(localDepth_ - 1)].get() : nullptr;
  }
  Entry* findEntry(std::string_view name, ScopeMode mode);
  Entry* createEntry(std::string_view name, ScopeMode mode);

  GlobalTable globals_;
  // Local tables are kept when popped and reused, so a call does not allocate
  // a fresh table each time.
  std::vector<std::unique_ptr<LocalTable>> locals_;
  int localDepth_ = 0;
};

}  // namespace wexlar

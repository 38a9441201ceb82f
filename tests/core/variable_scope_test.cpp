// The name table and the variable tables worked by name id: case-blind ids,
// local tables reused from call to call, aliases and element aliases.
#include <gtest/gtest.h>

#include <array>

#include "core/variable_scope.h"

namespace wexlar {
namespace {

// intern gives one id per name regardless of case, and name() returns the spelling from the latest
// intern call. After interning "COUNT", the name reads back in upper case. find returns -1 for an
// unknown name without adding it, so size stays 2.
TEST(NameTable, OneIdPerNameWhateverTheCase) {
  NameTable names;
  const int32_t a = names.intern("count");
  const int32_t b = names.intern("Other");
  EXPECT_NE(a, b);
  EXPECT_EQ(names.intern("COUNT"), a);
  EXPECT_EQ(names.find("cOuNt"), a);
  EXPECT_EQ(names.find("other"), b);
  EXPECT_EQ(names.find("missing"), -1);
  EXPECT_EQ(names.name(a), "COUNT");
  EXPECT_EQ(names.size(), 2u);
}

// Interning gives a name an id but no variable: lookup returns null and isDeclared gives 0. After
// declare puts the name in the global table, lookups by any spelling reach it and isDeclared gives
// 1.
TEST(VariableScopes, InternedButUndeclaredNamesAreNotVariables) {
  VariableScopes scopes;
  const int32_t id = scopes.names().intern("x");
  EXPECT_EQ(scopes.lookup(id, ScopeMode::Nearest), nullptr);
  EXPECT_EQ(scopes.isDeclared("X"), 0);
  scopes.declare(id, Variant(int32_t{3}), ScopeMode::Global);
  ASSERT_NE(scopes.lookup("x", ScopeMode::Nearest), nullptr);
  EXPECT_EQ(scopes.lookup("X", ScopeMode::Global)->toInt32(), 3);
  EXPECT_EQ(scopes.isDeclared("x"), 1);
}

// isDeclared gives -1 for a local. A table pushed after a pop holds nothing from the previous
// call: t is gone and u reads as undeclared. Declaring u again yields the new empty text, not the
// old 2.
TEST(VariableScopes, ReusedLocalTableStartsEmpty) {
  VariableScopes scopes;
  const int32_t t = scopes.names().intern("t");
  const int32_t u = scopes.names().intern("u");
  scopes.pushScope();
  scopes.declare(t, Variant("first"), ScopeMode::Local);
  scopes.declare(u, Variant(int32_t{2}), ScopeMode::Local);
  EXPECT_EQ(scopes.isDeclared("t"), -1);
  scopes.popScope();
  scopes.pushScope();
  EXPECT_EQ(scopes.lookup(t, ScopeMode::Nearest), nullptr);
  EXPECT_EQ(scopes.isDeclared("u"), 0);
  // The reused entry holds a fresh value, not the last call's.
  Variant* again = scopes.declare(u, Variant(std::string_view()), ScopeMode::Local);
  EXPECT_EQ(again->toText(), "");
  scopes.popScope();
}

// Each pushScope hides the caller's locals, while Nearest lookups still fall back to globals.
// Local mode searches only the current table, so it misses g. After the pop, the caller's local is
// visible again.
TEST(VariableScopes, CalleeSeesGlobalsButNotCallerLocals) {
  VariableScopes scopes;
  const int32_t g = scopes.names().intern("g");
  const int32_t mine = scopes.names().intern("mine");
  scopes.declare(g, Variant(int32_t{1}), ScopeMode::Global);
  scopes.pushScope();
  scopes.declare(mine, Variant(int32_t{5}), ScopeMode::Nearest);
  scopes.pushScope();
  EXPECT_EQ(scopes.lookup(mine, ScopeMode::Nearest), nullptr);
  EXPECT_EQ(scopes.lookup(g, ScopeMode::Nearest)->toInt32(), 1);
  EXPECT_EQ(scopes.lookup(g, ScopeMode::Local), nullptr);
  scopes.popScope();
  EXPECT_EQ(scopes.lookup(mine, ScopeMode::Nearest)->toInt32(), 5);
  scopes.popScope();
}

// declareAlias makes a local name write through to another variable, and declareElementAlias binds
// a local name to an array element by subscript. After the array is reallocated with one element,
// subscript 2 no longer exists. Lookup of the alias still returns a variable, but writing 4 to it
// leaves the new element 0 at 0. Once the last local table is popped, declareAlias returns false.
TEST(VariableScopes, AliasesWriteThroughAndElementAliasesFollowTheArray) {
  VariableScopes scopes;
  Variant* plain = scopes.declare("plain", Variant(int32_t{1}), ScopeMode::Global);
  Variant* array = scopes.declare("arr", Variant(), ScopeMode::Global);
  const std::array<int32_t, 1> three{3};
  ASSERT_TRUE(array->makeArray().allocate(std::span<const int32_t>(three)));
  const std::array<int32_t, 1> two{2};
  scopes.pushScope();
  ASSERT_TRUE(scopes.declareAlias(scopes.names().intern("p"), plain));
  ASSERT_TRUE(scopes.declareElementAlias(scopes.names().intern("e"), array, two));
  scopes.lookup("p", ScopeMode::Local)->setInt32(9);
  scopes.lookup("e", ScopeMode::Local)->setInt32(7);
  EXPECT_EQ(plain->toInt32(), 9);
  EXPECT_EQ(array->asArray()->element(two)->toInt32(), 7);
  // Shrunk below the subscript: the alias holds a value of its own.
  const std::array<int32_t, 1> one{1};
  ASSERT_TRUE(array->makeArray().allocate(std::span<const int32_t>(one)));
  Variant* detached = scopes.lookup("e", ScopeMode::Local);
  EXPECT_EQ(array->asArray()->element(two), nullptr);
  detached->setInt32(4);
  const std::array<int32_t, 1> zero{0};
  EXPECT_EQ(array->asArray()->element(zero)->toInt32(), 0);
  scopes.popScope();
  EXPECT_EQ(plain->toInt32(), 9);
  EXPECT_FALSE(scopes.declareAlias("p", plain));  // no local table
}

}  // namespace
}  // namespace wexlar

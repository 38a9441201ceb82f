// The hotkey table as the run loop reads it: a pressed id names the function
// bound to it now, any other id names none; and the table gives its keys back
// to the system when it goes.
#include <gtest/gtest.h>

#include <windows.h>

#include "win/hotkey_table.h"

namespace wexlar {
namespace {

// A combination nobody else binds, registered for the thread.
constexpr UINT kModifiers = MOD_CONTROL | MOD_ALT | MOD_SHIFT;
constexpr UINT kKey = VK_F23;

TEST(HotkeyTable, NamesTheFunctionOfABoundIdOnly) {
  HotkeyTable table;
  const HotkeyBindings& bindings = table;
  const int id = table.freeSlot();
  ASSERT_GE(id, 0);
  ASSERT_TRUE(table.bind(id, nullptr, HotkeyEntry{1, "pressed"}, kModifiers, kKey));
  ASSERT_NE(bindings.boundFunction(id), nullptr);
  EXPECT_EQ(*bindings.boundFunction(id), "pressed");
  for (const int32_t other : {-1, id + 1, HotkeyTable::kSlots, 1000})
    EXPECT_EQ(bindings.boundFunction(other), nullptr) << other;
  // A rebound key names its new function at the next press.
  table.slot(id)->functionName = "rebound";
  EXPECT_EQ(*bindings.boundFunction(id), "rebound");
  table.unbind(id);
  EXPECT_EQ(bindings.boundFunction(id), nullptr);
}

TEST(HotkeyTable, GivesItsKeysBackWhenItGoes) {
  {
    HotkeyTable table;
    ASSERT_TRUE(table.bind(5, nullptr, HotkeyEntry{1, "held"}, kModifiers, kKey));
    // Held: the system refuses the same combination to anyone else.
    EXPECT_FALSE(RegisterHotKey(nullptr, 40, kModifiers, kKey));
  }
  ASSERT_TRUE(RegisterHotKey(nullptr, 40, kModifiers, kKey));
  UnregisterHotKey(nullptr, 40);
}

}  // namespace
}  // namespace wexlar

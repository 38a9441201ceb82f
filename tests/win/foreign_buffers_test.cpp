// Buffers in another program's memory: the slot limit, releasing, copies in
// and out, the owner that gives a buffer back, and the item record layouts
// for 64-bit and 32-bit list views.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "support/desktop_target.h"
#include "win/foreign_buffers.h"
#include "win/list_view_record.h"

namespace wexlar {
namespace {

using testing::TargetProgram;

// A window of another process, so every copy really crosses processes.
class ForeignBuffersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = target_.waitForWindow();
    ASSERT_NE(window_, nullptr);
  }
  TargetProgram target_{"Buffer Target"};
  HWND window_ = nullptr;
};

TEST_F(ForeignBuffersTest, SixteenSlotsThenNone) {
  ForeignBuffers buffers;
  std::vector<std::uintptr_t> held;
  for (std::size_t i = 0; i < ForeignBuffers::kSlotCount; ++i) {
    held.push_back(buffers.acquire(64, window_));
    EXPECT_NE(held.back(), 0u) << i;
  }
  EXPECT_EQ(buffers.acquire(64, window_), 0u);
  EXPECT_EQ(buffers.slotsInUse(), ForeignBuffers::kSlotCount);
  buffers.release(held[3]);
  buffers.release(held[3]);  // the second release does nothing
  EXPECT_EQ(buffers.slotsInUse(), ForeignBuffers::kSlotCount - 1);
  EXPECT_NE(buffers.acquire(64, window_), 0u);
}

TEST_F(ForeignBuffersTest, CopiesCrossTheProcessBoundary) {
  ForeignBuffers buffers;
  const std::uintptr_t address = buffers.acquire(32, window_);
  ASSERT_NE(address, 0u);
  const char written[] = "across processes";
  char back[sizeof written] = {};
  EXPECT_TRUE(buffers.write(written, address, sizeof written));
  EXPECT_TRUE(buffers.read(address, back, sizeof back));
  EXPECT_STREQ(back, written);
  EXPECT_FALSE(buffers.write(written, address + 1, 1));  // an address not held
  EXPECT_FALSE(buffers.holdsThirtyTwoBitProcess(address));  // these machines run 64-bit programs only
  buffers.release(address);
  EXPECT_FALSE(buffers.read(address, back, 1));
}

TEST_F(ForeignBuffersTest, OwnerGivesTheSlotBack) {
  ForeignBuffers buffers;
  {
    ForeignBuffer first(buffers, 16, window_);
    ForeignBuffer second(buffers, 16, window_);
    EXPECT_TRUE(first && second);
    EXPECT_EQ(buffers.slotsInUse(), 2u);
  }
  EXPECT_EQ(buffers.slotsInUse(), 0u);
  ForeignBuffer none(buffers, 16, nullptr);  // no window, no process
  EXPECT_FALSE(none);
}

TEST(ItemRecordLayout, SixtyFourBitMatchesTheSystemRecord) {
  EXPECT_EQ(kItemRecord64.mask, offsetof(LVITEMA, mask));
  EXPECT_EQ(kItemRecord64.item, offsetof(LVITEMA, iItem));
  EXPECT_EQ(kItemRecord64.subItem, offsetof(LVITEMA, iSubItem));
  EXPECT_EQ(kItemRecord64.state, offsetof(LVITEMA, state));
  EXPECT_EQ(kItemRecord64.stateMask, offsetof(LVITEMA, stateMask));
  EXPECT_EQ(kItemRecord64.text, offsetof(LVITEMA, pszText));
  EXPECT_EQ(kItemRecord64.textCapacity, offsetof(LVITEMA, cchTextMax));
  EXPECT_EQ(kItemRecord64.size, offsetof(LVITEMA, iIndent) + 8);  // iIndent and the padding after it
  EXPECT_EQ(kItemRecord64.pointerSize, sizeof(void*));
}

// The 32-bit record cannot be checked against a 32-bit program here (these
// machines run none): its bytes are checked against the packed layout.
TEST(ItemRecordLayout, ThirtyTwoBitBytes) {
  ItemRecordFields fields;
  fields.mask = 0x11223344;
  fields.item = 5;
  fields.subItem = -2;
  fields.state = 2;
  fields.stateMask = 2;
  fields.text = 0x7ffe1000;
  fields.textCapacity = 1024;
  const std::vector<unsigned char> bytes = encodeItemRecord(kItemRecord32, fields);
  const std::vector<unsigned char> expected = {
      0x44, 0x33, 0x22, 0x11,  // mask
      5,    0,    0,    0,     // item
      0xFE, 0xFF, 0xFF, 0xFF,  // sub-item
      2,    0,    0,    0,     // state
      2,    0,    0,    0,     // state mask
      0x00, 0x10, 0xFE, 0x7F,  // text pointer, four bytes
      0,    4,    0,    0,     // text capacity
      0,    0,    0,    0,     // image
      0,    0,    0,    0,     // application value
      0,    0,    0,    0};    // indent
  EXPECT_EQ(bytes, expected);
}

TEST(ItemRecordLayout, SixtyFourBitBytesAsTheSystemWritesThem) {
  ItemRecordFields fields;
  fields.mask = LVIF_TEXT;
  fields.item = 3;
  fields.subItem = 1;
  fields.state = LVIS_SELECTED;
  fields.stateMask = LVIS_SELECTED;
  fields.text = 0x123456789ABCull;
  fields.textCapacity = 77;
  LVITEMA native{};
  native.mask = fields.mask;
  native.iItem = fields.item;
  native.iSubItem = fields.subItem;
  native.state = fields.state;
  native.stateMask = fields.stateMask;
  native.pszText = reinterpret_cast<char*>(fields.text);
  native.cchTextMax = fields.textCapacity;
  const std::vector<unsigned char> bytes = encodeItemRecord(kItemRecord64, fields);
  ASSERT_LE(bytes.size(), sizeof native);
  EXPECT_EQ(std::memcmp(bytes.data(), &native, bytes.size()), 0);
}

}  // namespace
}  // namespace wexlar

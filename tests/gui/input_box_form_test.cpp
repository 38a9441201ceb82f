// The input box's options text, placement and item layout.
#include <gtest/gtest.h>

#include "gui/input_box_form.h"

namespace wexlar {
namespace {

// The first character is the password character, except that a space or tab gives none. An M in
// either case makes the box mandatory, and the last run of digits gives the maximum length.
TEST(InputBoxOptions, PasswordCharacterMandatoryAndLength) {
  const struct {
    const char* options;
    bool valid;
    char password;
    bool mandatory;
    int32_t maxLength;
  } cases[] = {
      {"", true, 0, false, 0},
      {" M10", true, 0, true, 10},
      {"*M10", true, '*', true, 10},
      {"*", true, '*', false, 0},
      {"\t5m", true, 0, true, 5},
      {" 12M3", true, 0, true, 3},  // the last run of digits wins
      {"M", true, 'M', false, 0},   // the first character is always the password character
      {" M10x", false, 0, true, 10},
      {" Q", false, 0, false, 0},
      {"* 5", false, '*', false, 0},
  };
  for (const auto& c : cases) {
    InputBoxRequest request;
    EXPECT_EQ(readInputBoxOptions(c.options, request), c.valid) << c.options;
    EXPECT_EQ(request.passwordChar, c.password) << c.options;
    EXPECT_EQ(request.mandatory, c.mandatory) << c.options;
    // Invalid options still fill in the other fields, as " M10x" shows, but the length is compared
    // only for valid ones.
    if (c.valid) {
      EXPECT_EQ(request.maxLength, c.maxLength) << c.options;
    }
  }
}

TEST(InputBoxPlacement, CentresUnlessAPositionIsGiven) {
  const BoxRect desktop{0, 0, 1280, 1024};
  const BoxRect templateRect{500, 400, 800, 600};  // 300 × 200
  // A −1 takes the template's size and centres the box on the desktop: (1280 − 300) / 2 = 490 and
  // (1024 − 200) / 2 = 412. A size of 0 also takes the template's size, while a position of 0 is
  // kept.
  const struct {
    int32_t width, height, left, top;
    BoxPlacement expected;
  } cases[] = {
      {-1, -1, -1, -1, {490, 412, 300, 200}},
      {400, 300, -1, -1, {440, 362, 400, 300}},
      {0, 0, 0, 0, {0, 0, 300, 200}},
      {-1, -1, 20, -1, {20, 412, 300, 200}},
      {250, -1, 7, 9, {7, 9, 250, 200}},
  };
  for (const auto& c : cases) {
    InputBoxRequest request;
    request.width = c.width;
    request.height = c.height;
    request.left = c.left;
    request.top = c.top;
    EXPECT_EQ(placeInputBox(request, templateRect, desktop), c.expected) << c.width << "," << c.left;
  }
  // A rectangle given right to left is normalised first.
  InputBoxRequest plain;
  plain.left = plain.top = 5;
  EXPECT_EQ(placeInputBox(plain, {800, 600, 500, 400}, desktop), (BoxPlacement{5, 5, 300, 200}));
}

TEST(InputBoxLayout, ButtonsAtTheBottomEditAbovePromptFillsTheRest) {
  // The buttons sit 10 above the bottom, 160 − 23 − 10 = 127. The edit is 25 above them at 102 and
  // is 280 wide, leaving 10 on each side. The ok x works out to 75 + (−65) / 2 = 43 because
  // integer division truncates toward zero.
  const InputBoxLayout layout = layOutInputBox(300, 160, 75, 23, 75, 20);
  EXPECT_EQ(layout.ok, (BoxPlacement{75 + (10 - 75) / 2, 127, 75, 23}));
  EXPECT_EQ(layout.cancel, (BoxPlacement{225 - 85 / 2, 127, 75, 23}));
  EXPECT_EQ(layout.edit, (BoxPlacement{10, 102, 280, 20}));
  EXPECT_EQ(layout.prompt, (BoxPlacement{10, 10, 280, 97}));
}

}  // namespace
}  // namespace wexlar

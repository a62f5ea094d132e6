// Qt's keys, modifiers and buttons in the handlers' numbering.
#include "view/qt_edge/input_codes.h"

#include <gtest/gtest.h>

namespace qel::qt_edge {
namespace {

// Return and Enter both give 13, PageUp through Down run 33 to 40, and letters and digits keep
// their ASCII codes (A 65, Z 90, 0 48, 9 57); F1, Escape and Space are expected to come out as 0.
TEST(InputCodes, KeysAreVirtualKeyCodesAndUnknownKeysZero) {
  const struct {
    int key;
    Integer code;
  } cases[] = {{Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34},
               {Qt::Key_End, 35},    {Qt::Key_Home, 36},  {Qt::Key_Left, 37},   {Qt::Key_Up, 38},
               {Qt::Key_Right, 39},  {Qt::Key_Down, 40},  {Qt::Key_A, 65},      {Qt::Key_Z, 90},
               {Qt::Key_0, 48},      {Qt::Key_9, 57},     {Qt::Key_F1, 0},      {Qt::Key_Escape, 0},
               {Qt::Key_Space, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(VirtualKeyOf(c.key), c.code);
  }
}

// Shift counts 1, Control 2 and Alt 4, so Control with Alt gives 6; Meta adds nothing, which keeps
// all four at 7. Buttons count left 1, right 2 and middle 4, and Back adds nothing.
TEST(InputCodes, ModifiersAndButtonsAreBitSums) {
  EXPECT_EQ(ShiftStateOf(Qt::NoModifier), 0);
  EXPECT_EQ(ShiftStateOf(Qt::ShiftModifier), 1);
  EXPECT_EQ(ShiftStateOf(Qt::ControlModifier | Qt::AltModifier), 6);
  EXPECT_EQ(ShiftStateOf(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier), 7);
  EXPECT_EQ(ButtonsOf(Qt::NoButton), 0);
  EXPECT_EQ(ButtonsOf(Qt::RightButton), 2);
  EXPECT_EQ(ButtonsOf(Qt::LeftButton | Qt::MiddleButton), 5);
  EXPECT_EQ(ButtonsOf(Qt::LeftButton | Qt::RightButton | Qt::MiddleButton | Qt::BackButton), 7);
}

}  // namespace
}  // namespace qel::qt_edge

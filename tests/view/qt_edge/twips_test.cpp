// Twips and pixels: the two roundings the forms rely on.
#include "view/qt_edge/twips.h"

#include <gtest/gtest.h>

namespace qel::qt_edge {
namespace {

// Fifteen twips make a pixel, and halves round away from zero: 7.5 twips is half a pixel and gives
// 1, -7.5 gives -1, and 22.5 (1.5 pixels) gives 2.
TEST(Twips, PixelsOfRoundsToTheNearestHalvesAwayFromZero) {
  const struct {
    double twips;
    int pixels;
  } cases[] = {{0, 0}, {7, 0}, {7.5, 1}, {8, 1}, {22.5, 2}, {37.5, 3}, {-7.5, -1}, {247, 16}, {3495, 233}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.twips);
    EXPECT_EQ(PixelsOf(c.twips), c.pixels);
  }
}

// The remainder is cut off, so 29 twips (1.93 pixels) still give 1.
TEST(Twips, WholePixelsOfDropsTheRemainder) {
  const struct {
    int twips, pixels;
  } cases[] = {{0, 0}, {14, 0}, {15, 1}, {29, 1}, {120, 8}, {3495, 233}, {3975, 265}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.twips);
    EXPECT_EQ(WholePixelsOf(c.twips), c.pixels);
  }
}

// Multiplying by 15 turns 17 pixels into 255 twips, and PixelsOf brings 640 pixels back unchanged.
TEST(Twips, TwipsOfIsFifteenToAPixel) {
  EXPECT_EQ(TwipsOf(0), 0);
  EXPECT_EQ(TwipsOf(17), 255);
  EXPECT_EQ(TwipsOf(-2), -30);
  EXPECT_EQ(PixelsOf(TwipsOf(640)), 640);
}

}  // namespace
}  // namespace qel::qt_edge

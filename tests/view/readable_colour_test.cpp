// Text colours that read on their ground: a colour that stands out enough
// stays, one that does not takes the nearest shade of it that does, towards
// black on a light ground and towards white on a dark one.
#include "view/readable_colour.h"

#include <gtest/gtest.h>

#include "view/picture_surface.h"

namespace qel::view {
namespace {

Long Red(Long c) { return c & 0xFF; }
Long Green(Long c) { return (c >> 8) & 0xFF; }
Long Blue(Long c) { return (c >> 16) & 0xFF; }

TEST(ReadableColour, ContrastRatiosOfKnownPairs) {
  EXPECT_NEAR(ContrastRatio(RGB(0, 0, 0), RGB(255, 255, 255)), 21, 1e-9);
  EXPECT_NEAR(ContrastRatio(RGB(255, 255, 255), RGB(0, 0, 0)), 21, 1e-9);
  EXPECT_NEAR(ContrastRatio(RGB(120, 120, 120), RGB(120, 120, 120)), 1, 1e-12);
  EXPECT_NEAR(ContrastRatio(RGB(255, 255, 0), RGB(255, 255, 255)), 1.07, 0.01);
  EXPECT_NEAR(ContrastRatio(RGB(0, 0, 255), RGB(255, 255, 255)), 8.59, 0.01);
}

TEST(ReadableColour, ALevelsColourOrItsNearestReadableShade) {
  const Long white = RGB(255, 255, 255), black = RGB(0, 0, 0);
  struct Case {
    Long colour, ground;
    bool kept;
  };
  const Case cases[] = {
      {RGB(255, 255, 0), white, false},  // yellow
      {RGB(0, 255, 255), white, false},  // cyan
      {RGB(0, 255, 0), white, false},    // green
      {RGB(255, 0, 0), white, false},    // red: 4.0
      {RGB(255, 0, 255), white, false},  // magenta
      {RGB(0, 0, 255), white, true},     // blue: 8.6
      {RGB(0, 0, 0), white, true},
      {RGB(255, 255, 0), black, true},
      {RGB(0, 0, 160), black, false},  // dark blue on black: lighter
      {RGB(255, 255, 0), SystemColor(5), false},  // the window's ground, white by default
  };
  for (const Case& c : cases) {
    const Long shown = ReadableOn(c.colour, c.ground);
    EXPECT_GE(ContrastRatio(shown, c.ground), kReadableContrast) << c.colour << " on " << c.ground;
    EXPECT_EQ(shown == c.colour, c.kept) << c.colour << " on " << c.ground;
    if (c.kept) continue;
    // The shade keeps the colour's hue: its channels in the same order, and
    // it is no further from the colour than it must be.
    const bool darker = ContrastRatio(black, c.ground) > ContrastRatio(white, c.ground);
    for (const auto channel : {Red, Green, Blue}) {
      if (darker) {
        EXPECT_LE(channel(shown), channel(c.colour)) << c.colour;
      } else {
        EXPECT_GE(channel(shown), channel(c.colour)) << c.colour;
      }
    }
    EXPECT_LT(ContrastRatio(shown, c.ground), kReadableContrast + 0.5) << c.colour;
  }
  // Yellow on white: an olive, red and green equal, no blue.
  const Long olive = ReadableOn(RGB(255, 255, 0), white);
  EXPECT_EQ(Red(olive), Green(olive));
  EXPECT_EQ(Blue(olive), 0);
}

}  // namespace
}  // namespace qel::view

/*
 * Tests the colour helpers: HSV to RGB and back, the ColorScale mapping of a value onto one of
 * seven palettes, and Hexad's conversion of a fraction to a channel. ColorScale takes the value,
 * the range's minimum, a maximum it may widen in place, a level count, a palette number and a log
 * flag. Its result carries the channels, alpha and the palette's level count. The palette tests
 * read the hue back through RGBtoHSV and the brightness through the largest channel.
 */
#include "view/data/colour_scale.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qel::view {
namespace {

struct Rgb {
  double r, g, b;
};

// The default tolerance leaves room only for rounding.
void ExpectRgb(const Rgb& got, const Rgb& want, double tol = 1e-12) {
  EXPECT_NEAR(got.r, want.r, tol);
  EXPECT_NEAR(got.g, want.g, tol);
  EXPECT_NEAR(got.b, want.b, tol);
}

// With the default h1 of -1 the hue comes from h360 in degrees; the sector test also passes 0
// degrees with h1 as a fraction of a turn and expects the same colour.
Rgb FromHsv(double h360, double s, double v, double h1 = -1) {
  Rgb c{};
  HSVtoRGB(h360, s, v, c.r, c.g, c.b, h1);
  return c;
}

Rgb Of(const ScaleColour& c) { return {c.red, c.green, c.blue}; }
// The largest channel equals the HSV value, so the palette tests read brightness from it.
double Brightest(const ScaleColour& c) { return std::max({c.red, c.green, c.blue}); }

// Hue of ColorScale's colour, in degrees.
double HueOf(const ScaleColour& c) {
  double h = 0, s = 0, v = 0;
  RGBtoHSV(c.red, c.green, c.blue, h, s, v);
  return h;
}

TEST(HsvToRgb, SixSectorsOfTheHue) {
  // s = 1, V = 1, f = 0.5 in each sector: p = 0, q = u = 0.5.
  const struct {
    double h360;
    Rgb rgb;
  } cases[] = {{30, {1, 0.5, 0}},  {90, {0.5, 1, 0}},  {150, {0, 1, 0.5}},
               {210, {0, 0.5, 1}}, {270, {0.5, 0, 1}}, {330, {1, 0, 0.5}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.h360);
    ExpectRgb(FromHsv(c.h360, 1, 1), c.rgb);
    ExpectRgb(FromHsv(0, 1, 1, c.h360 / 360), c.rgb);  // the same hue as a fraction of a turn
  }
  // At 120 degrees, on a sector boundary, the colour is pure green with nothing blended in.
  ExpectRgb(FromHsv(120, 1, 1), {0, 1, 0});
}

TEST(HsvToRgb, NoSaturationIsGreyOfTheValue) {
  // With zero saturation the hue plays no part, and every channel equals the value.
  for (double h : {0.0, 75.0, 300.0}) ExpectRgb(FromHsv(h, 0, 0.4), {0.4, 0.4, 0.4});
}

TEST(HsvRoundTrip, RgbBackFromItsHsv) {
  const Rgb colours[] = {{1, 0, 0},       {0, 1, 0},       {0, 0, 1},        {1, 1, 0},        {0.2, 0.4, 0.6},
                         {0.9, 0.1, 0.5}, {0.3, 0.3, 0.3}, {0.75, 0.5, 0.1}, {0.05, 0.8, 0.8}, {0, 0, 0}};
  for (const Rgb& c : colours) {
    double h = 0, s = 0, v = 0;
    RGBtoHSV(c.r, c.g, c.b, h, s, v);
    // The hue must stay in [0, 360) even for the grey and black colours.
    EXPECT_GE(h, 0);
    EXPECT_LT(h, 360);
    ExpectRgb(FromHsv(h, s, v), c);
  }
}

TEST(HsvRoundTrip, HsvBackFromItsRgb) {
  const struct {
    double h, s, v;
  } cases[] = {{0, 1, 1}, {45, 0.5, 0.8}, {123, 0.9, 0.3}, {200, 0.25, 1}, {301, 1, 0.6}, {359, 0.7, 0.7}};
  for (const auto& c : cases) {
    const Rgb rgb = FromHsv(c.h, c.s, c.v);
    double h = 0, s = 0, v = 0;
    RGBtoHSV(rgb.r, rgb.g, rgb.b, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-9);
    EXPECT_NEAR(s, c.s, 1e-12);
    EXPECT_NEAR(v, c.v, 1e-12);
  }
}

TEST(ColorScale, EmptyRangeWidenedForTheCaller) {
  double maxi = 0;
  // When the minimum equals the maximum, the caller's maxi is raised by one: 0..0 becomes 0..1,
  // and 3..3 becomes 3..4 even though the value 5 lies above it.
  ColorScale(0, 0, maxi, 0, 0, 0);
  EXPECT_EQ(maxi, 1);
  double maxi2 = 3;
  ColorScale(5, 3, maxi2, 0, 0, 0);
  EXPECT_EQ(maxi2, 4);
}

TEST(ColorScale, EndsAndMiddleOfPaletteZero) {
  double maxi = 1;
  // Palette 0 gives t in [0, 1] the hue 1 - (0.16 + 0.84 t) turns. So t 0 is 0.84 of a turn (302.4
  // degrees), t 0.5 is 0.42 (151.2 degrees) and t 1 is 0.
  const ScaleColour low = ColorScale(0, 0, maxi, 0, 0, 0);
  EXPECT_NEAR(HueOf(low), 0.84 * 360, 1e-5);  // violet
  EXPECT_EQ(low.alpha, 1);
  const ScaleColour mid = ColorScale(0.5, 0, maxi, 0, 0, 0);
  EXPECT_NEAR(HueOf(mid), (1 - (0.16 + 0.5 * 0.84)) * 360, 1e-9);
  const ScaleColour high = ColorScale(1, 0, maxi, 0, 0, 0);
  EXPECT_EQ(high.red, 1);  // red, the hue just above 0
  EXPECT_GT(high.green, 0);
  EXPECT_LT(high.green, 1e-6);
  EXPECT_EQ(high.blue, 0);
  // Beyond the ends: the end colours.
  ExpectRgb(Of(ColorScale(-3, 0, maxi, 0, 0, 0)), Of(low));
  EXPECT_EQ(ColorScale(7, 0, maxi, 0, 0, 0).red, high.red);
}

TEST(ColorScale, PaletteFourReversesPaletteZero) {
  double maxi = 1;
  for (double v : {0.0, 0.25, 0.6, 1.0}) {
    SCOPED_TRACE(v);
    // The comparison allows 1e-6, so the two palettes may differ by rounding.
    const ScaleColour a = ColorScale(v, 0, maxi, 0, 4, 0);
    ExpectRgb(Of(a), Of(ColorScale(1 - v, 0, maxi, 0, 0, 0)), 1e-6);
  }
  EXPECT_EQ(ColorScale(0, 0, maxi, 0, 4, 0).red, 1);  // 0 is red in palette 4
}

TEST(ColorScale, LevelsPerPalette) {
  // These are the expected level counts for palettes 0 to 6. Only palette 0 takes the caller's
  // count, 20 here, and it falls back to 32 when that count is 0.
  const double levels[] = {20, 64, 64, 64, 32, 32, 26};
  for (int mode = 0; mode <= 6; ++mode) {
    double maxi = 1;
    EXPECT_EQ(ColorScale(0.3, 0, maxi, 20, mode, 0).maxScale, levels[mode]) << "palette " << mode;
    EXPECT_EQ(ColorScale(0.3, 0, maxi, 0, mode, 0).maxScale, mode == 0 ? 32 : levels[mode]) << "palette " << mode;
  }
}

TEST(ColorScale, PaletteRipplesAndBands) {
  double maxi = 1;
  // Palette 2: saturation and value 0.94 + 0.06 sin(64 pi t + pi/4); at t = 0.5 the sine is sin(pi/4).
  const ScaleColour two = ColorScale(0.5, 0, maxi, 0, 2, 0);
  // The value is 0.94 + 0.06 x 0.7071, about 0.982, and the largest channel must match it.
  const double sv = 0.94 + 0.06 * 0.7071067811865476;
  EXPECT_NEAR(Brightest(two), sv, 1e-12);
  // Palette 6: the dark band near 24 of 26 levels.
  const ScaleColour band = ColorScale(24.0 / 26, 0, maxi, 0, 6, 0);
  // Inside the band the value drops to 0.75.
  EXPECT_NEAR(Brightest(band), 0.75, 1e-12);
  // Palette 1: the lower half is dimmer (value 0.85).
  EXPECT_NEAR(Brightest(ColorScale(0.25, 0, maxi, 0, 1, 0)), 0.85, 1e-12);
}

TEST(ColorScale, LogFloorIsGrey) {
  double maxi = 1;
  // With the log flag set, 0.01 falls on the floor and shows grey at 0.75. The same value on the
  // linear scale, and 0.5 on the log scale, keep their colour.
  const ScaleColour floor = ColorScale(0.01, 0, maxi, 0, 0, 1);
  ExpectRgb(Of(floor), {0.75, 0.75, 0.75});
  const ScaleColour linear = ColorScale(0.01, 0, maxi, 0, 0, 0);
  EXPECT_NE(linear.red, 0.75);
  const ScaleColour above = ColorScale(0.5, 0, maxi, 0, 0, 1);
  EXPECT_NE(above.red, 0.75);
}

TEST(Hexad, ChannelOfAFraction) {
  const struct {
    double fraction, channel;
  } cases[] = {{0.5, 127.5}, {1.2, 255}, {-0.1, 0}, {0, 0}, {1, 255}, {0.2, 51}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Hexad(c.fraction), c.channel) << c.fraction;
}

}  // namespace
}  // namespace qel::view

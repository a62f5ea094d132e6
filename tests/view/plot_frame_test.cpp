#include "view/plot_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "support/param_names.h"
#include "view/view_fixture.h"

namespace qel::view {
namespace {

using test::FindText;
using test::TextsOf;
using test::ViewFixture;

constexpr Long kGrey = RGB(100, 100, 100);

struct RangeCase {
  double lo, hi;
  float step;
  double roundedLo, roundedHi;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << qel::test::Num(c.lo) << " to " << qel::test::Num(c.hi); }

class RangeTable : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RangeTable, StepAndRoundedRange) {
  const RangeCase& c = GetParam();
  const Single step = PlotTickStep(static_cast<Single>(c.hi - c.lo));
  EXPECT_FLOAT_EQ(step, c.step) << c.lo << ".." << c.hi;
  double lo = c.lo, hi = c.hi;
  PlotRoundRange(lo, hi, step);
  EXPECT_FLOAT_EQ(static_cast<float>(lo), static_cast<float>(c.roundedLo)) << c.lo << ".." << c.hi;
  EXPECT_FLOAT_EQ(static_cast<float>(hi), static_cast<float>(c.roundedHi)) << c.lo << ".." << c.hi;
}

INSTANTIATE_TEST_SUITE_P(Ticks, RangeTable,
                         ::testing::Values(RangeCase{0, 150, 20, 0, 160}, RangeCase{0.013, 0.047, 0.005f, 0.01, 0.05},
                                           RangeCase{-12.5, 37.2, 5, -15, 40}, RangeCase{3, 4, 0.1f, 3, 4},
                                           RangeCase{2, 5, 0.5f, 2, 5}, RangeCase{0, 100, 10, 0, 100},
                                           RangeCase{0, 7, 1, 0, 7}, RangeCase{0, 3, 0.5f, 0, 3},
                                           RangeCase{0, 1.2, 0.2f, 0, 1.2},
                                           // The divisor just above ln 10 makes these one step finer.
                                           RangeCase{0, 2, 0.25f, 0, 2}, RangeCase{0, 0.2, 0.025f, 0, 0.2}),
                         qel::test::PrintedName());

TEST(PlotTickValues, ElevenTicksFromThreeToFour) {
  const std::vector<Single> t = PlotTickValues(3, 4, 0.1f);
  ASSERT_EQ(t.size(), 11u);
  EXPECT_FLOAT_EQ(t.front(), 3);
  EXPECT_NEAR(t.back(), 4, 1e-5);
}

TEST(PlotTickValues, ATickNearZeroBecomesZero) {
  const std::vector<Single> t = PlotTickValues(-0.3, 0.3, 0.1f);
  ASSERT_EQ(t.size(), 7u);
  EXPECT_EQ(t[3], 0.0f);
}

TEST(PlotTickValues, StopsWhenTheTickNoLongerGrowsAndAfterTheCap) {
  // 2^24 + 0.1 is 2^24 again in Single.
  EXPECT_EQ(PlotTickValues(16777216, 16777217, 0.1f).size(), 1u);
  EXPECT_EQ(PlotTickValues(0, 1e6, 1).size(), static_cast<std::size_t>(kMaxTicksPerAxis));
  EXPECT_EQ(PlotTickValues(0, 1, 0).size(), 1u);
}

TEST(CeilR8, SmallestWholeNumberNotBelow) {
  EXPECT_EQ(CeilR8(2), 2);
  EXPECT_EQ(CeilR8(2.1), 3);
  EXPECT_EQ(CeilR8(-2.5), -2);
}

TEST(ValueToRGB, EndsOfTheRainbowAndAnEmptyRange) {
  double r = -1, g = -1, b = -1, a = 0, hi = 1279;
  ValueToRGB(0, r, g, b, a, 0, hi);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(a, 1);
  ValueToRGB(5000, r, g, b, a, 0, hi);
  EXPECT_EQ(r, 1);
  EXPECT_GT(g, 0);
  EXPECT_LT(g, 1e-6);
  EXPECT_EQ(b, 0);
  hi = 3;
  ValueToRGB(3, r, g, b, a, 3, hi);
  EXPECT_EQ(hi, 4);
}

struct PaletteCase {
  Long n, index, colour;
};

void PrintTo(const PaletteCase& c, std::ostream* os) { *os << c.n << " colours index " << c.index; }

class PaletteTable : public ::testing::TestWithParam<PaletteCase> {};

TEST_P(PaletteTable, Entry) {
  const PaletteCase& c = GetParam();
  const VbArray<Long, 1> p = ColorPalette(c.n);
  EXPECT_EQ(p.lbound(), 0);
  EXPECT_EQ(p.ubound(), c.n - 1);
  EXPECT_EQ(p(c.index), c.colour) << "palette " << c.n << " entry " << c.index;
}

INSTANTIATE_TEST_SUITE_P(
    Palettes, PaletteTable,
    ::testing::Values(PaletteCase{2, 0, 0xFFFFFF}, PaletteCase{2, 1, 0x808080}, PaletteCase{16, 0, RGB(0, 0, 255)},
                      PaletteCase{16, 7, RGB(174, 255, 81)}, PaletteCase{16, 15, RGB(255, 0, 0)},
                      PaletteCase{256, 0, RGB(0, 0, 255)}, PaletteCase{256, 255, RGB(255, 0, 0)},
                      PaletteCase{1280, 0, RGB(255, 0, 255)}, PaletteCase{1280, 256, RGB(0, 0, 255)},
                      PaletteCase{1280, 512, RGB(0, 255, 255)}, PaletteCase{1280, 767, RGB(0, 255, 0)},
                      PaletteCase{1280, 1023, RGB(255, 255, 0)}, PaletteCase{1280, 1279, RGB(255, 0, 0)},
                      PaletteCase{1281, 0, RGB(255, 0, 255)}, PaletteCase{1281, 300, RGB(0, 44, 255)},
                      PaletteCase{1281, 1279, RGB(255, 0, 0)}, PaletteCase{1281, 1280, 0},
                      PaletteCase{1792, 0, RGB(255, 255, 255)}, PaletteCase{1792, 1535, RGB(255, 0, 0)},
                      PaletteCase{1792, 1791, 0}, PaletteCase{5, 0, 0}, PaletteCase{5, 4, 0}),
    qel::test::PrintedName());

// A frame over 0..100 by 0..50 on 720 x 720 pixels at 72 per inch: a point
// is 100/720 user units across and 50/720 up; size-7 text is 3.5 points a
// character wide and 7 points high. The tick labels stand 2 pixels off the
// frame lines: the x labels' band from wW / 7 + 2 pixels up, the y labels
// from hW / 5 + 2 pixels right, with wW = 1.1 w("w") and hW = h("W").
constexpr double kX = 100.0 / 720, kY = 50.0 / 720;  // a point across and up
constexpr double kH = 7 * kY;                            // a tick label's height
constexpr double kLabelsBottom = 1.1 * 3.5 * kX / 7 + 2 * kY;
constexpr double kLabelsLeft = kH / 5 + 2 * kX;

struct FrameRun {
  ViewFixture f;
  RecordingSurface pic;
  double xMin, xMax, yMin, yMax;
  Text xFormat, yFormat;
  Single pw = 0, ph = 0;

  FrameRun(double x0, double x1, double y0, double y1, const Text& title = "Heat", Text format = "",
           Long back = RGB(255, 255, 255))
      : pic(720, 720, 72, back), xMin(x0), xMax(x1), yMin(y0), yMax(y1), xFormat(format), yFormat(format) {
    PlotFrame(f.env, pic, xMin, xMax, yMin, yMax, xFormat, yFormat, 1, pw, ph, title, "xt", "yt", true);
  }
  std::vector<DrawnItem> linesOf(PenStyle style) const {
    std::vector<DrawnItem> r;
    for (const DrawnItem& l : pic.lines())
      if (l.style == style) r.push_back(l);
    return r;
  }
  bool hasLine(double x1, double y1, double x2, double y2) const {
    for (const DrawnItem& l : pic.lines())
      if (std::fabs(l.x1 - x1) < 1e-4 && std::fabs(l.y1 - y1) < 1e-4 && std::fabs(l.x2 - x2) < 1e-4 &&
          std::fabs(l.y2 - y2) < 1e-4)
        return true;
    return false;
  }
};

TEST(PlotFrame, ScaleGridAndTickLabelsOnlyWhereTheyFit) {
  FrameRun r(0, 100, 0, 50);
  EXPECT_EQ(r.pic.items.front().kind, DrawnItem::Kind::Clear);
  EXPECT_EQ(r.pic.scaleLeft(), 0);
  EXPECT_EQ(r.pic.scaleTop(), 50);
  EXPECT_EQ(r.pic.scaleWidth(), 100);
  EXPECT_EQ(r.pic.scaleHeight(), -50);
  EXPECT_FLOAT_EQ(r.pw, 100.0f / 720);
  EXPECT_FLOAT_EQ(r.ph, 50.0f / 720);

  // 11 vertical and 6 horizontal dotted grid lines, all grey.
  const std::vector<DrawnItem> dotted = r.linesOf(PenStyle::Dotted);
  ASSERT_EQ(dotted.size(), 17u);
  for (const DrawnItem& l : dotted) EXPECT_EQ(l.colour, kGrey);

  // The ticks at the ends get no label; the x labels stand just above the
  // bottom frame line, the y labels just right of the left one.
  std::vector<Text> xLabels, yLabels;
  for (const DrawnItem& t : r.pic.texts()) {
    if (std::fabs(t.y1 - (kLabelsBottom + kH)) < 1e-5) xLabels.push_back(t.text);
    if (std::fabs(t.x1 - kLabelsLeft) < 1e-5) yLabels.push_back(t.text);
  }
  EXPECT_EQ(xLabels, (std::vector<Text>{"10", "20", "30", "40", "50", "60", "70", "80", "90"}));
  EXPECT_EQ(yLabels, (std::vector<Text>{"10", "20", "30", "40"}));
  const DrawnItem* ten = FindText(r.pic, "10");
  ASSERT_NE(ten, nullptr);
  EXPECT_NEAR(ten->x1, 10 - 3.5 * kX, 1e-5);
  EXPECT_EQ(ten->colour, 0);  // the complement of the white background
  EXPECT_EQ(ten->fontName, "MS Serif");
  EXPECT_EQ(ten->fontSize, 7);
  EXPECT_TRUE(r.pic.autoRedraw());
  EXPECT_EQ(r.pic.drawStyle(), PenStyle::Solid);
}

TEST(PlotFrame, AxisTitlesArrowedAxesAndFrameLines) {
  FrameRun r(0, 100, 0, 50);
  const double a4 = 4 * kX, b4 = 4 * kY, h = kH;
  // The x title right-aligned, 2 pixels above the tick labels' band.
  const DrawnItem* xt = FindText(r.pic, "xt");
  ASSERT_NE(xt, nullptr);
  EXPECT_NEAR(xt->x1, 100 - 1.1 * 7 * kX, 1e-5);
  EXPECT_NEAR(xt->y1, kLabelsBottom + 2 * h + 2 * kY, 1e-5);
  const DrawnItem* yt = FindText(r.pic, "yt");
  ASSERT_NE(yt, nullptr);
  EXPECT_EQ(yt->x1, 0);
  EXPECT_EQ(yt->y1, 50);

  const double ty = 50 - 50.0 / 30, tx = 100 - 100.0 / 30;
  EXPECT_TRUE(r.hasLine(0, 0, 0, ty));
  EXPECT_TRUE(r.hasLine(0, ty, -a4 / 2, ty - b4));
  EXPECT_TRUE(r.hasLine(0, ty, a4 / 2, ty - b4));
  EXPECT_TRUE(r.hasLine(0, 0, tx, 0));
  EXPECT_TRUE(r.hasLine(tx, 0, tx - a4, b4 / 2));
  EXPECT_TRUE(r.hasLine(tx, 0, tx - a4, -b4 / 2));
  // The frame lines: hW (y units) enters x, 1.1 w("w") (x units) enters y.
  EXPECT_TRUE(r.hasLine(h / 5, 0, h / 5, 50));
  EXPECT_TRUE(r.hasLine(0, 1.1 * 3.5 * kX / 7, 100, 1.1 * 3.5 * kX / 7));
  EXPECT_EQ(r.linesOf(PenStyle::Solid).size(), 8u);

  // A range without 0 has no axes: only the two frame lines are solid.
  FrameRun away(10, 20, 10, 20);
  EXPECT_EQ(away.linesOf(PenStyle::Solid).size(), 2u);
}

TEST(PlotFrame, TitleCentredOrCut) {
  FrameRun r(0, 100, 0, 50, "Heat");
  const DrawnItem* t = FindText(r.pic, "Heat");
  ASSERT_NE(t, nullptr);
  const double tw = 4 * 4 * 100.0 / 720;
  EXPECT_NEAR(t->x1, (100 - tw) / 2, 1e-6);
  EXPECT_NEAR(t->y1, 50 - kH, 1e-5);
  EXPECT_EQ(t->fontSize, 8);
  EXPECT_TRUE(t->bold);
  EXPECT_EQ(t->colour, RGB(200, 50, 100));

  // 200 characters of 4 points do not fit in 702 points: n = (702 - 32) x 200 / 800.
  ViewFixture f;
  RecordingSurface wide(702, 720, 72);
  double x0 = 0, x1 = 100, y0 = 0, y1 = 100;
  Text fx, fy;
  Single pw, ph;
  PlotFrame(f.env, wide, x0, x1, y0, y1, fx, fy, 1, pw, ph, Text(200, 'T'), "", "", true);
  const DrawnItem* cut = FindText(wide, Text(167, 'T') + " . . . .");
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->x1, 0);

  // At least three characters stay.
  RecordingSurface narrow(10, 10, 72);
  x0 = 0, x1 = 100, y0 = 0, y1 = 100;
  PlotFrame(f.env, narrow, x0, x1, y0, y1, fx, fy, 1, pw, ph, "ABCDEFGH", "", "", false);
  const DrawnItem* shortTitle = FindText(narrow, "ABC . . . .");
  ASSERT_NE(shortTitle, nullptr);
  EXPECT_EQ(shortTitle->x1, 0);
  EXPECT_FALSE(narrow.autoRedraw());
}

// Every text of the frame has its own place: no tick label meets another
// text or a frame line, nor is smaller than the window's smallest text; on
// a large picture and on small ones like the dock's, with either axis's
// units much larger than the other's.
TEST(PlotFrame, TickLabelsClearOfTheFrameLinesAndTheTitles) {
  struct Case {
    double x0, x1, y0, y1;
    int width, height;
    double pixelsPerInch;
  };
  const Case cases[] = {{0, 100, 0, 50, 720, 720, 72},  {-0.9, 0.9, 0, 2.2, 395, 480, 96},
                        {0, 2, 0, 2.2, 300, 500, 96},   {0, 20, -1, 1, 800, 300, 96},
                        {0, 1e5, -50, 50, 800, 300, 96}, {0.013, 0.047, -12.5, 37.2, 395, 480, 96},
                        // A low frame: the label of the highest tick below
                        // the top would stand on the y title.
                        {0, 100, 0, 10, 720, 97, 96}};
  for (const Case& c : cases) {
    ViewFixture f;
    RecordingSurface pic(c.width, c.height, c.pixelsPerInch);
    double x0 = c.x0, x1 = c.x1, y0 = c.y0, y1 = c.y1;
    Text fx, fy;
    Single pw, ph;
    PlotFrame(f.env, pic, x0, x1, y0, y1, fx, fy, 1, pw, ph, "Sputtering (m/s)", "Distance along the first row (m)",
              "Distance along the first column (m)", true);
    SCOPED_TRACE(testing::Message() << c.x0 << ".." << c.x1 << " by " << c.y0 << ".." << c.y1 << " on " << c.width
                                    << " x " << c.height);
    struct Box {
      Text text;
      double left, right, bottom, top;
    };
    std::vector<Box> boxes;
    for (const DrawnItem& t : pic.texts()) {
      pic.setFontSize(t.fontSize);
      boxes.push_back({t.text, t.x1, t.x1 + pic.textWidth(t.text), t.y1 - std::fabs(pic.textHeight(t.text)), t.y1});
    }
    // The frame lines: the first solid line from the bottom edge up, and
    // the solid line across the whole width. Where the units of the axes
    // differ widely they stand far in; the labels stay at the edges then.
    double frameX = 0, frameY = 0;
    int found = 0;
    const auto single = [](double v) { return static_cast<double>(static_cast<Single>(v)); };
    for (const DrawnItem& l : pic.lines()) {
      if (l.style != PenStyle::Solid) continue;
      if (l.x1 == l.x2 && l.y1 == single(y0) && (found & 1) == 0) frameX = l.x1, found |= 1;
      if (l.y1 == l.y2 && l.x1 == single(x0) && l.x2 == single(x1)) frameY = l.y1, found |= 2;
    }
    ASSERT_EQ(found, 3);
    const double in = 4;  // pixels: the frame lines' place at the edge
    if (frameX > x0 + in * std::fabs(pic.pixelsToUserX(1))) frameX = x0;
    if (frameY > y0 + in * std::fabs(pic.pixelsToUserY(1))) frameY = y0;
    int ticks = 0;
    for (std::size_t a = 0; a < boxes.size(); ++a) {
      const bool tick = boxes[a].text.find("Distance") == Text::npos && boxes[a].text != "Sputtering (m/s)";
      if (tick) {
        ++ticks;
        EXPECT_GT(boxes[a].left, frameX) << boxes[a].text;
        EXPECT_GT(boxes[a].bottom, frameY) << boxes[a].text;
      }
      for (std::size_t b = a + 1; b < boxes.size(); ++b) {
        const double eps = 1e-9 * (std::fabs(x1 - x0) + std::fabs(y1 - y0));
        const bool apart = boxes[a].right <= boxes[b].left + eps || boxes[b].right <= boxes[a].left + eps ||
                           boxes[a].top <= boxes[b].bottom + eps || boxes[b].top <= boxes[a].bottom + eps;
        EXPECT_TRUE(apart) << "'" << boxes[a].text << "' meets '" << boxes[b].text << "'";
      }
    }
    EXPECT_GE(ticks, 2);
    for (const DrawnItem& t : pic.texts()) EXPECT_GE(t.fontSize, 7) << t.text;
  }
}

TEST(PlotFrame, RangesNormalisedAndWrittenBack) {
  FrameRun same(3, 3, 5, 2);
  EXPECT_FLOAT_EQ(static_cast<float>(same.xMin), 3);
  EXPECT_FLOAT_EQ(static_cast<float>(same.xMax), 4);
  EXPECT_FLOAT_EQ(static_cast<float>(same.yMin), 2);
  EXPECT_FLOAT_EQ(static_cast<float>(same.yMax), 5);
  int vertical = 0;
  for (const DrawnItem& l : same.linesOf(PenStyle::Dotted)) vertical += l.x1 == l.x2;
  EXPECT_EQ(vertical, 11);

  FrameRun wide(0, 150, -12.5, 37.2);
  EXPECT_EQ(wide.xMax, 160);
  EXPECT_EQ(wide.yMin, -15);
  EXPECT_EQ(wide.yMax, 40);
}

TEST(PlotFrame, ANearConstantAxisEnds) {
  FrameRun r(16777216, 16777217, 0, 1);
  EXPECT_LE(r.linesOf(PenStyle::Dotted).size(), static_cast<std::size_t>(2 * kMaxTicksPerAxis));
}

TEST(PlotFrame, AutomaticFormats) {
  struct Case {
    double lo, hi;
    const char* format;
    const char* becomes;
  };
  for (const Case& c : {Case{30000, 30010, "#0.0##", "dd mmm yy"}, Case{21097, 30000, "#0.0##", "### ##0"},
                        Case{30000, 401769, "#0.0##", "### ##0"}, Case{0, 100, "#0.0##", "### ##0"},
                        Case{0, 100, "", ""}, Case{0, 100, "0.0", "0.0"}}) {
    FrameRun r(c.lo, c.hi, c.lo, c.hi, "", c.format);
    EXPECT_EQ(r.xFormat, c.becomes) << c.lo << ".." << c.hi << " " << c.format;
    EXPECT_EQ(r.yFormat, c.becomes) << c.lo << ".." << c.hi << " " << c.format;
  }
  FrameRun dates(30000, 30010, 0, 1, "", "#0.0##");
  EXPECT_NE(FindText(dates.pic, "19 Feb 82"), nullptr) << ::testing::PrintToString(TextsOf(dates.pic.texts()));
}

TEST(PlotFrame, LabelsInTheComplementOfASystemBackground) {
  FrameRun r(0, 100, 0, 50, "", "", SystemColor(15));
  const DrawnItem* ten = FindText(r.pic, "10");
  ASSERT_NE(ten, nullptr);
  EXPECT_EQ(ten->colour, 0xFFFFFF - RGB(240, 240, 240));
  EXPECT_EQ(FindText(r.pic, "yt")->colour, 0xFFFFFF - RGB(240, 240, 240));
}

}  // namespace
}  // namespace qel::view

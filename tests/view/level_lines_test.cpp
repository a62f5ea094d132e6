#include "view/level_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "support/param_names.h"
#include "view/plot_frame.h"
#include "view/readable_colour.h"
#include "view/view_fixture.h"

namespace qel::view {
namespace {

using test::FindText;
using test::TextsOf;
using test::ViewFixture;

const Text kPattern = " #.# W/m2";

TEST(LevelLineLevels, TenLevelsTakeTheirColoursAcrossThePalette) {
  ViewFixture f;
  const VbArray<Long, 1> palette = ColorPalette(1280);
  const VbArray<LevelRec, 1> levels = LevelLineLevels(f.env, 0, 9, 10, palette, kPattern, 0);
  ASSERT_EQ(levels.lbound(), 1);
  ASSERT_EQ(levels.ubound(), 10);
  const int k[10] = {0, 142, 284, 426, 568, 711, 853, 995, 1137, 1279};
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(levels(i).LevelValue, i - 1);
    EXPECT_EQ(levels(i).LineColor, palette(k[i - 1])) << i;
    EXPECT_EQ(levels(i).LabelColor, palette(k[i - 1])) << i;
    EXPECT_EQ(levels(i).LineWidth, 1);
    EXPECT_EQ(levels(i).LabelFontSize, 7);
  }
  EXPECT_EQ(levels(2).LabelText, " 1. W/m2");
  EXPECT_EQ(levels(10).LabelText, " 9. W/m2");
}

struct ValueCase {
  double zMin, zMax;
  int count;
  std::vector<double> values;
};

void PrintTo(const ValueCase& c, std::ostream* os) {
  *os << qel::test::Num(c.zMin) << " to " << qel::test::Num(c.zMax) << " in " << c.count;
}

class LevelValueTable : public ::testing::TestWithParam<ValueCase> {};

// The values are the ones FormatSig shows, read back.
TEST_P(LevelValueTable, ValuesAsShown) {
  const ValueCase& c = GetParam();
  for (bool comma : {false, true}) {
    ViewFixture f;
    if (comma) {
      f.state.excelDecimalComma = 1;
      f.port.separators = {",", "."};
    }
    const VbArray<LevelRec, 1> levels =
        LevelLineLevels(f.env, c.zMin, c.zMax, c.count, ColorPalette(1280), kPattern, 0);
    ASSERT_EQ(levels.ubound(), static_cast<int>(c.values.size()));
    for (int i = 1; i <= levels.ubound(); ++i)
      EXPECT_EQ(levels(i).LevelValue, c.values[i - 1])
          << c.zMin << ".." << c.zMax << " level " << i << (comma ? " with decimal commas" : "");
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelValueTable,
                         ::testing::Values(ValueCase{0, 1, 4, {0, 0.3333, 0.6667, 1}},
                                           ValueCase{1000, 1001, 3, {1000, 1001, 1001}},
                                           ValueCase{-2e6, 2e6, 3, {-2e6, 0, 2e6}},
                                           ValueCase{0.0012341, 0.0054321, 2, {0.001234, 0.005432}}),
                         qel::test::PrintedName());

struct LabelCase {
  double zMin, zMax;
  double logScale;
  const char* low;
  const char* high;
};

void PrintTo(const LabelCase& c, std::ostream* os) {
  *os << qel::test::Num(c.zMin) << " to " << qel::test::Num(c.zMax) << (c.logScale != 0 ? " log" : "");
}

class LabelTable : public ::testing::TestWithParam<LabelCase> {};

TEST_P(LabelTable, LabelsOfTheTwoEnds) {
  const LabelCase& c = GetParam();
  ViewFixture f;
  const VbArray<LevelRec, 1> levels =
      LevelLineLevels(f.env, c.zMin, c.zMax, 2, ColorPalette(1280), kPattern, c.logScale);
  EXPECT_EQ(levels(1).LabelText, c.low) << c.zMin;
  EXPECT_EQ(levels(2).LabelText, c.high) << c.zMax;
}

INSTANTIATE_TEST_SUITE_P(Labels, LabelTable,
                         ::testing::Values(
                             // The pattern between 0.001 and 10000, FormatSig and the unit outside.
                             LabelCase{12.34, 25000, 0, " 12.3 W/m2", " 25000.   W/m2"},
                             LabelCase{0, 9999, 0, " 0.   W/m2", " 9999. W/m2"},
                             LabelCase{-5, 0.001, 0, " -5.   W/m2", " 1.E-03   W/m2"},
                             LabelCase{0.5, 10000, 0, " .5 W/m2", " 10000.   W/m2"},
                             // Logarithms: the label shows the value itself.
                             LabelCase{2, 5, 1, " 100. W/m2", " 100.E+03   W/m2"}),
                         qel::test::PrintedName());

// Levels closer than the pattern's digits: when two labels would read the
// same, every label takes the fewest extra digits that tell them apart.
TEST(LevelLineLevels, LabelsThatWouldReadTheSameTakeMoreDigits) {
  const struct {
    double zMin, zMax;
    int count;
    std::vector<Text> labels;
  } cases[] = {
      // Distinct with the pattern: kept as they are.
      {0, 3, 4, {" 0.   W/m2", " 1. W/m2", " 2. W/m2", " 3. W/m2"}},
      // 1.6, 1.65 .. 2 read 1.6, 1.7, 1.7 .. with one decimal: two.
      {1.6, 2, 9,
       {" 1.6 W/m2", " 1.65 W/m2", " 1.7 W/m2", " 1.75 W/m2", " 1.8 W/m2", " 1.85 W/m2", " 1.9 W/m2", " 1.95 W/m2",
        " 2. W/m2"}},
      // .101 .. .104 need three.
      {0.101, 0.104, 4, {" .101 W/m2", " .102 W/m2", " .103 W/m2", " .104 W/m2"}},
  };
  for (const auto& c : cases) {
    ViewFixture f;
    const VbArray<LevelRec, 1> levels =
        LevelLineLevels(f.env, c.zMin, c.zMax, c.count, ColorPalette(1280), kPattern, 0);
    ASSERT_EQ(levels.ubound(), c.count);
    for (int i = 1; i <= c.count; ++i) EXPECT_EQ(levels(i).LabelText, c.labels[i - 1]) << c.zMin << " level " << i;
  }
  // Equal levels stay as they are: no digit tells them apart.
  ViewFixture f;
  const VbArray<LevelRec, 1> equal = LevelLineLevels(f.env, 1000, 1001, 3, ColorPalette(1280), kPattern, 0);
  EXPECT_EQ(equal(2).LabelText, equal(3).LabelText);
}

TEST(LevelLineLevels, APatternWithoutDigitPlacesFollowsFormatSigWhole) {
  ViewFixture f;
  const VbArray<LevelRec, 1> levels = LevelLineLevels(f.env, 0, 20000, 2, ColorPalette(1280), "kW", 0);
  EXPECT_EQ(levels(2).LabelText, " 20000.  kW");
}

TEST(LevelLineLevels, ASingleLevelKeepsValueAndColourZero) {
  ViewFixture f;
  const VbArray<LevelRec, 1> levels = LevelLineLevels(f.env, 3, 7, 1, ColorPalette(1280), kPattern, 0);
  ASSERT_EQ(levels.ubound(), 1);
  EXPECT_EQ(levels(1).LevelValue, 0);
  EXPECT_EQ(levels(1).LineColor, 0);
  EXPECT_EQ(levels(1).LabelText, " 0.   W/m2");
  EXPECT_EQ(levels(1).LineWidth, 1);
}

// A 3 x 2 grid, x 0, 1, 2 and y 0, 10, z 0, 0.5, 1.5 along x.
struct Grid {
  VbArray<double, 1> x{{1, 3}}, y{{1, 2}};
  VbArray<double, 2> z{{1, 3}, {1, 2}};
  Grid() {
    for (int i = 1; i <= 3; ++i) x(i) = i - 1;
    y(1) = 0;
    y(2) = 10;
    const double along[3] = {0, 0.5, 1.5};
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 2; ++j) z(i, j) = along[i - 1];
  }
};

TEST(LevelLines, FrameLevelsAndLines) {
  ViewFixture f;
  RecordingSurface pic;
  Grid g;
  LevelLines(f.env, pic, g.x, g.y, g.z, 3, 1, 1, " X ", " Y ", "Heatflux (W/m2)", 0, kPattern, 0);
  EXPECT_EQ(pic.scaleLeft(), 0);
  // The range 0..2 and the legend's margin on its right.
  EXPECT_GT(pic.scaleWidth(), 2);
  EXPECT_LT(pic.scaleWidth(), 4);
  EXPECT_EQ(pic.scaleTop(), 10);
  EXPECT_NE(FindText(pic, "Heatflux (W/m2)"), nullptr);
  // Levels 0, 0.75, 1.5: the ends touch corners only; the middle one
  // crosses the second cell at x = 1.25.
  const VbArray<Long, 1> palette = ColorPalette(1280);
  int middle = 0;
  for (const DrawnItem& l : pic.lines()) {
    if (l.colour == palette(0) || l.colour == palette(1279)) ADD_FAILURE() << "a line at an end level";
    middle += l.colour == palette(640) && l.x1 == 1.25 && l.x2 == 1.25;
  }
  EXPECT_EQ(middle, 1);
  EXPECT_NE(FindText(pic, "  .8 W/m2"), nullptr) << ::testing::PrintToString(TextsOf(pic.texts()));
  EXPECT_EQ(f.port.pumps, 1);
}

TEST(LevelLines, TranspositionExchangesTheAxes) {
  ViewFixture f;
  RecordingSurface pic;
  Grid g;
  LevelLines(f.env, pic, g.x, g.y, g.z, 3, 1, 1, "xtitle", "ytitle", "", 1, kPattern, 0);
  // Y becomes the horizontal axis, with its title; X the vertical one.
  EXPECT_EQ(pic.scaleLeft(), 0);
  EXPECT_GT(pic.scaleWidth(), 10);
  EXPECT_EQ(pic.scaleTop(), 2);
  const DrawnItem* vertical = FindText(pic, "xtitle");
  ASSERT_NE(vertical, nullptr);
  EXPECT_EQ(vertical->x1, 0);
  EXPECT_EQ(vertical->y1, 2);
  ASSERT_NE(FindText(pic, "ytitle"), nullptr);
  // The middle level now runs horizontally at y = 1.25.
  int middle = 0;
  for (const DrawnItem& l : pic.lines()) middle += l.colour == ColorPalette(1280)(640) && l.y1 == 1.25 && l.y2 == 1.25;
  EXPECT_EQ(middle, 1);
}

TEST(LevelLines, NearlyConstantFieldsDrawOnlyTheFrame) {
  // A constant field has ten equal levels; 1000.2 .. 1000.6 has levels that
  // are equal once shown with FormatSig. The tracing rejects both.
  for (double spread : {0.0, 0.2}) {
    ViewFixture f;
    RecordingSurface pic;
    Grid g;
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 2; ++j) g.z(i, j) = 1000 + spread * i;
    LevelLines(f.env, pic, g.x, g.y, g.z, 10, 1, 1, " X ", " Y ", "T", 0, kPattern, 0);
    EXPECT_FALSE(pic.lines().empty());
    for (const DrawnItem& l : pic.lines()) EXPECT_EQ(l.colour, RGB(100, 100, 100)) << spread;
  }
}

TEST(LevelLines, FactorsWidenTheRange) {
  ViewFixture f;
  RecordingSurface pic;
  Grid g;
  // 0 x 1 .. 1.5 x 0.5: levels 0, 0.375, 0.75, crossing at x = 0.75 and 1.25.
  LevelLines(f.env, pic, g.x, g.y, g.z, 3, 1, 0.5, "", "", "", 0, kPattern, 0);
  const VbArray<Long, 1> palette = ColorPalette(1280);
  int crossings = 0;
  for (const DrawnItem& l : pic.lines())
    crossings += (l.colour == palette(640) && l.x1 == 0.75) + (l.colour == palette(1279) && l.x1 == 1.25);
  EXPECT_EQ(crossings, 2);
}

TEST(DrawLevelLineRequest, TenLevelsOverTheWholeRange) {
  ViewFixture f;
  RecordingSurface pic;
  Grid g;
  LevelLineRequest request{g.x, g.y, g.z, "Heatflux (W/m2)", kPattern, 0};
  DrawLevelLineRequest(f.env, pic, request);
  EXPECT_NE(FindText(pic, " X "), nullptr);
  EXPECT_NE(FindText(pic, " Y "), nullptr);
  // Levels 0 to 1.5 by 1/6: the second (0.1667) is drawn with its label.
  EXPECT_NE(FindText(pic, "  .2 W/m2"), nullptr) << ::testing::PrintToString(TextsOf(pic.texts()));
}

// Each legend entry is four frame lines, the point at its left side and its
// text: the text's box (recorded metrics) lies inside the frame, on every
// side, for small and large user scales.
TEST(LevelLines, LegendTextsLieInsideTheirFrames) {
  for (double scale : {1.0, 1000.0}) {
    ViewFixture f;
    RecordingSurface pic(800, 600);
    Grid g;
    for (int i = 1; i <= 3; ++i) g.x(i) *= scale;
    for (int j = 1; j <= 2; ++j) g.y(j) *= scale;
    LevelLines(f.env, pic, g.x, g.y, g.z, 10, 1, 1, " X ", " Y ", "Heatflux (W/m2)", 0, kPattern, 0);
    int entries = 0;
    for (std::size_t n = 5; n < pic.items.size(); ++n) {
      const DrawnItem& t = pic.items[n];
      if (t.kind != DrawnItem::Kind::Text || pic.items[n - 1].kind != DrawnItem::Kind::Point) continue;
      double left = 1e300, right = -1e300, bottom = 1e300, top = -1e300;
      for (std::size_t m = n - 5; m < n - 1; ++m) {
        const DrawnItem& l = pic.items[m];
        ASSERT_EQ(l.kind, DrawnItem::Kind::Line);
        // The frame in the level's colour, the text in a shade of it that
        // reads on the ground.
        ASSERT_EQ(ReadableOn(l.colour, pic.backColor()), t.colour);
        left = std::min({left, l.x1, l.x2});
        right = std::max({right, l.x1, l.x2});
        bottom = std::min({bottom, l.y1, l.y2});
        top = std::max({top, l.y1, l.y2});
      }
      pic.setFontSize(t.fontSize);
      const double w = pic.textWidth(t.text), h = std::fabs(pic.textHeight(t.text));
      SCOPED_TRACE(testing::Message() << "scale " << scale << " '" << t.text << "'");
      EXPECT_GE(t.x1, left);
      EXPECT_LE(t.x1 + w, right);
      EXPECT_LE(t.y1, top);
      EXPECT_GE(t.y1 - h, bottom);
      ++entries;
    }
    EXPECT_GE(entries, 3) << "scale " << scale;
  }
}

// The legend of a grid whose rows or columns run backwards (a primitive
// turned over) or that is transposed: every entry lies inside the picture,
// in a margin right of the frame that no level line, grid line or tick
// label enters.
TEST(LevelLines, TheLegendStandsInsideThePictureClearOfTheLines) {
  const struct {
    bool xDown, yDown;
    double transpose;
  } cases[] = {{false, false, 0}, {false, true, 0}, {true, false, 0}, {true, true, 0}, {false, true, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "x down " << c.xDown << ", y down " << c.yDown << ", transposed "
                                    << c.transpose);
    ViewFixture f;
    RecordingSurface pic(800, 600);
    VbArray<double, 1> x({1, 5}), y({1, 4});
    VbArray<double, 2> z({1, 5}, {1, 4});
    for (int i = 1; i <= 5; ++i) x(i) = c.xDown ? 2 - 0.5 * (i - 1) : 0.5 * (i - 1);
    for (int j = 1; j <= 4; ++j) y(j) = c.yDown ? 3 - (j - 1) : j - 1;
    for (int i = 1; i <= 5; ++i)
      for (int j = 1; j <= 4; ++j) z(i, j) = x(i) + y(j) / 3;
    LevelLines(f.env, pic, x, y, z, 10, 1, 1, " X ", " Y ", "Heatflux (W/m2)", c.transpose, kPattern, 0);
    const double left = pic.scaleLeft(), right = left + pic.scaleWidth();
    const double top = pic.scaleTop(), bottom = top + pic.scaleHeight();
    // The legend's frames: four lines, a point and a text.
    double legendLeft = 1e300;
    std::vector<std::size_t> framed;
    int entries = 0;
    for (std::size_t n = 5; n < pic.items.size(); ++n) {
      const DrawnItem& t = pic.items[n];
      if (t.kind != DrawnItem::Kind::Text || pic.items[n - 1].kind != DrawnItem::Kind::Point) continue;
      for (std::size_t m = n - 5; m < n - 1; ++m) {
        const DrawnItem& l = pic.items[m];
        framed.push_back(m);
        legendLeft = std::min({legendLeft, l.x1, l.x2});
        for (const double lx : {l.x1, l.x2}) {
          EXPECT_GT(lx, left);
          EXPECT_LT(lx, right);
        }
        for (const double ly : {l.y1, l.y2}) {
          EXPECT_LT(ly, top) << t.text;
          EXPECT_GT(ly, bottom) << t.text;
        }
      }
      ++entries;
    }
    EXPECT_GE(entries, 5);
    for (std::size_t m = 0; m < pic.items.size(); ++m) {
      const DrawnItem& item = pic.items[m];
      if (std::find(framed.begin(), framed.end(), m) != framed.end()) continue;
      if (item.kind == DrawnItem::Kind::Line) {
        EXPECT_LT(std::max(item.x1, item.x2), legendLeft);
      } else if (item.kind == DrawnItem::Kind::Text && m > 0 && pic.items[m - 1].kind != DrawnItem::Kind::Point) {
        pic.setFontSize(item.fontSize);
        pic.setFontBold(item.bold);
        EXPECT_LT(item.x1 + pic.textWidth(item.text), legendLeft) << item.text;
      }
    }
  }
}

// A quantity that is 0 on every cell: the frame and one line inside it that
// says there is nothing to draw; no level lines, no legend. A constant field
// that is not 0 keeps the plain frame.
TEST(LevelLines, AnAllZeroQuantitySaysThereIsNothingToDraw) {
  for (double value : {0.0, 2.5}) {
    ViewFixture f;
    RecordingSurface pic;
    Grid g;
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 2; ++j) g.z(i, j) = value;
    LevelLines(f.env, pic, g.x, g.y, g.z, 10, 1, 1, " X ", " Y ", "Sputtering (m/s)", 0, kPattern, 0);
    EXPECT_NE(FindText(pic, "Sputtering (m/s)"), nullptr);
    for (const DrawnItem& l : pic.lines()) EXPECT_EQ(l.colour, RGB(100, 100, 100)) << value;
    const DrawnItem* note = FindText(pic, kNothingToDraw);
    EXPECT_EQ(f.port.pumps, 1);
    if (value != 0) {
      EXPECT_EQ(note, nullptr);
      continue;
    }
    ASSERT_NE(note, nullptr) << ::testing::PrintToString(TextsOf(pic.texts()));
    const double left = pic.scaleLeft(), right = left + pic.scaleWidth();
    const double top = pic.scaleTop(), bottom = top + pic.scaleHeight();
    EXPECT_GT(note->x1, left);
    EXPECT_LT(note->x1 + pic.textWidth(kNothingToDraw), right);
    EXPECT_LT(note->y1, top);
    EXPECT_GT(note->y1 + pic.textHeight(kNothingToDraw), bottom);
    // Centred on the grid's middle (x 0..2, y 0..10).
    EXPECT_NEAR(note->x1 + pic.textWidth(kNothingToDraw) / 2, 1, 1e-9);
    EXPECT_NEAR(note->y1 + pic.textHeight(kNothingToDraw) / 2, 5, 1e-9);
  }
}

TEST(DrawLevelLineRequest, TheRequestsAxisTitles) {
  ViewFixture f;
  RecordingSurface pic;
  Grid g;
  LevelLineRequest request{g.x, g.y, g.z, "Heatflux (W/m2)", kPattern, 0};
  request.xTitle = " Distance along the first row (m) ";
  request.yTitle = " Distance along the first column (m) ";
  DrawLevelLineRequest(f.env, pic, request);
  EXPECT_NE(FindText(pic, request.xTitle), nullptr);
  EXPECT_NE(FindText(pic, request.yTitle), nullptr);
  EXPECT_EQ(FindText(pic, " X "), nullptr);
}

}  // namespace
}  // namespace qel::view

#include "view/conrec.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <vector>

#include "support/param_names.h"
#include "view/readable_colour.h"
#include "view/view_fixture.h"

namespace qel::view {
namespace {

using test::FindText;

struct Segment {
  double x1, y1, x2, y2;
  bool operator==(const Segment& o) const {
    return std::fabs(x1 - o.x1) < 1e-12 && std::fabs(y1 - o.y1) < 1e-12 && std::fabs(x2 - o.x2) < 1e-12 &&
           std::fabs(y2 - o.y2) < 1e-12;
  }
};

void PrintTo(const Segment& s, std::ostream* os) {
  *os << "(" << s.x1 << ", " << s.y1 << ")-(" << s.x2 << ", " << s.y2 << ")";
}

VbArray<double, 1> Axis(std::vector<double> v) {
  VbArray<double, 1> a({1, static_cast<std::int32_t>(v.size())});
  for (std::size_t i = 0; i < v.size(); ++i) a(static_cast<std::int32_t>(i) + 1) = v[i];
  return a;
}

// One cell: corners 1 (i, j), 2 (i, j+1), 3 (i+1, j), 4 (i+1, j+1).
VbArray<double, 2> Cell(std::array<double, 4> z) {
  VbArray<double, 2> g({1, 2}, {1, 2});
  g(1, 1) = z[0];
  g(1, 2) = z[1];
  g(2, 1) = z[2];
  g(2, 2) = z[3];
  return g;
}

VbArray<LevelRec, 1> Levels(std::vector<double> values, std::vector<Text> labels = {}) {
  VbArray<LevelRec, 1> l({1, static_cast<std::int32_t>(values.size())});
  for (std::size_t k = 0; k < values.size(); ++k) {
    LevelRec& r = l(static_cast<std::int32_t>(k) + 1);
    r.LevelValue = values[k];
    r.LineColor = RGB(10, 20, 30) + static_cast<Long>(k);
    if (k < labels.size()) r.LabelText = labels[k];
    r.LabelColor = RGB(1, 2, 3);
  }
  return l;
}

std::vector<Segment> SegmentsOf(const RecordingSurface& pic) {
  std::vector<Segment> r;
  for (const DrawnItem& l : pic.lines()) r.push_back({l.x1, l.y1, l.x2, l.y2});
  return r;
}

struct CellCase {
  const char* name;
  std::array<double, 4> z;
  double level;
  std::vector<Segment> expected;
};

void PrintTo(const CellCase& c, std::ostream* os) { *os << c.name; }

class CellTable : public ::testing::TestWithParam<CellCase> {};

// The cell spans x 0..2 and y 0..4.
TEST_P(CellTable, Segments) {
  const CellCase& c = GetParam();
  RecordingSurface pic;
  VbArray<LevelRec, 1> levels = Levels({c.level});
  Text err = "x";
  CONREC(pic, Axis({0, 2}), Axis({0, 4}), Cell(c.z), levels, err, 0);
  EXPECT_EQ(err, "");
  EXPECT_EQ(SegmentsOf(pic), c.expected) << c.name;
  // Each segment's end point is set in the line colour (width 1).
  ASSERT_EQ(pic.points().size(), c.expected.size());
  for (std::size_t s = 0; s < c.expected.size(); ++s) {
    EXPECT_EQ(pic.points()[s].x1, c.expected[s].x2);
    EXPECT_EQ(pic.points()[s].colour, RGB(10, 20, 30));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cells, CellTable,
    ::testing::Values(CellCase{"lone corner above", {1, 1, 1, 3}, 2, {{1, 4, 2, 2}}},
                      CellCase{"lone corner below", {3, 3, 3, 1}, 2, {{1, 4, 2, 2}}},
                      CellCase{"lone first corner below", {1, 3, 3, 3}, 2, {{0, 2, 1, 0}}},
                      CellCase{"saddle, corners 1 and 4 above", {3, 1, 1, 3}, 2, {{0, 2, 1, 4}, {1, 0, 2, 2}}},
                      CellCase{"saddle, corners 2 and 3 above", {1, 3, 3, 1}, 2, {{0, 2, 1, 0}, {1, 4, 2, 2}}},
                      CellCase{"edge 1-2 above", {3, 3, 1, 1}, 2, {{1, 0, 1, 4}}},
                      CellCase{"edge 1-3 above", {3, 1, 3, 1}, 2, {{0, 2, 2, 2}}},
                      CellCase{"edge 2-4 above", {1, 3, 1, 3}, 2, {{0, 2, 2, 2}}},
                      // A corner on the level: the lone corner is cut off, through the
                      // on-level corner when it is a neighbour.
                      CellCase{"on-level corner 1, corner 2 below", {2, 1, 3, 3}, 2, {{0, 0, 1, 4}}},
                      CellCase{"on-level corner 1, corner 4 below", {2, 3, 3, 1}, 2, {{1, 4, 2, 2}}},
                      CellCase{"on-level corner 4, corner 3 above", {1, 1, 3, 2}, 2, {{1, 0, 2, 4}}},
                      CellCase{"all on the level", {2, 2, 2, 2}, 2, {}},
                      CellCase{"two on the level", {2, 2, 1, 3}, 2, {}},
                      CellCase{"one on the level, others alike", {2, 3, 3, 3}, 2, {}},
                      CellCase{"all below", {1, 1, 1, 1}, 2, {}}),
    qel::test::PrintedName());

TEST(CONREC, EdgePointFormula) {
  RecordingSurface pic;
  VbArray<LevelRec, 1> levels = Levels({1});
  Text err;
  CONREC(pic, Axis({1, 3}), Axis({10, 20}), Cell({0, 0, 0, 4}), levels, err, 0);
  // s = (Xb - Xa) / (Zb - Za), x = (Xa - s Za) + L s.
  EXPECT_EQ(SegmentsOf(pic), (std::vector<Segment>{{1.5, 20, 3, 12.5}}));
  EXPECT_EQ(levels(1).LineWidth, 1);
  EXPECT_EQ(pic.lines()[0].width, 1);
}

TEST(CONREC, CellsAreVisitedRowByRowForEachLevel) {
  RecordingSurface pic;
  VbArray<double, 2> z({1, 3}, {1, 2});
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 2; ++j) z(i, j) = i;
  VbArray<LevelRec, 1> levels = Levels({1.5, 2.5});
  Text err;
  CONREC(pic, Axis({0, 1, 2}), Axis({0, 1}), z, levels, err, 0);
  EXPECT_EQ(SegmentsOf(pic), (std::vector<Segment>{{0.5, 0, 0.5, 1}, {1.5, 0, 1.5, 1}}));
}

TEST(CONREC, InputErrorsDrawNothing) {
  struct Case {
    VbArray<double, 1> x, y;
    VbArray<LevelRec, 1> levels;
    const char* error;
  };
  VbArray<double, 2> z({1, 2}, {1, 2});
  std::vector<Case> cases;
  cases.push_back({Axis({0}), Axis({0, 1}), Levels({1}), "Error in Input Parameters"});
  cases.push_back({Axis({0, 1}), Axis({0}), Levels({1}), "Error in Input Parameters"});
  cases.push_back({Axis({0, 1}), Axis({0, 1}), VbArray<LevelRec, 1>({1, 0}), "Error in Input Parameters"});
  cases.push_back({Axis({0, 1}), Axis({0, 1}), Levels({1, 1}), "Error in Contour Levels"});
  cases.push_back({Axis({0, 1}), Axis({0, 1}), Levels({2, 1}, {"a", "b"}), "Error in Contour Levels"});
  for (Case& c : cases) {
    RecordingSurface pic;
    pic.setDrawWidth(3);
    Text err;
    CONREC(pic, c.x, c.y, z, c.levels, err, 0);
    EXPECT_EQ(err, c.error);
    EXPECT_TRUE(pic.items.empty());
    EXPECT_EQ(pic.drawWidth(), 3);
    EXPECT_EQ(pic.fontName(), "MS Sans Serif");
  }
}

TEST(CONREC, WithoutLabelsNoFontSettingIsTouched) {
  RecordingSurface pic;
  pic.setFontName("Arial");
  pic.setFontSize(9);
  pic.setDrawWidth(2);
  VbArray<LevelRec, 1> levels = Levels({2}, {"   "});
  Text err;
  CONREC(pic, Axis({0, 2}), Axis({0, 4}), Cell({1, 1, 1, 3}), levels, err, 0);
  EXPECT_EQ(pic.lines().size(), 1u);
  EXPECT_TRUE(pic.texts().empty());
  EXPECT_EQ(levels(1).LabelFontSize, 0);
  EXPECT_EQ(pic.fontName(), "Arial");
  EXPECT_EQ(pic.drawWidth(), 2);
}

// The surface shows x 0..2 and y 0..4 on 720 x 720 pixels at 72 per inch:
// a point is 2/720 across and -4/720 up; "O" at 7 points is 3.5 points wide.
struct LegendRun {
  RecordingSurface pic;
  Text err;
  explicit LegendRun() { pic.setScale(0, 4, 2, -4); }
};

TEST(CONREC, LegendEntryStacksAtTheRightEnd) {
  LegendRun r;
  r.pic.setFontName("Arial");
  r.pic.setFontSize(9);
  r.pic.setForeColor(RGB(9, 9, 9));
  VbArray<LevelRec, 1> levels = Levels({2}, {" A "});
  levels(1).LabelFontSize = 5;
  CONREC(r.pic, Axis({0, 2}), Axis({0, 4}), Cell({1, 1, 1, 3}), levels, r.err, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(levels(1).LabelFontSize, 7);

  const double rowHeight = 1.7 * 7 * 4.0 / 720, boxWidth = 3 * 3 * 3.5 * 2.0 / 720;
  const double left = 2 - boxWidth / 2, rowY = 0 + rowHeight * 2, top = rowY + 0.75 * rowHeight;
  const std::vector<Segment> lines = SegmentsOf(r.pic);
  ASSERT_EQ(lines.size(), 5u);
  const Single l = static_cast<Single>(left), ry = static_cast<Single>(rowY), t = static_cast<Single>(top);
  EXPECT_EQ(lines[1], (Segment{l, ry, 2, ry}));
  EXPECT_EQ(lines[2], (Segment{2, ry, 2, t}));
  EXPECT_EQ(lines[3], (Segment{2, t, l, t}));
  EXPECT_EQ(lines[4], (Segment{l, t, l, ry}));
  for (const DrawnItem& line : r.pic.lines()) EXPECT_EQ(line.colour, RGB(10, 20, 30));

  const DrawnItem* label = FindText(r.pic, "  A ");
  ASSERT_NE(label, nullptr);
  EXPECT_FLOAT_EQ(static_cast<float>(label->x1), l);
  // The text (7 points high) centred on the frame's height, inside it.
  const double textHigh = 7 * 4.0 / 720;
  EXPECT_FLOAT_EQ(static_cast<float>(label->y1), static_cast<Single>((rowY + top) / 2 + textHigh / 2));
  EXPECT_LE(label->y1, top);
  EXPECT_GE(label->y1 - textHigh, rowY);
  EXPECT_EQ(label->colour, RGB(1, 2, 3));
  EXPECT_EQ(label->fontName, "MS Serif");
  EXPECT_EQ(label->fontSize, 7);
  EXPECT_TRUE(label->bold);
  // The settings come back after the run.
  EXPECT_EQ(r.pic.fontName(), "Arial");
  EXPECT_EQ(r.pic.fontSize(), 9);
  EXPECT_EQ(r.pic.foreColor(), RGB(9, 9, 9));
  EXPECT_FALSE(r.pic.fontBold());
}

// A level whose colour does not read on the ground keeps it in its frame;
// its text takes a darker shade of it, a dark level's its own colour.
TEST(CONREC, LegendTextReadsOnTheGround) {
  struct Case {
    Long colour;
    bool own;
  };
  for (const Case c : {Case{RGB(255, 255, 0), false}, Case{RGB(0, 255, 255), false}, Case{RGB(0, 0, 255), true},
                       Case{RGB(1, 2, 3), true}}) {
    LegendRun r;
    VbArray<LevelRec, 1> levels = Levels({2}, {" A "});
    levels(1).LineColor = levels(1).LabelColor = c.colour;
    CONREC(r.pic, Axis({0, 2}), Axis({0, 4}), Cell({1, 1, 1, 3}), levels, r.err, 0);
    for (const DrawnItem& line : r.pic.lines()) EXPECT_EQ(line.colour, c.colour) << c.colour;
    const DrawnItem* label = FindText(r.pic, "  A ");
    ASSERT_NE(label, nullptr);
    EXPECT_GE(ContrastRatio(label->colour, RGB(255, 255, 255)), kReadableContrast) << c.colour;
    EXPECT_EQ(label->colour == c.colour, c.own) << c.colour;
  }
}

TEST(CONREC, ACollisionCancelsOnlyTheLegendAttempt) {
  // Level 1.999 makes its entry at the end of its first saddle segment,
  // near (1, 4); level 2's first segment ends at (1, 4), inside that
  // rectangle, so its entry waits for the second segment, which is drawn.
  LegendRun r;
  VbArray<LevelRec, 1> levels = Levels({1.999, 2}, {"a", "b"});
  CONREC(r.pic, Axis({0, 2}), Axis({0, 4}), Cell({3, 1, 1, 3}), levels, r.err, 0);
  EXPECT_EQ(r.err, "");
  std::vector<Segment> second;
  for (const DrawnItem& l : r.pic.lines())
    if (l.colour == levels(2).LineColor) second.push_back({l.x1, l.y1, l.x2, l.y2});
  ASSERT_EQ(second.size(), 6u);  // two segments and the four sides of the frame
  EXPECT_EQ(second[0], (Segment{0, 2, 1, 4}));
  EXPECT_EQ(second[1], (Segment{1, 0, 2, 2}));
  ASSERT_EQ(r.pic.texts().size(), 2u);
  EXPECT_EQ(r.pic.texts()[1].text, " b");
}

TEST(CONREC, ALevelWithoutAnEntryCollidesOnlyAroundTheOrigin) {
  // Level 2's entry is pending (rectangle all 0) when level 1's segment ends
  // just left of the origin: a rectangle holding the origin inside collides.
  LegendRun r;
  VbArray<LevelRec, 1> levels = Levels({1, 2}, {"a", "b"});
  // Level 1 cuts corner 1 off near the origin; level 2 never crosses the cell.
  CONREC(r.pic, Axis({-0.001, 2}), Axis({0.001, 4}), Cell({0.9999, 1.5, 1.5, 1.5}), levels, r.err, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.pic.lines().size(), 1u);
  EXPECT_TRUE(r.pic.texts().empty());
}

TEST(CONREC, ConrecCornerOffsets) {
  const int expected[5][2] = {{7, 7}, {0, 0}, {0, 1}, {1, 0}, {1, 1}};
  for (int m = 0; m <= 4; ++m) {
    int di = 7, dj = 7;
    ConrecCorner(m, di, dj);
    EXPECT_EQ(di, expected[m][0]) << m;
    EXPECT_EQ(dj, expected[m][1]) << m;
  }
}

}  // namespace
}  // namespace qel::view

// The overlay: the title lines split at carriage returns, the legend's
// boxes from bottom to top in the palette's colours, and its labels with
// the second range and the log note.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numerics/number_format.h"
#include "overlay_fixture.h"
#include "view/data/colour_scale.h"

namespace qel::view::test {
namespace {

class LegendOverlay : public OverlayScene {
 protected:
  // The frame's legend boxes, in the order the overlay lists them.
  std::vector<OverlayItem> boxes() {
    std::vector<OverlayItem> out;
    for (const OverlayItem& item : overlay())
      if (item.kind == OverlayItem::Kind::Box) out.push_back(item);
    return out;
  }
  // The first three items are the title lines, present even when empty, so the texts after them
  // are the legend's labels or, in the modes that place them on the axes, those copies.
  std::vector<OverlayItem> labels() {
    std::vector<OverlayItem> out;
    const auto all = overlay();
    for (std::size_t k = 3; k < all.size(); ++k)
      if (all[k].kind == OverlayItem::Kind::Text) out.push_back(all[k]);
    return out;
  }
  // The text FormatSig makes with 2 as its last argument, built with the fixture's port and
  // library so expected labels match the view's own formatting.
  Text sig(double v) {
    Env env{port, library};
    return FormatSig(env, v, 2);
  }
};

// Lines sit 20 rows apart from row 3 in white, 16777215 being 0xFFFFFF; the first gets three
// leading blanks, and a fourth part stays in the third line with its carriage return.
TEST_F(LegendOverlay, TheTitleIsSplitIntoUpToThreeLines) {
  struct Case {
    Text title;
    Text lines[3];
  };
  const Case cases[] = {{"Erosion", {"   Erosion", "", ""}},
                        {"Erosion\rstep 3", {"   Erosion", "step 3", ""}},
                        {"a\rb\rc\rd", {"   a", "b", "c\rd"}}};
  for (const Case& c : cases) {
    view.dataTitle = c.title;
    const auto items = overlay();
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(items[k].text, c.lines[k]);
      EXPECT_EQ(items[k].y1, 3 + 20 * k);
      EXPECT_EQ(items[k].colour, 16777215);
    }
  }
  opt.ColourAxisMode = 3;
  const auto items = overlay();
  for (int k = 0; k < 3; ++k) EXPECT_EQ(items[k].text, "");
}

TEST_F(LegendOverlay, BoxesRunFromTheBottomLevelUpInThePalettesColours) {
  const auto b = boxes();
  ASSERT_EQ(b.size(), 32u);
  // Level i sits at row 28 + 8·(32 − i), so level 32 is at row 28 and level 1 at 276; its colour
  // is the scale at (i − 1)/31, each channel rounded to 0..255 and packed with red in the low
  // byte.
  for (Long i = 1; i <= 32; ++i) {
    const OverlayItem& box = b[static_cast<std::size_t>(i - 1)];
    EXPECT_EQ(box.y1, 28 + 8 * (32 - i));
    EXPECT_EQ(box.x1, 4);
    EXPECT_EQ(box.x2, 8);
    double maximum = 1;
    const ScaleColour c = ColorScale(i == 32 ? 1.0 : (i - 1) / 31.0, 0, maximum, 0, 0, 0);
    const auto ch = [](double f) { return static_cast<Long>(std::nearbyint(f * 255)); };
    EXPECT_EQ(box.colour, ch(c.red) + ch(c.green) * 256 + ch(c.blue) * 65536) << i;
  }
  EXPECT_EQ(b.back().colour & 0xFF, 255);  // the top is red
  // Palette 1 doubles the levels to 64; axis modes 3 and 5 show neither boxes nor labels.
  opt.ColorScaleMode = 1;
  EXPECT_EQ(boxes().size(), 64u);
  for (const double mode : {3.0, 5.0}) {
    opt.ColourAxisMode = mode;
    EXPECT_TRUE(boxes().empty()) << mode;
    EXPECT_TRUE(labels().empty()) << mode;
  }
}

TEST_F(LegendOverlay, SomeModesRepeatTheLabelsAlongTheThreeAxes) {
  // 64 levels with palette 1: labels at 1, 3, 8, 13, ... 58, 63, 64.
  opt.ColorScaleMode = 1;
  gl.RRMAXAXES = 10;
  opt.LengthAxisFactor = 1;
  glx.Camera.SetOrthoExtents(-12, 12, -12, 12);
  glx.Camera.SetPosition(10, 10, 10);
  struct Case {
    double mode;
    std::size_t boxes, texts;
  };
  // Mode 0 shows 64 boxes and 15 labels, mode 1 adds the labels three more times, and modes 2 and
  // 4 drop the boxes and show the labels three times.
  for (const Case c : {Case{0, 64, 15}, Case{1, 64, 15 * 4}, Case{2, 0, 15 * 3}, Case{4, 0, 15 * 3}}) {
    opt.ColourAxisMode = c.mode;
    EXPECT_EQ(boxes().size(), c.boxes) << c.mode;
    EXPECT_EQ(labels().size(), c.texts) << c.mode;
  }
  // The top level's labels stand at the axes' length, the last on x.
  opt.ColourAxisMode = 2;
  const auto l = labels();
  std::array<int, 2> x{};
  frame([&] { x = Projected(10, 0, 0); });
  // The overlay counts rows from the top of the 200-row view, so a projected y becomes 200 − y.
  EXPECT_NEAR(l.back().x1, x[0], 1);
  EXPECT_NEAR(l.back().y1, 200 - x[1], 1);
  EXPECT_EQ(l.back().colour, 255);  // red, packed for the overlay
}

TEST_F(LegendOverlay, LabelsStandAtTheirLevelsWithTheRangesEnds) {
  view.scaleMin = view.scaleMin2 = -3;
  view.scaleMax = view.scaleMax2 = 5;
  const auto l = labels();
  // Labels stand 7 rows above their level's box, level 1 at 21 + 8·31 = 269; the second reads two
  // level steps up the range of 8, −3 + 8·2/31.
  const Long levels[] = {1, 3, 9, 15, 21, 27, 32};
  ASSERT_EQ(l.size(), 7u);
  for (std::size_t k = 0; k < 7; ++k) {
    EXPECT_EQ(l[k].y1, 21 + 8 * (32 - levels[k]));
    EXPECT_EQ(l[k].fontSize, 7);
  }
  EXPECT_EQ(l.front().text, sig(-3));
  EXPECT_EQ(l[1].text, sig(-3 + 8 * 2 / 31.0));
  EXPECT_EQ(l.back().text, sig(5));
  // The next frame's title lines keep the last size, 10.
  EXPECT_EQ(overlay()[0].fontSize, 10);
}

TEST_F(LegendOverlay, ASecondRangeLeadsTheLabelsAndTheLogNoteMarksTheLowest) {
  view.scaleMin = 1, view.scaleMax = 2;
  view.scaleMin2 = 0, view.scaleMax2 = 4;
  view.legendLogFlag = 1;
  // Log scale 1 writes the second range's value first and the first range's value in brackets
  // after it.
  choice.setLogScale(1);
  auto l = labels();
  EXPECT_EQ(l.front().text, sig(0) + " (R " + sig(1) + " ) ");
  // After showPlot(19) with log scale 2, the brackets start with "sputt" and the lowest label, 0.5
  // here, gets the note.
  choice.showPlot(19);
  choice.setLogScale(2);
  view.scaleMin2 = 0.5;
  l = labels();
  EXPECT_EQ(l.front().text, sig(0.5) + " (R sputt" + sig(1) + " ) " + " (or  =0  or <0)");
  EXPECT_EQ(l.back().text, sig(4) + " (R sputt" + sig(2) + " ) ");
  // A lowest label that reads 0 gets no note.
  view.scaleMin2 = 0;
  EXPECT_EQ(labels().front().text, sig(0) + " (R sputt" + sig(1) + " ) ");
}

}  // namespace
}  // namespace qel::view::test

// The frame's texts at scene points: the application title and the axis
// letters, placed at their points' projections in the overlay.
#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace qel::view::test {
namespace {

class FrameTexts : public SceneTest {
 protected:
  FrameTexts() {
    gl.RRMAXAXES = 10;
    opt.SceneState = 1;  // nothing to prepare
    glx.Camera.SetOrthoExtents(-12, 12, -12, 12);
    glx.Camera.SetPosition(10, 10, 10);
  }
  // The frame's texts, and the window points of the scene points.
  std::vector<OverlayItem> texts(const std::vector<std::array<double, 3>>& points,
                                 std::vector<std::array<int, 2>>& at) {
    frame([&] {
      gl.Draw();
      for (const auto& p : points) at.push_back(Projected(p[0], p[1], p[2]));
    });
    return glx.overlay();
  }
};

TEST_F(FrameTexts, TitleAndAxisLettersStandAtTheirPoints) {
  opt.Colour[0] = 255, opt.Colour[1] = 128, opt.Colour[2] = 0;
  std::vector<std::array<int, 2>> at;
  // The factors 0 become 1 first: the title at 6.5, the letters at 3.9.
  const auto items = texts({{6.5, 0, 0}, {3.9, 0, 0}, {0, 3.9, 0}, {0, 0, 3.9}}, at);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].text, "QelOmbix");
  EXPECT_EQ(items[0].colour, 0xAA55FF);  // FF55AA, packed for the overlay
  EXPECT_EQ(items[0].fontSize, 14);
  const char* letters[3] = {"X ", "Y ", "Z "};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(items[k].x1, at[k][0], 1) << k;
    EXPECT_NEAR(items[k].y1, 200 - at[k][1], 1) << k;
    if (k == 0) continue;
    EXPECT_EQ(items[k].text, letters[k - 1]);
    EXPECT_EQ(items[k].colour, 255 + 128 * 256);
    EXPECT_EQ(items[k].fontSize, 6);
  }
  opt.LargeCharacters = 1;
  at.clear();
  EXPECT_EQ(texts({}, at)[1].fontSize, 14);
}

TEST_F(FrameTexts, TheOptionsHideTheTitleAndTheLetters) {
  std::vector<std::array<int, 2>> at;
  opt.NoLogoLabel = 1;
  auto items = texts({}, at);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].text, "X ");
  opt.NoPlotAxis = 1;
  items = texts({}, at);
  EXPECT_TRUE(items.empty());
}

}  // namespace
}  // namespace qel::view::test

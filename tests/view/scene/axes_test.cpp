// The axes: drawn from the list of the frame before, in the axis colour
// with the x axis ending in yellow, as long as the length factor says; one
// display list at a time.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "scene_fixture.h"

namespace qel::view::test {
namespace {

class Axes : public SceneTest {
 protected:
  Axes() {
    gl.RRMAXAXES = 10;
    opt.LengthAxisFactor = 1;
    opt.Colour[3] = 255, opt.Colour[4] = 0, opt.Colour[5] = 128;
    glx.Camera.SetOrthoExtents(-14, 14, -14, 14);
    glx.Camera.SetPosition(10, 8, 6);
    glx.Camera.SetUp(0, 0, 1);
    glClearColor(0, 0, 0, 1);
  }
  // One frame of the axes alone; the window points of the scene points.
  std::vector<std::array<int, 2>> axesFrame(const std::vector<std::array<double, 3>>& points) {
    std::vector<std::array<int, 2>> w;
    frame([&] {
      glLineWidth(3);
      gl.DrawAxes();
      for (const auto& p : points) w.push_back(Projected(p[0], p[1], p[2]));
    });
    return w;
  }
  bool background(const std::array<int, 2>& w) { return at(w[0], w[1]) == Pixel{0, 0, 0, 255}; }
};

const Pixel kAxisColour{254, 0, 128, 255};  // 255, 0, 128 over 256
const Pixel kYellow{255, 255, 0, 255};

TEST_F(Axes, AFrameShowsTheAxesCompiledByTheFrameBefore) {
  const std::vector<std::array<double, 3>> mids = {{0, 0, 5}, {0, 5, 0}, {5, 0, 0}};
  auto w = axesFrame(mids);
  for (const auto& p : w) EXPECT_TRUE(background(p));
  EXPECT_NE(gl.axesListId(), 0);
  w = axesFrame(mids);
  EXPECT_EQ(at(w[0][0], w[0][1]), kAxisColour);  // z
  EXPECT_EQ(at(w[1][0], w[1][1]), kAxisColour);  // y
  // Flat shading colours a line by its end: the x axis is yellow.
  EXPECT_EQ(at(w[2][0], w[2][1]), kYellow);
}

TEST_F(Axes, TheXAxisKeepsTheAxisColourWhenAsked) {
  opt.NoColourAxisX = 1;
  axesFrame({});
  const auto w = axesFrame({{5, 0, 0}});
  EXPECT_EQ(at(w[0][0], w[0][1]), kAxisColour);
}

TEST_F(Axes, TheLengthIsTheFactorTimesTheExtentOrElevenTenthsOfIt) {
  struct Case {
    double factor;
    double inside, beyond;  // along z
  };
  for (const Case c : {Case{1, 9.7, 10.4}, Case{0, 10.7, 11.4}, Case{0.5, 4.7, 5.4}}) {
    opt.LengthAxisFactor = c.factor;
    axesFrame({});
    const auto w = axesFrame({{0, 0, c.inside}, {0, 0, c.beyond}});
    EXPECT_EQ(at(w[0][0], w[0][1]), kAxisColour) << c.factor;
    EXPECT_TRUE(background(w[1])) << c.factor;
  }
}

TEST_F(Axes, SwitchedOffTheyLeaveAfterOneMoreFrameAndOneListIsKept) {
  axesFrame({});
  const Long first = gl.axesListId();
  opt.NoPlotAxis = 1;
  auto w = axesFrame({{0, 0, 5}});
  EXPECT_EQ(at(w[0][0], w[0][1]), kAxisColour);
  w = axesFrame({{0, 0, 5}});
  EXPECT_TRUE(background(w[0]));
  for (int k = 0; k < 5; ++k) axesFrame({});
  frame([&] {
    EXPECT_FALSE(glIsList(static_cast<GLuint>(first)));
    EXPECT_TRUE(glIsList(static_cast<GLuint>(gl.axesListId())));
  });
}

TEST_F(Axes, ALineFromTheCentreLeavesThePlotsLineWidth) {
  opt.ThicknessLinePlot = 2;
  std::array<int, 2> end{};
  frame([&] {
    glShadeModel(GL_SMOOTH);
    glLineWidth(7);
    gl.AddAxisFromCenter(3, 0, 1, 0, 0, 1, 0, 0, 6, 0);
    end = Projected(0, 5.5, 0);
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 2.0f);
  });
  // Green, the alpha going from 1 toward the end's 0.6.
  const Pixel p = at(end[0], end[1]);
  EXPECT_EQ((std::array<int, 3>{p[0], p[1], p[2]}), (std::array<int, 3>{0, 255, 0}));
  EXPECT_LT(std::abs(p[3] - 163), 6);
}

}  // namespace
}  // namespace qel::view::test

// The scene's result cells and points, read back as pixels: a 2 x 2-cell
// primitive with values 0 and 1 shows the palette's colours at the cell
// centres, each recto/verso mode shows the faces it should, and the cached
// arrays follow the palette and the data.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "scene_fixture.h"
#include "view/data/colour_scale.h"
#include "view/scene/cell_sequence.h"
#include "view/scene/primitive_arrays.h"

namespace qel::view::test {
namespace {

// The expected pixel is the palette colour of a value in 0..1, each channel fraction rounded to a
// byte, with alpha 255.
Pixel Expected(double value, double palette) {
  double maximum = 1;
  const ScaleColour c = ColorScale(value, 0, maximum, 0, palette, 0);
  const auto byte = [](double f) { return static_cast<std::uint8_t>(std::lround(f * 255)); };
  return {byte(c.red), byte(c.green), byte(c.blue), 255};
}

// Only red, green and blue are compared, each allowed one step of rounding; alpha is not checked.
void ExpectColour(const Pixel& actual, const Pixel& expected) {
  for (int k = 0; k < 3; ++k)
    EXPECT_LE(std::abs(actual[k] - expected[k]), 1)
        << "channel " << k << ": " << int(actual[k]) << " vs " << int(expected[k]);
}

class SceneCells : public SceneTest {
 protected:
  // Indexed by cell 2 * i + j, so cells (0, 0) and (1, 1) hold 0 and cells (0, 1) and (1, 0) hold
  // 1.
  static constexpr double kValues[4] = {0, 1, 1, 0};
  SceneCells() {
    view.flagEngineData = 1;
    opt.Colour[15] = 0, opt.Colour[16] = 0, opt.Colour[17] = 0;
    // Cells (i, j) of a 2 x 2 primitive on z = 0, x and y 0..2: five
    // corner rows (counter-clockwise seen from +z, the first again) and a
    // separator per cell; their point rows far outside the view.
    Long row = 0;
    // Each cell takes six line rows, its five corners and then a separator, so cell k spans rows
    // 6k to 6k + 5.
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) {
        const Single x0 = Single(i), y0 = Single(j);
        const Single corners[5][2] = {{x0, y0}, {x0 + 1, y0}, {x0 + 1, y0 + 1}, {x0, y0 + 1}, {x0, y0}};
        for (const auto& c : corners) {
          view.linePoints(row, 0) = c[0];
          view.linePoints(row, 1) = c[1];
          view.linePoints(row, 2) = 0;
          view.linePoints(row++, 3) = 0;
        }
        view.linePoints(row++, 3) = -1;
        const Long cell = 2 * i + j;
        view.plotPoints(cell, 0) = static_cast<Single>(kValues[cell]);
        view.plotPoints(cell, 1) = 50;
        view.plotPoints(cell, 4) = -1;
      }
    view.nbPlotPoints = 4;
    // Rows 0 to 23 are written, so 23 is the index of the last separator and the upper window
    // reaches every cell.
    view.nbLinePoints = row - 1;
    view.currIndexMini = 0;
    view.currIndexI = view.nbLinePoints;
    // An orthographic ±3 extent around the target (1, 1, 0), with y up, frames the whole 2 × 2
    // square.
    glx.Camera.SetOrthoExtents(-3, 3, -3, 3);
    glx.Camera.SetTarget(1, 1, 0);
    glx.Camera.SetUp(0, 1, 0);
  }
  // The pixels at the four cell centres, seen from z = eyeZ.
  std::array<Pixel, 4> centres(Single eyeZ) {
    // A positive eyeZ looks at the counter-clockwise (recto) side, and a negative one looks from
    // behind.
    glx.Camera.SetPosition(1, 1, eyeZ);
    std::array<std::array<int, 2>, 4> w{};
    frame([&] {
      gl.DrawScene();
      // Projected is called inside the frame, while the matrices used for drawing are still in
      // force. Cell centres are x = i + 0.5 and y = j + 0.5.
      for (int cell = 0; cell < 4; ++cell) w[cell] = Projected(cell / 2 + 0.5, cell % 2 + 0.5, 0);
    });
    std::array<Pixel, 4> p{};
    for (int cell = 0; cell < 4; ++cell) p[cell] = at(w[cell][0], w[cell][1]);
    return p;
  }
};

TEST_F(SceneCells, FilledCellsShowThePaletteColoursOfTheirValuesAtTheirCentres) {
  choice.setRectoVersoMode(2);
  const auto p = centres(10);
  for (int cell = 0; cell < 4; ++cell) {
    SCOPED_TRACE(cell);
    ExpectColour(p[cell], Expected(kValues[cell], 0));
  }
  // Violet for 0 and red for 1 in the default palette.
  EXPECT_GT(p[0][2], 200);
  // Value 1 is red with no blue.
  EXPECT_EQ(p[1][2], 0);
  EXPECT_GT(p[1][0], 250);
}

TEST_F(SceneCells, EachRectoVersoModeShowsItsFaces) {
  struct Case {
    double mode;
    Single eyeZ;
    bool filled;
  };
  // Modes 0 and 1 fill nothing, mode 2 fills only from the front, mode 3 only from behind, and
  // mode 4 from both sides.
  const Case cases[] = {{0, 10, false}, {1, 10, false}, {2, 10, true}, {2, -10, false}, {3, 10, false},
                        {3, -10, true}, {4, 10, true},  {4, -10, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " eye " << c.eyeZ);
    choice.setRectoVersoMode(c.mode);
    const auto p = centres(c.eyeZ);
    for (int cell = 0; cell < 4; ++cell) {
      if (c.filled)
        ExpectColour(p[cell], Expected(kValues[cell], 0));
      else
        EXPECT_EQ(p[cell], (Pixel{0, 0, 0, 255}));
    }
  }
}

// Mode 1 draws outlines only. A width of 3 puts the sampled point (0.5, 0) on the lower edge of
// cell (0, 0), which takes value 0's colour.
TEST_F(SceneCells, OutlinesRunAlongTheCellBorders) {
  choice.setRectoVersoMode(1);
  opt.ThicknessLineAxis = 3;
  glx.Camera.SetPosition(1, 1, 10);
  std::array<int, 2> border{};
  frame([&] {
    gl.DrawScene();
    border = Projected(0.5, 0, 0);  // the lower border of cell (0, 0)
  });
  ExpectColour(at(border[0], border[1]), Expected(0, 0));
}

TEST_F(SceneCells, TheArraysFollowThePaletteAndTheData) {
  choice.setRectoVersoMode(2);
  // The first draw builds the cached arrays. A palette change then shows at once, but a changed
  // value shows only after ViewDataChanged.
  centres(10);
  opt.ColorScaleMode = 4;  // reversed: 0 red, 1 violet
  auto p = centres(10);
  ExpectColour(p[0], Expected(0, 4));
  ExpectColour(p[1], Expected(1, 4));
  opt.ColorScaleMode = 0;
  view.plotPoints(0, 0) = 0.5f;
  gl.ViewDataChanged();
  p = centres(10);
  ExpectColour(p[0], Expected(0.5, 0));
}

TEST_F(SceneCells, AWindowOfTheLineRowsShowsOnlyItsCells) {
  choice.setRectoVersoMode(2);
  // Rows 6 to 17 are exactly the rows of cells 1 and 2, so cells 0 and 3 stay background black.
  view.currIndexMini = 6;  // cells 1 and 2
  view.currIndexI = 17;
  const auto p = centres(10);
  EXPECT_EQ(p[0], (Pixel{0, 0, 0, 255}));
  ExpectColour(p[1], Expected(1, 0));
  ExpectColour(p[2], Expected(1, 0));
  EXPECT_EQ(p[3], (Pixel{0, 0, 0, 255}));
}

// The whole picture, read back.
std::vector<std::uint8_t> Picture(int width, int height) {
  // There are four RGBA bytes per pixel, read from the lower-left corner.
  std::vector<std::uint8_t> p(static_cast<std::size_t>(width) * height * 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
  return p;
}

// The same cell sequence, once sent straight to an immediate sink and once recorded and replayed
// as client arrays, must give byte-identical pictures. This holds for every mode and for start
// rows 0, 3 and 8, two of which begin inside a cell.
TEST_F(SceneCells, TheClientArraysDrawWhatTheCallsDrawInEveryMode) {
  glx.Camera.SetPosition(2, -1, 10);  // tilted: both faces in view
  glDisable(GL_CULL_FACE);
  for (const Long mode : {1, 2, 3, 4}) {
    for (const Long lo : {0L, 3L, 8L}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " from row " << lo);
      std::vector<std::uint8_t> immediate, arrays;
      frame([&] {
        glDisable(GL_CULL_FACE);
        glShadeModel(GL_SMOOTH);
        glLineWidth(3);
        // The immediate path sets the colour here, and the recorded path gets the same colour
        // through clear.
        glColor4f(0.2f, 0.4f, 0.6f, 0.6f);
        ImmediateSink sink{CellPrimitive(mode)};
        CellSequence(sink, view, opt, lo, view.nbLinePoints, mode);
      });
      immediate = Picture(200, 200);
      frame([&] {
        glDisable(GL_CULL_FACE);
        glShadeModel(GL_SMOOTH);
        glLineWidth(3);
        PrimitiveArrays recorded;
        recorded.clear(CellPrimitive(mode), {0.2f, 0.4f, 0.6f, 0.6f});
        CellSequence(recorded, view, opt, lo, view.nbLinePoints, mode);
        recorded.draw();
      });
      arrays = Picture(200, 200);
      std::size_t differing = 0;
      for (std::size_t k = 0; k < immediate.size(); ++k) differing += immediate[k] != arrays[k];
      EXPECT_EQ(differing, 0u);
    }
  }
}

// The four points sit on the square's corners (0, 0), (2, 0), (0, 2) and (2, 2) and keep the
// cells' values. Mode 0 draws no cells, and a width of 5 makes each point cover its sampled pixel.
TEST_F(SceneCells, PointsOfARunTakeTheirValuesColourEitherWayRound) {
  choice.setRectoVersoMode(0);
  opt.ThicknessLinePlot = 5;
  for (Long r = 0; r < 4; ++r) {
    view.plotPoints(r, 1) = static_cast<Single>(r % 2 * 2);
    view.plotPoints(r, 2) = static_cast<Single>(r / 2 * 2);
  }
  gl.ViewDataChanged();
  gl.PlotIndexHigh = 3;
  glx.Camera.SetPosition(1, 1, 10);
  for (int f = 0; f < 2; ++f) {
    std::array<std::array<int, 2>, 4> w{};
    frame([&] {
      gl.DrawScene();
      for (int r = 0; r < 4; ++r) w[r] = Projected(r % 2 * 2, r / 2 * 2, 0);
    });
    // Each draw turns the row order over, from 1 on the first frame to 0 on the next, yet every
    // point keeps its colour.
    EXPECT_EQ(gl.rowOrderFlip(), f == 0 ? 1 : 0);
    for (int r = 0; r < 4; ++r) ExpectColour(at(w[r][0], w[r][1]), Expected(kValues[r], 0));
  }
  // The upper index is kept within the rows in use.
  EXPECT_EQ(gl.PlotIndexHigh, 3);
  // An upper index past the four rows in use is brought back to 3 by the draw.
  gl.PlotIndexHigh = 40;
  frame([&] { gl.DrawScene(); });
  EXPECT_EQ(gl.PlotIndexHigh, 3);
}

}  // namespace
}  // namespace qel::view::test

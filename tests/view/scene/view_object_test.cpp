// The view object's creation (the scene range of the loaded points) and its
// GL set-up.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

#include "scene_fixture.h"

namespace qel::view::test {
namespace {

// One row of the point table: x, y and z go to columns 1 to 3 and the marker to column 4, where -1
// leaves the row out of the range unless engine data is flagged.
struct Row {
  Single x, y, z, marker;
};

struct CreationCase {
  const char* name;
  std::vector<Row> rows;  // rows 0.. of the point table
  // Becomes nbPlotPoints; the scan reads rows 0 through this count inclusive, so a count of 3
  // reads four rows.
  Long count;
  // Nonzero makes every scanned row count, marked or not.
  int flagEngineData;
  // The expected RRMAXAXES and rrMinAxes; both stay 0 when no scanned row counts.
  double rrMax, rrMin;
};

// Each case builds its own context, view and renderer, so no state carries over between point
// sets.
class ViewObjectCreation : public ::testing::TestWithParam<CreationCase> {};

TEST_P(ViewObjectCreation, MeasuresTheLoadedPointsThroughTheRowAfterTheCount) {
  const CreationCase& c = GetParam();
  SharedGlContext(50, 50);
  GlControl glx;
  ViewState view(16);
  for (std::size_t r = 0; r < c.rows.size(); ++r) {
    const auto row = static_cast<Long>(r);
    view.plotPoints(row, 1) = c.rows[r].x;
    view.plotPoints(row, 2) = c.rows[r].y;
    view.plotPoints(row, 3) = c.rows[r].z;
    view.plotPoints(row, 4) = c.rows[r].marker;
  }
  view.nbPlotPoints = c.count;
  view.flagEngineData = c.flagEngineData;
  view.globalScale = 1.01;
  // Both start off their defaults so the checks below show that building the renderer resets them.
  view.dataTitle = "old";
  ViewOptions opt;
  FakeHost host;
  qel::test::ScriptedPort port;
  LibraryState library;
  // Construction alone measures the range: no other call comes before the checks.
  ClassGl gl(glx, view, opt, host, Env{port, library});
  EXPECT_DOUBLE_EQ(gl.RRMAXAXES, c.rrMax);
  EXPECT_DOUBLE_EQ(gl.rrMinAxes(), c.rrMin);
  EXPECT_EQ(view.globalScale, 1.0);
  EXPECT_EQ(view.dataTitle, "");
  EXPECT_EQ(gl.titleSep(), " ");
  EXPECT_EQ(gl.timerInterval(), 1);
}

// In MarkedRowsLeftOut rows 0 and 3 carry -1, leaving 5 and 4; with the flag set in
// RunDataCountEveryRow, the same kind of rows count, giving 30 and 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewObjectCreation,
    ::testing::Values(
        CreationCase{"NoPoints", {}, 0, 0, 0, 0},
        // Row 3, all zeros, is scanned too and counts.
        CreationCase{"RowAfterTheCount", {{3, 0, 0, 0}, {0, 5, 0, 0}, {0, 0, 4, 0}}, 3, 0, 5, 0},
        CreationCase{"WithinTheCount", {{3, 0, 0, 0}, {0, 5, 0, 0}, {0, 0, 4, 0}, {0, 3, 4, -1}}, 2, 0, 5, 3},
        CreationCase{"MarkedRowsLeftOut", {{30, 0, 0, -1}, {0, 5, 0, 0}, {0, 0, 4, 0}, {1, 1, 1, -1}}, 3, 0, 5, 4},
        CreationCase{"EveryRowLeftOut", {{3, 0, 0, -1}, {0, 5, 0, -1}}, 1, 0, 0, 0},
        CreationCase{"RunDataCountEveryRow", {{30, 0, 0, -1}, {0, 5, 0, -1}}, 1, 1, 30, 5}),
    [](const auto& info) { return std::string(info.param.name); });

class InitGLTest : public SceneTest {};

TEST_F(InitGLTest, SetsUpTheContextCameraLightAndFontsFromTheSceneSize) {
  struct Case {
    Single sceneSize, expected;
  };
  // A scene size of 0 falls back to 10; 25 is kept as given.
  for (const Case c : {Case{0, 10}, Case{25, 25}}) {
    gl.SceneSize = c.sceneSize;
    // Grids are switched on first so the later check shows that InitGL switches them off.
    gl.Grids(true);
    opt.Colour[15] = 0, opt.Colour[16] = 128, opt.Colour[17] = 255;
    gl.InitGL();
    const Single s = c.expected;
    EXPECT_EQ(gl.SceneSize, s);
    EXPECT_EQ(glx.Camera.position(), (Point3f{s, s, s}));
    EXPECT_EQ(glx.Camera.target(), (Point3f{0, 0, 0}));
    EXPECT_EQ(glx.Camera.up(), (Point3f{0, 1, 0}));
    double l, r, b, t;
    glx.Camera.GetOrthoExtents(l, r, b, t);
    EXPECT_EQ(l, -s);
    EXPECT_EQ(r, s);
    EXPECT_EQ(b, -s);
    EXPECT_EQ(t, s);
    EXPECT_EQ(glx.extent(), s);
    EXPECT_EQ(glx.ExtentMode, 0);
    EXPECT_TRUE(glx.ExtentFlagA);
    EXPECT_TRUE(glx.ExtentFlagB);
    EXPECT_EQ(glx.Camera.FarPlane, 10000);
    EXPECT_EQ(glx.Camera.NearPlane, -10000);
    EXPECT_EQ(glx.Camera.ViewAngle, 180);
    EXPECT_EQ(glx.Camera.ProjectionMode, 1);
    EXPECT_FALSE(gl.Grids());
    EXPECT_EQ(gl.EditState(), 1);
    EXPECT_NE(gl.quadric(), nullptr);
  }
  // The background over 256, not 255.
  GLfloat clear[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  EXPECT_EQ(clear[0], 0.0f);
  // 128 / 256 is 0.5 and 255 / 256 is 0.99609375.
  EXPECT_EQ(clear[1], 0.5f);
  EXPECT_EQ(clear[2], 0.99609375f);
  EXPECT_EQ(clear[3], 1.0f);
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  GLint shade;
  glGetIntegerv(GL_SHADE_MODEL, &shade);
  EXPECT_EQ(shade, GL_FLAT);
  // The three colour terms differ, so a swapped order fails.
  const GlLight& light = glx.Light1();
  EXPECT_TRUE(light.on);
  EXPECT_EQ(light.position, (Point3f{10, 30, 150}));
  EXPECT_EQ(light.colourTerms[0], (Rgba{1, 1, 0, 1}));
  EXPECT_EQ(light.colourTerms[1], (Rgba{1, 0, 1, 1}));
  EXPECT_EQ(light.colourTerms[2], (Rgba{0, 1, 1, 1}));
  // The handle must resolve before it is dereferenced below; ASSERT stops the test otherwise.
  ASSERT_NE(glx.font(gl.font14()), nullptr);
  EXPECT_EQ(glx.font(gl.font14())->size, 14);
  EXPECT_FALSE(glx.font(gl.font14())->threeD);
  EXPECT_TRUE(glx.font(gl.font3D())->threeD);
}

TEST_F(InitGLTest, TheControlsFramesClearToTheBackground) {
  opt.Colour[15] = 255, opt.Colour[16] = 0, opt.Colour[17] = 128;
  gl.InitGL();
  // An empty frame shows only the clear colour: 255 / 256 and 128 / 256 read back as 8-bit
  // channels round to 254 and 128.
  frame([] {});
  EXPECT_EQ(at(10, 10), (Pixel{254, 0, 128, 255}));
}

}  // namespace
}  // namespace qel::view::test

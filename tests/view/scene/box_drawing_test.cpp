// The scene's boxes, drawn and read back: corners coloured by their octant,
// faces wound so that culling keeps the outside, and the cube's faces
// named for picking.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "scene_fixture.h"

namespace qel::view::test {
namespace {

class BoxDrawing : public SceneTest {};

// Each channel within 5 of the expected value (a pixel's width moves a
// channel by about 3 on these faces).
void ExpectColour(const Pixel& p, int r, int g, int b) {
  EXPECT_LE(std::abs(p[0] - r), 5) << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
  EXPECT_LE(std::abs(p[1] - g), 5) << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
  EXPECT_LE(std::abs(p[2] - b), 5) << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
}

// A point of the box's face near a corner, seen from a camera beyond that
// corner: the colour there is the corner's, interpolated over the face
// (each channel is (coordinate / half-size + 1) / 2 on the face).
TEST_F(BoxDrawing, MonolytheIsWhiteAtThePositiveCornerAndBlackAtTheNegativeOne) {
  struct Case {
    Single eye;
    double x, y, z;  // a point on a face near the corner the eye sees
    int r, g, b;
  };
  const Case cases[] = {
      {10, 0.9, 1.8, 3, 242, 242, 255},     // +z face by (1, 2, 3): nearly white
      {10, 1, 1.8, 2.7, 255, 242, 242},     // +x face by (1, 2, 3)
      {-10, -0.9, -1.8, -3, 13, 13, 0},     // -z face by (-1, -2, -3): nearly black
      {-10, -1, -1.8, -2.7, 0, 13, 13},     // -x face by (-1, -2, -3)
  };
  glx.Camera.SetOrthoExtents(-5, 5, -5, 5);
  glx.Camera.SetUp(0, 1, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    glx.Camera.SetPosition(c.eye, c.eye, c.eye);
    std::array<int, 2> w{};
    frame([&] {
      glShadeModel(GL_SMOOTH);
      gl.monolythe(1, 2, 3);
      w = Projected(c.x, c.y, c.z);
    });
    ExpectColour(at(w[0], w[1]), c.r, c.g, c.b);
  }
}

TEST_F(BoxDrawing, MonolytheCoversItsProjectionAndNothingBeyond) {
  glx.Camera.SetOrthoExtents(-5, 5, -5, 5);
  glx.Camera.SetPosition(0, 0, 10);
  glx.Camera.SetUp(0, 1, 0);
  std::array<int, 2> inside{}, outside{};
  frame([&] {
    glClearColor(0, 0, 0.5f, 1);
    glShadeModel(GL_SMOOTH);
    gl.monolythe(1, 2, 3);
    inside = Projected(0.9, 1.9, 3);
    outside = Projected(1.1, 2.1, 3);
  });
  // Seen along z, the +z face: red by x, green by y, blue 1.
  ExpectColour(at(inside[0], inside[1]), 242, 248, 255);
  // The clear colour was set inside the frame: the next frame clears with it.
  frame([&] { gl.monolythe(1, 2, 3); });
  ExpectColour(at(outside[0], outside[1]), 0, 0, 128);
}

TEST_F(BoxDrawing, FaceWithoutAnAxisDrawsNothing) {
  glx.Camera.SetOrthoExtents(-5, 5, -5, 5);
  glx.Camera.SetPosition(0, 0, 10);
  glClearColor(0, 0, 0.5f, 1);
  for (const double axis : {0.0, 4.0}) {
    frame([&] {
      glDisable(GL_CULL_FACE);
      gl.face(axis, 3, 2, 2);
    });
    ExpectColour(at(100, 100), 0, 0, 128);
  }
}

TEST_F(BoxDrawing, PickingACubeFaceReturnsItsName) {
  gl.InitGL();  // culls back faces: only the face toward the eye is hit
  struct Case {
    Single x, y, z;
    Long name;
  };
  const Case cases[] = {{0, 0, 10, 2}, {0, 0, -10, 1}, {10, 0, 0, 6}, {-10, 0, 0, 5}, {0, 10, 0, 4}, {0, -10, 0, 3}};
  glx.Camera.SetOrthoExtents(-5, 5, -5, 5);
  forwarder.draw = [&] { gl.Cube(1); };
  for (const Case& c : cases) {
    glx.Camera.SetPosition(c.x, c.y, c.z);
    glx.Camera.SetUp(c.y == 0 ? 0.0f : 1.0f, c.y == 0 ? 1.0f : 0.0f, 0);
    const std::vector<Long> selection = glx.pick(100, 100);
    ASSERT_EQ(glx.HitCount(), 1) << c.name;
    ASSERT_EQ(selection.size(), 4u);
    EXPECT_EQ(selection[0], 1);  // one name on the stack
    EXPECT_EQ(selection[3], c.name);
  }
  // A pixel beside the cube hits nothing.
  glx.Camera.SetPosition(0, 0, 10);
  EXPECT_TRUE(glx.pick(5, 5).empty());
  EXPECT_EQ(glx.HitCount(), 0);
}

}  // namespace
}  // namespace qel::view::test

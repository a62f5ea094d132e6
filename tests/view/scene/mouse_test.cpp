// The mouse: the drags of each interaction mode and button, the pick's
// nearest name, the modes' pointers and their immediate acts.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

#include "scene_fixture.h"

namespace qel::view::test {
namespace {

// The view is 200 by 200, the eye at (0, 0, 10) looking at the origin with y up and extents ±10;
// redraws counts the control's repaint requests.
class Mouse : public SceneTest {
 protected:
  Mouse() {
    glx.setRepaintRequest([this] { ++redraws; });
    gl.Reshape(200, 200);
    gl.RRMAXAXES = 10;
    gl.InverseExtent = 0.1;
    glx.Camera.SetPosition(0, 0, 10);
    glx.Camera.SetTarget(0, 0, 0);
    glx.Camera.SetUp(0, 1, 0);
    glx.Camera.SetOrthoExtents(-10, 10, -10, 10);
  }
  std::array<double, 4> extents() const {
    std::array<double, 4> e{};
    glx.Camera.GetOrthoExtents(e[0], e[1], e[2], e[3]);
    return e;
  }
  // A press and one move with the same button and no shift; there is no release, so the drag stays
  // open.
  void drag(Integer button, Single x0, Single y0, Single x1, Single y1) {
    gl.MouseDown(button, 0, x0, y0);
    gl.MouseMove(button, 0, x1, y1);
  }
  int redraws = 0;
};

TEST_F(Mouse, AMoveWithNoButtonChangesAndRedrawsNothing) {
  gl.EditState(8);
  gl.MouseDown(1, 0, 100, 100);
  gl.MouseMove(0, 0, 150, 50);
  EXPECT_EQ(redraws, 0);
  EXPECT_EQ(glx.Camera.position(), (Point3f{0, 0, 10}));
  // The next drag starts from the press, not from the unhandled move.
  gl.MouseMove(1, 0, 110, 100);
  EXPECT_EQ(redraws, 1);
  const Single g = static_cast<Single>(std::sqrt(400.0));
  // A move of 10 pixels right from the press puts the eye at x = −10·0.0025·20 = −0.5.
  EXPECT_NEAR(glx.Camera.position()[0], -10 * 0.0025 * g, 1e-5);  // the eye goes left, the scene right
}

TEST_F(Mouse, DollyMakesOneStepPerMoveUpOrDown) {
  gl.EditState(7);
  struct Step {
    Single y;
    Single z;  // the eye's distance afterwards
  };
  gl.MouseDown(1, 0, 100, 100);
  // Each move that changes y makes one step whatever its length: up brings the eye 2 % nearer and
  // down takes it 2 % farther, so 10 becomes 9.8, 9.604 and then 9.79608; a move to the same y
  // changes nothing.
  const Step steps[] = {{100, 10}, {40, 9.8f}, {35, 9.8f * 0.98f}, {200, 9.8f * 0.98f * 1.02f}};
  for (const Step& s : steps) {
    gl.MouseMove(1, 0, 100, s.y);
    EXPECT_NEAR(glx.Camera.position()[2], s.z, 1e-5) << s.y;
  }
}

TEST_F(Mouse, OrthographicZoomNarrowsOrWidensTheExtentsAndRefusesToInvertThem) {
  gl.EditState(6);
  gl.InverseExtent = 0.5;  // a step of a tenth of the extents each side
  drag(1, 100, 100, 100, 90);
  EXPECT_EQ(extents(), (std::array<double, 4>{-8, 8, -8, 8}));
  // Moving back down by 5 pixels still makes one step, widening by a tenth of the 16 now shown, so
  // the right edge is at 9.6.
  gl.MouseMove(1, 0, 100, 95);
  EXPECT_NEAR(extents()[1], 8 + 16 * 0.1, 1e-12);
  gl.InverseExtent = 5;  // would cross: left as they were
  const auto before = extents();
  gl.MouseMove(1, 0, 100, 50);
  EXPECT_EQ(extents(), before);
}

TEST_F(Mouse, TheRightButtonPansInZoomModeDoesNothingInSelectModeAndZoomsOtherwise) {
  struct Case {
    Long mode;
    bool moved, zoomed;
  };
  // Each case resets the eye and the extents, then drags right with button 2.
  for (const Case c : {Case{6, true, false}, Case{1, false, false}, Case{8, false, true}, Case{12, false, true}}) {
    glx.Camera.SetPosition(0, 0, 10);
    glx.Camera.SetOrthoExtents(-10, 10, -10, 10);
    gl.EditState(c.mode);
    drag(2, 100, 100, 120, 80);
    EXPECT_EQ(glx.Camera.position() != (Point3f{0, 0, 10}), c.moved) << c.mode;
    EXPECT_EQ(extents()[1] != 10, c.zoomed) << c.mode;
  }
}

TEST_F(Mouse, PitchYawAndRollTurnTheCameraAboutTheTarget) {
  gl.EditState(11);
  // Here one pixel is one degree: a drag of 90 pixels left brings the eye from (0, 0, 10) to (10,
  // 0, 0), and 90 pixels up tilts it to y = −10 at the same distance.
  drag(1, 100, 100, 10, 100);  // 90 degrees of yaw
  EXPECT_NEAR(glx.Camera.position()[0], 10, 1e-4);
  EXPECT_NEAR(glx.Camera.position()[2], 0, 1e-4);
  glx.Camera.SetPosition(0, 0, 10);
  gl.EditState(10);
  drag(1, 100, 100, 100, 10);  // 90 degrees of pitch
  EXPECT_NEAR(glx.Camera.position()[1], -10, 1e-4);
  EXPECT_NEAR(std::hypot(glx.Camera.position()[1], glx.Camera.position()[2]), 10, 1e-4);
  glx.Camera.SetPosition(0, 0, 10);
  glx.Camera.SetUp(0, 1, 0);
  gl.EditState(12);
  drag(1, 150, 100, 150, 50);  // straight up right of centre: the angle of (0, 0.5)
  EXPECT_NEAR(std::abs(glx.Camera.up()[0]), 1, 1e-4);  // a quarter turn about the line of sight
}

TEST_F(Mouse, ADragOverAPickedObjectLeavesTheCameraStill) {
  gl.EditState(1);
  // With a picked name of 10 or more, a left drag holds the camera still yet still asks for one
  // redraw, and a release of button 2 ends the drag.
  gl.PickedName = 12;
  gl.MouseDown(1, 0, 100, 100);
  EXPECT_TRUE(gl.dragging());
  gl.MouseMove(1, 0, 140, 60);
  EXPECT_EQ(glx.Camera.position(), (Point3f{0, 0, 10}));
  EXPECT_EQ(redraws, 1);
  gl.MouseUp(2, 0, 140, 60);
  EXPECT_FALSE(gl.dragging());
  // A name below 10 does not hold the camera.
  gl.PickedName = 3;
  drag(1, 100, 100, 140, 100);
  EXPECT_TRUE(gl.dragging());
  EXPECT_NE(glx.Camera.position(), (Point3f{0, 0, 10}));
}

TEST_F(Mouse, PickKeepsTheNearestUsableNameAndTheFirstOfEqualDepths) {
  gl.InitGL();
  glx.Camera.SetPosition(0, 0, 10);
  glx.Camera.SetOrthoExtents(-5, 5, -5, 5);
  const auto square = [](GLuint name, float z) {
    glLoadName(name);
    glBegin(GL_QUADS);
    glVertex3f(-1, -1, z);
    glVertex3f(1, -1, z);
    glVertex3f(1, 1, z);
    glVertex3f(-1, 1, z);
    glEnd();
  };
  struct Case {
    std::function<void()> draw;
    Long name;
  };
  // The picks are made at the centre with the eye on +z: equal depths keep the first name drawn, a
  // nearer square wins over one drawn before it, 0xFFFFFFFF is passed over though it is nearer,
  // and nothing drawn gives 0.
  const Case cases[] = {
      {[&] { square(7, 0), square(8, 0); }, 7},
      {[&] { square(8, -1), square(7, 0); }, 7},
      {[&] { square(0xFFFFFFFFu, 1), square(9, 0); }, 9},
      {[] {}, 0},
  };
  for (const Case& c : cases) {
    forwarder.draw = c.draw;
    gl.Pick(glx.pick(100, 100));
    EXPECT_EQ(gl.PickedName, c.name);
  }
}

TEST_F(Mouse, ModesSetTheirPointersAndTheZoomModesActAtOnce) {
  struct Case {
    Long mode, pointer;
  };
  for (const Case c : {Case{1, 0}, Case{2, 210}, Case{6, 200}, Case{8, 201}, Case{12, 206}, Case{16, 0}}) {
    gl.EditState(c.mode);
    EXPECT_EQ(glx.MousePointer, c.pointer) << c.mode;
    EXPECT_EQ(gl.EditState(), c.mode);
  }
  // The first switch to mode 13 leaves mode 7's pointer, 202; a second call to 13 sets the
  // extents.
  gl.EditState(7);
  gl.EditState(13);
  EXPECT_EQ(glx.MousePointer, 202);  // unchanged
  gl.EditState(13);
  EXPECT_EQ(extents(), (std::array<double, 4>{-90, 90, -90, 90}));
  gl.EditState(14);
  EXPECT_EQ(extents(), (std::array<double, 4>{-30, 30, -30, 30}));
  gl.RRMAXAXES = 1;  // the half-extent is kept once set
  gl.EditState(14);
  EXPECT_EQ(extents()[1], 10);
  // A mode with no case of its own, such as 40, is still stored and read back.
  gl.EditState(40);
  EXPECT_EQ(gl.EditState(), 40);
}

TEST_F(Mouse, LightbackAlternatesAWhiteBackgroundWithTheOptionsOne) {
  opt.Colour[15] = 128, opt.Colour[16] = 0, opt.Colour[17] = 64;
  GLfloat clear[4];
  // Mode 15 alternates: first white with alpha 0, then the options' colours 15 to 17 divided by
  // 256 with alpha 1, so 128 gives 0.5 and 64 gives 0.25.
  gl.EditState(15);
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  EXPECT_EQ((std::array<GLfloat, 4>{clear[0], clear[1], clear[2], clear[3]}), (std::array<GLfloat, 4>{1, 1, 1, 0}));
  gl.EditState(15);
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  EXPECT_EQ((std::array<GLfloat, 4>{clear[0], clear[1], clear[2], clear[3]}),
            (std::array<GLfloat, 4>{0.5f, 0, 0.25f, 1}));
}

TEST_F(Mouse, SetCursorKeepsTheKnownShapesOnly) {
  struct Case {
    Long code, pointer;
  };
  // Of the codes tried, 5, 207 and 210 are kept, while 16, 150 and 208 give 0.
  for (const Case c : {Case{16, 0}, Case{210, 210}, Case{207, 207}, Case{208, 0}, Case{150, 0}, Case{5, 5}}) {
    gl.SetCursor(c.code);
    EXPECT_EQ(glx.MousePointer, c.pointer) << c.code;
  }
  // Code 99 given with a file name is kept, and the file becomes the pointer's icon.
  gl.SetCursor(99, "hand.cur");
  EXPECT_EQ(glx.MousePointer, 99);
  EXPECT_EQ(glx.MouseIcon, "hand.cur");
  gl.Grids(true);
  EXPECT_TRUE(gl.Grids());
}

}  // namespace
}  // namespace qel::view::test

// The keys that turn the camera: the view's own handler (with its guard
// against jumps across the target) and the second one, the I key and the
// up-vector letters.
#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace qel::view::test {
namespace {

// The arrow and page key codes as the handlers read them: 33 and 34 the page keys, 37 to 40 left,
// up, right and down.
constexpr Integer kPageUp = 33, kPageDown = 34, kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

// One key press: where the camera stands before it and where the handler must leave it.
struct TurnCase {
  Integer key;
  Point3f from, to;
};

// Each coordinate may miss by 2e-4 times one plus its expected size, so a zero still has room and
// 100 allows 0.0202.
void ExpectNear(const Point3f& actual, const Point3f& expected) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(actual[k], expected[k], 2e-4 * (1 + std::abs(expected[k]))) << k;
}

class KeyDownTurn : public SceneTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(KeyDownTurn, TurnsTheCameraOneStep) {
  const TurnCase& c = GetParam();
  glx.Camera.SetPosition(c.from[0], c.from[1], c.from[2]);
  Integer key = c.key;
  gl.KeyDown(key, 0);
  ExpectNear(glx.Camera.position(), c.to);
  EXPECT_EQ(key, c.key);
}

// The expected values follow a turn whose sine is 0.01 and cosine 0.99995: Left from (0, 100, 50)
// gives y = 100·0.99995 + 50·0.01 = 100.495 and z = 50·0.99995 − 100·0.01 = 48.9975.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyDownTurn,
    ::testing::Values(TurnCase{kLeft, {0, 100, 50}, {0, 100.494999f, 48.997500f}},
                      TurnCase{kRight, {0, 100, 50}, {0, 99.494999f, 50.997500f}},
                      // On the y axis: both ways move z to the positive side.
                      TurnCase{kLeft, {0, 100, 0}, {0, 99.995f, 0.99999f}},
                      TurnCase{kRight, {0, 100, 0}, {0, 99.995f, 1.0f}},
                      // z would cross to +100.295: 5 % farther out instead.
                      TurnCase{kLeft, {0, 30, -100}, {0, 28.998500f, -105}},
                      // x keeps its negative side.
                      TurnCase{kUp, {-50, 0, 50}, {-50.497500f, 0, 49.497500f}},
                      TurnCase{kPageUp, {30, 40, 5}, {30.398500f, 39.698f, 5}},
                      // On the turning axis: nothing moves.
                      TurnCase{kPageDown, {0, 0, 7}, {0, 0, 7}},
                      // Any other key sets the camera where it is.
                      TurnCase{65, {1, 2, 3}, {1, 2, 3}}));

// From x = 10, a move to 10.5 is kept, while a move to −10.2 across zero comes back as 10.5, 5 %
// beyond the old value, as the KeyDown case with z at −100 ends at −105; from 0, a move to 0.9 is
// kept.
TEST(NoSteps, KeepsASmallStepAndTurnsAJumpAcrossTheTargetIntoAStepBack) {
  struct Case {
    Single x, xx, result;
  };
  for (const Case c : {Case{10, 10.5f, 10.5f}, Case{10, -10.2f, 10.5f}, Case{10, 25, -25}, Case{0, 0.9f, 0.9f}}) {
    EXPECT_FLOAT_EQ(ClassGl::noSteps(c.x, c.xx, "unused"), c.result) << c.x << " " << c.xx;
  }
}

class KeyDownI : public SceneTest {};

TEST_F(KeyDownI, SetsOrClearsTheRealIsoMarkAndChoosesTheOrbit) {
  struct Case {
    Integer shift;
    const char* mark;
  };
  // The cases run in order on one fixture, so the shifted press is seen clearing the mark and
  // RealIsoOn that the first press set.
  for (const Case c : {Case{0, "REAL_ISO"}, Case{1, ""}}) {
    Integer key = 73;
    gl.KeyDown(key, c.shift);
    EXPECT_EQ(host.mark, c.mark);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(gl.cameraSteps.RealIsoOn, c.shift == 0);
    EXPECT_EQ(glx.Camera.target(), (Point3f{0, 0, 0}));
    EXPECT_EQ(glx.Camera.position()[1], 100);  // vertical y, as the orbit places it
  }
}

class KeyPressTest : public SceneTest {};

// Only lower-case letters act: 'Y' after 'x' leaves the up vector at (1, 0, 0), 'X' after 'y'
// leaves it at (0, 1, 0), and 'z' sets a vector of length 10.
TEST_F(KeyPressTest, LowerCaseLettersSetTheUpVector) {
  struct Case {
    char key;
    Point3f up;
  };
  glx.Camera.SetUp(0.5f, 0.5f, 0.5f);
  for (const Case c : {Case{'z', {0, 0, 10}}, Case{'x', {1, 0, 0}}, Case{'Y', {1, 0, 0}}, Case{'y', {0, 1, 0}},
                       Case{'X', {0, 1, 0}}}) {
    gl.KeyPress(c.key);
    EXPECT_EQ(glx.Camera.up(), c.up) << c.key;
  }
}

class KeyDownKTurn : public SceneTest, public ::testing::WithParamInterface<TurnCase> {};

// Shift 0 and 1 must give the same position; the camera is placed anew before each press.
TEST_P(KeyDownKTurn, TurnsTheCameraAboutOneAxisKeepingTheOtherSide) {
  const TurnCase& c = GetParam();
  for (const Integer shift : {0, 1}) {
    glx.Camera.SetPosition(c.from[0], c.from[1], c.from[2]);
    Integer key = c.key;
    gl.KeyDownK(key, shift);
    ExpectNear(glx.Camera.position(), c.to);
    EXPECT_EQ(key, c.key);
  }
}

// Up from (3, 0, 4) turns in the x-z plane: x = 3·0.99995 − 4·0.01 = 2.95985, z = 4·0.99995 +
// 3·0.01 = 4.0298; Left and Right from (0, 10, 0) both end at (0, 9.9995, 0.1).
INSTANTIATE_TEST_SUITE_P(Keys, KeyDownKTurn,
                         ::testing::Values(TurnCase{kLeft, {1, 0, -10}, {1, -0.1f, 9.9995f}},
                                           TurnCase{kLeft, {0, 10, 0}, {0, 9.9995f, 0.1f}},
                                           TurnCase{kRight, {0, 10, 0}, {0, 9.9995f, 0.1f}},
                                           TurnCase{kUp, {3, 0, 4}, {2.959850f, 0, 4.029800f}},
                                           TurnCase{kDown, {3, 0, 4}, {3.039850f, 0, 3.969800f}},
                                           TurnCase{kPageDown, {4, 3, 7}, {4.029800f, 2.959850f, 7}},
                                           TurnCase{kPageUp, {0, 0, 5}, {0, 0, 5}},
                                           TurnCase{65, {1, 2, 3}, {1, 2, 3}}));

}  // namespace
}  // namespace qel::view::test

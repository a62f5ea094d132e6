#include "numerics/planet_positions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "numerics/constants.h"
#include "support/scripted_port.h"

namespace qel {
namespace {

constexpr double kAu = 1.5e11;
constexpr double kA = 1.00000023;
constexpr double kE = 0.01675104;

double Length(const Vec3& v) { return std::sqrt(v(1) * v(1) + v(2) * v(2) + v(3) * v(3)); }

class PlanetPositionsTest : public ::testing::Test {
 protected:
  test::ScriptedPort port;
  LibraryState state;
  Env env{port, state};
  Vec3 helio, geo;
};

TEST_F(PlanetPositionsTest, SunAtTheStartOfTheElements) {
  PlanetPositions(env, 0, kBodySun, 0, helio, geo);
  EXPECT_EQ(helio, Vec3(0, 0, 0));
  EXPECT_EQ(geo(3), 0);

  // Mean longitude 4.8689 rad plus the equation of centre, from Kepler's
  // equation solved here by Newton's method.
  const double M = 4.8689 - 4.9085;
  double E = M;
  for (int k = 0; k < 20; ++k) E -= (E - kE * std::sin(E) - M) / (1 - kE * std::cos(E));
  const double v = 2 * std::atan(std::sqrt((1 + kE) / (1 - kE)) * std::tan(E / 2));
  double lon = std::atan2(geo(2), geo(1));
  if (lon < 0) lon += 2 * kPi;
  EXPECT_NEAR(lon, 4.9085 + v, 1e-12);
  // The equation of centre to second order in e.
  EXPECT_NEAR(lon - 4.8689, 2 * kE * std::sin(M) + 1.25 * kE * kE * std::sin(2 * M), 1e-6);
  EXPECT_NEAR(Length(geo), kAu * kA * (1 - kE * std::cos(E)), 1e-3);
}

TEST_F(PlanetPositionsTest, MoonOverManyDates) {
  const double nearest = 6378137 / std::sin(0.899 * kPi / 180);
  const double farthest = 6378137 / std::sin(1.0026 * kPi / 180);
  for (double T = -20000; T < 60000; T += 97.3) {
    SCOPED_TRACE(T);
    PlanetPositions(env, T, kBodyMoon, 0, helio, geo);
    const double r = Length(geo);
    EXPECT_GT(r, 3.6e8);
    EXPECT_LT(r, 4.1e8);
    EXPECT_GE(r, farthest * (1 - 1e-12));
    EXPECT_LE(r, nearest * (1 + 1e-12));

    // helio - geo is the Earth seen from the Sun, at AU a (1 - e cos E).
    const Vec3 earth(helio(1) - geo(1), helio(2) - geo(2), helio(3) - geo(3));
    EXPECT_NEAR(Length(earth), kAu * kA * (1 - kE * std::cos(state.planetKeplerE)), 1e-3);

    // The Earth seen from the Sun is the Sun seen from the Earth, reversed.
    Vec3 sunHelio, sun;
    PlanetPositions(env, T, kBodySun, 0, sunHelio, sun);
    EXPECT_EQ(sun(3), 0);
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(earth(k), -sun(k), 1.0);
  }
}

// The Moon's direction and distance against a separate evaluation of the
// same series (tests/numerics/moon_series_reference.py, run once; its
// numbers below): longitude and latitude in radians, distance in metres.
// One unit in the last digit of any single constant of the series moves
// the Moon at one of these dates by 0.6 m or more, 1.6E-9 rad as seen from
// the Earth, far beyond the tolerances.
TEST_F(PlanetPositionsTest, MoonDirectionAndDistanceAgreeWithASeparateEvaluation) {
  struct Reference {
    double T, longitude, latitude, distance;
  };
  const Reference references[] = {
      {-20000.5, 0.41845769147144551, 0.021462447820037003, 377976305.70472807},
      {0.0, 0.59583349688016685, 0.041474152226118811, 365465540.05707252},
      {12345.678, 6.0522780904281532, 0.056363669735394174, 367850242.71942383},
      {36525.0, 5.8760968773464697, -0.072415957744945081, 401817443.94796675},
      {45000.25, 1.0743913985321782, 0.066172977934037161, 376105196.56561607},
      {58000.75, 6.14961557146286, -0.075507661083008493, 364527107.04764682},
  };
  for (const Reference& ref : references) {
    SCOPED_TRACE(ref.T);
    PlanetPositions(env, ref.T, kBodyMoon, 0, helio, geo);
    double longitude = std::atan2(geo(2), geo(1));
    if (longitude < 0) longitude += 2 * kPi;
    const double latitude = std::atan2(geo(3), std::hypot(geo(1), geo(2)));
    EXPECT_NEAR(longitude, ref.longitude, 1e-11);
    EXPECT_NEAR(latitude, ref.latitude, 1e-11);
    EXPECT_NEAR(Length(geo), ref.distance, 1e-3);
  }
}

TEST_F(PlanetPositionsTest, RepeatedDateKeepsTheEarthVector) {
  const double T = 45000.25;
  PlanetPositions(env, T, kBodyMoon, 0, helio, geo);
  Vec3 helio2, geo2;
  PlanetPositions(env, T, kBodyMoon, 0, helio2, geo2);
  EXPECT_EQ(helio2, helio);
  EXPECT_EQ(geo2, geo);

  // The same T reuses the kept vector; another T computes it afresh.
  state.planetEarthHelio = {1, 2, 3};
  PlanetPositions(env, T, kBodyMoon, 0, helio2, geo2);
  EXPECT_EQ(helio2, Vec3(geo(1) + 1, geo(2) + 2, geo(3) + 3));
  PlanetPositions(env, T + 1, kBodyMoon, 0, helio2, geo2);
  EXPECT_GT(Length(Vec3(helio2(1) - geo2(1), helio2(2) - geo2(2), helio2(3) - geo2(3))), 1e11);
  EXPECT_EQ(state.planetEarthT, T + 1);

  Vec3 sun1, sun2;
  PlanetPositions(env, T, kBodySun, 0, helio, sun1);
  PlanetPositions(env, T, kBodySun, 0, helio, sun2);
  EXPECT_EQ(sun1, sun2);
}

TEST_F(PlanetPositionsTest, OtherBodiesAreAtTheOrigin) {
  helio = Vec3(1, 2, 3);
  geo = Vec3(4, 5, 6);
  PlanetPositions(env, 100, 3, 0, helio, geo);
  EXPECT_EQ(helio, Vec3(0, 0, 0));
  EXPECT_EQ(geo, Vec3(0, 0, 0));
}

}  // namespace
}  // namespace qel

#pragma once
// The values of pi the engine uses: each procedure keeps the one it was
// written with, since results are compared digit for digit.
namespace qel {

// Angle and planet routines: the double nearest to 3.14159265358979.
constexpr double kPi14 = 3.14159265358979;
// Driver, geometry, plume, heat flux, sputtering; the view's colour scale,
// trackball, Sun and scene turns.
constexpr double kPi = 3.141592653589793;
// Scene drawing.
constexpr double kPiScene = 3.14159;

// One degree in radians, from kPi: degrees are multiplied by it, radians divided.
constexpr double kDegree = kPi / 180;
static_assert(kDegree == 0.017453292519943295);

}  // namespace qel

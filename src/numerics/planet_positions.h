#pragma once
// Low-precision positions of the Sun and the Moon for the 3D view's scene.
#include "numerics/library_state.h"
#include "numerics/vec3.h"

namespace qel {

// Body numbers the view asks for.
constexpr double kBodySun = 0;
constexpr double kBodyMoon = 31;

// Positions at T (days from 1900-12-31 0 h) in the ecliptic frame of the date,
// in metres: helio as seen from the Sun, geo as seen from the Earth.
//   body 0 (Sun):   helio = 0, geo = the Sun (z = 0).
//   body 31 (Moon): geo = the Moon, helio = geo + the Earth's heliocentric vector.
//   any other body: helio = geo = 0.
// third is not used. The last Sun and Earth vectors and Kepler's last
// eccentric anomaly are kept in env.state; a repeated T reuses the Earth's.
void PlanetPositions(Env& env, double T, double body, double third, Vec3& helio, Vec3& geo);

}  // namespace qel

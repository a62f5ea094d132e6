#include "numerics/planet_positions.h"

#include <cmath>

#include "numerics/constants.h"

namespace qel {

namespace {

// The astronomical unit as these elements were fitted with (not the IAU value).
constexpr double kAu = 1.5e11;
constexpr double kEarthRadius = 6378137;

// Mean orbital elements at T = 0 and their daily rates.
struct OrbitElements {
  double L0;     // mean longitude (rad)
  double n;      // mean daily motion (rad/day)
  double a;      // semi-major axis (AU)
  double P0;     // longitude of perihelion (rad)
  double Pdot;   // its daily change
  double N0;     // longitude of the ascending node (rad)
  double Ndot;   // its daily change
  double e;      // eccentricity
  double i;      // inclination (rad)
  int K;         // Kepler's equation gets 2 K + 1 iterations
};

// The Sun's apparent orbit round the Earth; the Earth's orbit round the Sun
// is the same ellipse turned by half a turn.
constexpr OrbitElements kSunOrbit{4.8689, 0.0172027914, 1.00000023, 4.9085, 8.1856E-07, 0, 0, 0.01675104, 0, 3};

// Position on the orbit at T. The iteration of Kepler's equation starts
// from the eccentric anomaly of the previous solution.
std::array<double, 3> OrbitPosition(LibraryState& state, const OrbitElements& el, double T, bool earth) {
  const double P = el.P0 + el.Pdot * T;
  const double L = el.L0 + el.n * T;
  const double M = L - P;
  const double N = el.N0 + el.Ndot * T;

  double E = state.planetKeplerE;
  for (int k = 0; k < 2 * el.K + 1; ++k) E = M + el.e * std::sin(E);
  state.planetKeplerE = E;

  const double v = 2 * std::atan(std::sqrt((1 + el.e) / (1 - el.e)) * std::tan(E / 2));
  const double u = (P - N) + v;
  double w;
  if (std::cos(u) == 0) {
    w = u;
  } else {
    w = std::atan(std::tan(u) * std::cos(el.i));
    if (std::cos(u) < 0) w = w + kPi14;
  }
  double l = w + N;
  if (earth) l = l + kPi14;
  const double b = std::atan(std::sin(w) * std::tan(el.i));
  const double r = kAu * el.a * (1 - el.e * std::cos(E));
  return {r * std::cos(b) * std::cos(l), r * std::cos(b) * std::sin(l), r * std::sin(b)};
}

// The Moon from the Earth: its mean elements and the main periodic terms.
std::array<double, 3> MoonPosition(double T) {
  const double Lm = 0.57999 + 0.229971503 * T;
  const double Mm = 0.3193 + 0.228027133 * T;
  const double Nm = 4.1867 - 0.00092422 * T;
  const OrbitElements& s = kSunOrbit;
  const double Ps = s.P0 + s.Pdot * T;
  const double Ls = s.L0 + s.n * T;
  const double Ms = Ls - Ps;
  const double D = Lm - Ls;
  const double F = Lm - Nm;

  double lon = Lm;
  lon = lon + 0.1098 * std::sin(Mm);
  lon = lon + 0.003728 * std::sin(2 * Mm);
  lon = lon + 0.01149 * std::sin(2 * D);
  lon = lon - 0.003329 * std::sin(Ms);
  lon = lon + 0.02224 * std::sin(2 * D - Mm);
  lon = lon - 0.001945 * std::sin(2 * F);
  lon = lon + 0.001026 * std::sin(2 * D - 2 * Mm);
  lon = lon + 0.0009983 * std::sin(2 * D - Mm - Ms);
  lon = lon + 0.0009903 * std::sin(2 * D + Mm);
  lon = lon + 0.0008011 * std::sin(2 * D - Ms);
  lon = lon + 0.0007156 * std::sin(Mm - Ms);
  lon = lon - 0.0005323 * std::sin(Mm + Ms);
  lon = lon - 0.0006074 * std::sin(D);

  double lat = 0.08995 * std::sin(F);
  lat = lat + 0.0049 * std::sin(Mm + F);
  lat = lat + 0.00485 * std::sin(Mm - F);
  lat = lat + 0.003 * std::sin(2 * D - F);
  lat = lat + 0.00097 * std::sin(2 * D - Mm + F);
  lat = lat + 0.0008 * std::sin(2 * D - Mm - F);
  lat = lat + 0.00057 * std::sin(2 * D + F);

  const double parallax = (0.9508 + 0.0518 * std::cos(Mm)) * kPi14 / 180;
  const double r = kEarthRadius / std::sin(parallax);
  return {r * std::cos(lat) * std::cos(lon), r * std::cos(lat) * std::sin(lon), r * std::sin(lat)};
}

}  // namespace

void PlanetPositions(Env& env, double T, double body, double /*third*/, Vec3& helio, Vec3& geo) {
  LibraryState& st = env.state;
  if (body == kBodySun) {
    // The Sun is always recomputed, so the kept T is dropped first.
    st.planetSunKept = false;
    st.planetSunGeo = OrbitPosition(st, kSunOrbit, T, false);
    st.planetSunT = T;
    st.planetSunKept = true;
    geo = Vec3(st.planetSunGeo[0], st.planetSunGeo[1], 0);
    helio = Vec3(0, 0, 0);
    return;
  }
  if (body == kBodyMoon) {
    const auto moon = MoonPosition(T);
    geo = Vec3(moon[0], moon[1], moon[2]);
    if (!st.planetEarthKept || st.planetEarthT != T) {
      st.planetEarthHelio = OrbitPosition(st, kSunOrbit, T, true);
      st.planetEarthT = T;
      st.planetEarthKept = true;
    }
    for (int k = 1; k <= 3; ++k) helio(k) = geo(k) + st.planetEarthHelio[static_cast<std::size_t>(k - 1)];
    return;
  }
  // No other body is tabled: both positions are the origin.
  helio = Vec3(0, 0, 0);
  geo = Vec3(0, 0, 0);
}

}  // namespace qel

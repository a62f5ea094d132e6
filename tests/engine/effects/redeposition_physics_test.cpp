// A plate eroding under the beam and a second plate facing it: the second
// receives the eroded volume times the share of the emission law it subtends.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "redep_rig.h"

namespace qel {
namespace {

using test::RedepRig;

constexpr double kPi = 3.141592653589793;

// Nodes and weights of the n-point Gauss-Legendre rule on [-1, 1].
void GaussLegendre(int n, std::vector<double>& x, std::vector<double>& w) {
  x.assign(static_cast<std::size_t>(n), 0);
  w.assign(static_cast<std::size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    double z = std::cos(kPi * (i + 0.75) / (n + 0.5)), dp = 0;
    for (int it = 0; it < 100; ++it) {
      double p0 = 1, p1 = z;
      for (int k = 2; k <= n; ++k) {
        const double p2 = ((2 * k - 1) * z * p1 - (k - 1) * p0) / k;
        p0 = p1;
        p1 = p2;
      }
      dp = n * (z * p1 - p0) / (z * z - 1);
      const double dz = p1 / dp;
      z -= dz;
      if (std::fabs(dz) < 1e-15) break;
    }
    x[static_cast<std::size_t>(i)] = z;
    w[static_cast<std::size_t>(i)] = 2 / ((1 - z * z) * dp * dp);
  }
}

// The share of the emission (beta + 1) / (2 pi) cos^beta of a uniformly
// emitting side x side square that lands on the same square at height h
// above it, facing it: the law integrated over both squares, divided by the
// emitter's area.
double SubtendedShare(double beta, double side, double h) {
  std::vector<double> x, w;
  GaussLegendre(16, x, w);
  const double half = side / 2;
  double sum = 0;
  for (std::size_t a = 0; a < x.size(); ++a)
    for (std::size_t b = 0; b < x.size(); ++b)
      for (std::size_t c = 0; c < x.size(); ++c)
        for (std::size_t d = 0; d < x.size(); ++d) {
          const double dx = half * (x[a] - x[c]), dy = half * (x[b] - x[d]);
          const double r2 = dx * dx + dy * dy + h * h, r = std::sqrt(r2);
          const double cosine = h / r;
          sum += w[a] * w[b] * w[c] * w[d] * (beta + 1) / (2 * kPi) * std::pow(cosine, beta) * cosine / r2;
        }
  return sum * std::pow(half, 4) / (side * side);
}

// The diffuse view factor between two facing, aligned squares, for the
// cosine law (beta 1).
double ViewFactor(double side, double h) {
  const double X = side / h, Y = side / h;
  const double a = std::sqrt((1 + X * X) * (1 + Y * Y) / (1 + X * X + Y * Y));
  return 2 / (kPi * X * Y) *
         (std::log(a) + X * std::sqrt(1 + Y * Y) * std::atan(X / std::sqrt(1 + Y * Y)) +
          Y * std::sqrt(1 + X * X) * std::atan(Y / std::sqrt(1 + X * X)) - X * std::atan(X) - Y * std::atan(Y));
}

TEST(RedepositionPhysics, IntegratedShareMatchesTheViewFactorOfTheCosineLaw) {
  EXPECT_NEAR(SubtendedShare(1, 1, 1), ViewFactor(1, 1), 1e-7);
  EXPECT_NEAR(ViewFactor(1, 1), 0.19982, 1e-5);
}

TEST(RedepositionPhysics, FacingPlateReceivesTheErodedVolumeTimesTheShareItSubtends) {
  // Aluminium under xenon ions at normal incidence: Y atoms per ion, current
  // density J, singly charged.
  const double M = 26.98, density = 2700, Y = 0.5, J = 1.0, Z = 1;
  const double erosion = (M / 1000) * Y * J / (Z * test::kCharge * test::kAvogadro * density);
  constexpr Long N = 32;
  const double side = 1, height = 1, h = side / N;
  for (double beta : {1.0, 2.0, 0.5}) {
    SCOPED_TRACE(beta);
    RedepRig rig(2, N, 1);
    rig.plate(1, N, N, -side / 2, -side / 2, 0, h, 1, 1, beta);
    rig.plate(2, N, N, -side / 2, -side / 2, height, h, -1);
    // The pass hands the redeposition each cell's sputtering field.
    rig.emitAll(1, 0);
    for (Long i = 1; i <= N; ++i)
      for (Long j = 1; j <= N; ++j) {
        rig.t.cells.set(1, i, j, cellfield::Sputtering, static_cast<float>(erosion));
        rig.emitRate(i, j) = rig.f(1, i, j, cellfield::Sputtering);
      }
    rig.redeposit(1, "Al");
    double eroded = 0, received = 0;
    for (Long i = 1; i <= N; ++i)
      for (Long j = 1; j <= N; ++j) {
        eroded += rig.emitRate(i, j) * rig.f(1, i, j, cellfield::Area);
        received += rig.f(2, i, j, cellfield::Redeposition) * rig.f(2, i, j, cellfield::Area);
      }
    const double expected = eroded * SubtendedShare(beta, side, height);
    EXPECT_NEAR(received, expected, 0.02 * expected);
  }
}

}  // namespace
}  // namespace qel

/*
 * Builds the radio-propagation summary of the volume layers in three passes over the layers. The
 * first pass accumulates each cell column's integrals of density and of density squared into that
 * column's row 0, along with the total area and the area-weighted density. The second pass
 * averages the columns into each layer's header and tracks extremes over all columns. The third
 * pass averages the layers, weighted by first-cell area, then derives the dispersion terms and the
 * 10 GHz phase shift and writes the text.
 */
#include "engine/effects/volume_report.h"

#include <algorithm>
#include <vector>

#include "engine/core/cell_fields.h"
#include "engine/core/pass_scope.h"
#include "numerics/number_format.h"

namespace qel {

namespace {

namespace cf = cellfield;

// Where the report keeps its sums: per column in (p, i, 0, f), per primitive
// in the header.
constexpr int kDensityIntegral = 24;  // S1 (m-2)
constexpr int kSquareIntegral = 25;   // S2 (m-5)
// A volume layer's length element along the signal's path (m).
constexpr int kPathElement = headerfield::Step2;

const Text kIndent(10, ' ');

// a / b, or 0 when there is nothing to divide by.
double AverageOr0(double a, double b) { return b != 0 ? a / b : 0; }

}  // namespace

void VolumeDensityAverages(Env& env, CellTable& cells, const VbArray<Text, 1>& primNames, Long thrPrim, double pi,
                           Long nPrimSurf, Long nModelLines, Text& volumeReport) {
  // When nPrimSurf exceeds nModelLines there are no layers: every average comes out 0, the maxima
  // stay 0 and the minima stay at their large starting values.
  std::vector<Long> layers;
  for (Long p = nPrimSurf; p <= nModelLines; ++p)
    if (p != thrPrim) layers.push_back(p);

  // Column integrals, the total area and the density times area.
  double area = 0, densityArea = 0;
  for (Long p : layers) {
    const CellCounts n = ReadCellCounts(cells, p);
    const double dl = cells.header(p, kPathElement);
    for (Long i = 1; i <= n.nx; ++i) {
      // The sums live in the table itself, so they are zeroed before accumulating. Each addition
      // is stored as a Single, which rounds the running sum at every cell.
      cells.set(p, i, 0, kDensityIntegral, 0);
      cells.set(p, i, 0, kSquareIntegral, 0);
      for (Long j = 1; j <= n.ny; ++j) {
        const double d = cells(p, i, j, cf::Density);
        const double a = cells(p, i, j, cf::Area);
        cells.set(p, i, 0, kDensityIntegral, static_cast<float>(cells(p, i, 0, kDensityIntegral) + d * dl));
        cells.set(p, i, 0, kSquareIntegral, static_cast<float>(cells(p, i, 0, kSquareIntegral) + d * d * dl));
        area = area + a;
        densityArea = densityArea + d * a;
      }
    }
  }

  // Means over the columns, extremes over every column.
  double maxS1 = 0, minS1 = 1E+60, maxS2 = 0, minS2 = 1E+120;
  for (Long p : layers) {
    const CellCounts n = ReadCellCounts(cells, p);
    double sum1 = 0, sum2 = 0;
    for (Long i = 1; i <= n.nx; ++i) {
      const double s1 = cells(p, i, 0, kDensityIntegral);
      const double s2 = cells(p, i, 0, kSquareIntegral);
      sum1 = sum1 + s1;
      sum2 = sum2 + s2;
      if (s1 > maxS1) maxS1 = s1;
      if (s1 < minS1) minS1 = s1;
      if (s2 > maxS2) maxS2 = s2;
      if (s2 < minS2) minS2 = s2;
    }
    // A layer with no columns gets 0 rather than a division by zero.
    cells.set(p, 0, 0, kDensityIntegral, static_cast<float>(AverageOr0(sum1, n.nx)));
    cells.set(p, 0, 0, kSquareIntegral, static_cast<float>(AverageOr0(sum2, n.nx)));
  }

  // The layers weighted by the area of their first cell.
  double weights = 0, weighted1 = 0, weighted2 = 0;
  for (Long p : layers) {
    const double a11 = cells(p, 1, 1, cf::Area);
    weights = weights + a11;
    weighted1 = weighted1 + a11 * cells.header(p, kDensityIntegral);
    weighted2 = weighted2 + a11 * cells.header(p, kSquareIntegral);
  }
  const double meanS1 = AverageOr0(weighted1, weights);
  const double meanS2 = AverageOr0(weighted2, weights);
  const double densityAverage = AverageOr0(densityArea, area);

  // The phase is (K1·S1/f + K2·S2/f³)·180/π in degrees with f = 1e10 Hz. For example, with meanS1
  // = 1e16 m-2, K1 ≈ 8.48e-7 gives 0.848 rad from the first term, about 48.6 degrees.
  const double K1 = 81 * pi / 3E+8;
  const double K2 = 3.0 / 4 * 6561 * pi / 3E+8;
  const double f = 1E+10;
  const double phase = (K1 * meanS1 / f + K2 * meanS2 / (f * f * f)) * 180 / pi;
  const double phaseMax = (K1 * maxS1 / f + K2 * maxS2 / (f * f * f)) * 180 / pi;

  const auto F = [&](double v) { return FormatSig(env, v, 3); };
  const Text& fullName = primNames(nPrimSurf);
  // The last three characters are dropped, and a name shorter than three characters yields an
  // empty name.
  const Text name = fullName.size() < 3 ? Text() : fullName.substr(0, fullName.size() - 3);
  Text r = " Average #" + name + " =" + F(densityAverage) + " @ " + F(area) + " m\xB2";
  r += "\r" + kIndent + " Average in the volume, max min    K1(rd.Hz) = " + F(K1 * meanS1) + F(K1 * maxS1) +
       F(K1 * minS1) + " K2(rd.Hz3) = " + F(K2 * meanS2) + F(K2 * maxS2) + F(K2 * minS2);
  r += "\r" + kIndent + " Phase shift for Freq=10GHz " + F(phase) + " deg  (max " + F(phaseMax) +
       " deg ).              Average  integral(density.dl) " + F(meanS1) + " (m-2)";
  // The no-break substitution covers every blank, including the padding of the indent and of the
  // formatted numbers.
  std::replace(r.begin(), r.end(), ' ', '\xA0');
  volumeReport = r;
}

}  // namespace qel

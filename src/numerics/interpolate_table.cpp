/*
 * Finds the nearest rows at or below and at or above x in one pass over an unsorted table and
 * draws a straight line between them; NumberOf lets one template read double and Variant tables.
 */
#include "numerics/interpolate_table.h"

#include "numerics/warning_log.h"

namespace qel {

namespace {
double NumberOf(double v) { return v; }
double NumberOf(const Variant& v) { return v.toDouble(); }

template <typename T>
double Interpolate(UserPort& port, const VbArray<T, 2>& table, Long n, double x) {
  bool haveLow = false, haveHigh = false;
  double xLow = 0, yLow = 0, xHigh = 0, yHigh = 0;
  for (Long i = 1; i <= n; ++i) {
    double xi = NumberOf(table(i, 1));
    // Strict comparisons: among equal abscissas the first row wins.
    if (xi <= x && (!haveLow || xi > xLow)) {
      haveLow = true;
      xLow = xi;
      yLow = NumberOf(table(i, 2));
    }
    if (xi >= x && (!haveHigh || xi < xHigh)) {
      haveHigh = true;
      xHigh = xi;
      yHigh = NumberOf(table(i, 2));
    }
  }
  // Example with rows (1, 10) and (3, 30): x 2 gives 20 and x 5 holds 30. A NaN x matches no row
  // and takes the warning path.
  if (!haveLow && haveHigh) return yHigh;
  if (haveLow && !haveHigh) return yLow;
  if (!haveLow && !haveHigh) {
    ReportThenAbortPrompt(port, "Warning Interpolation This should never occur Except big wrong database");
    return 0;
  }
  // An x equal to a table abscissa picks the same row for both ends, so the average is that row's
  // y.
  if (xLow == xHigh) return (yLow + yHigh) / 2;
  return yLow + (x - xLow) * (yHigh - yLow) / (xHigh - xLow);
}
}  // namespace

double InterpolateTable(UserPort& port, const VbArray<double, 2>& table, Long n, double x) {
  return Interpolate(port, table, n, x);
}

double InterpolateTable(UserPort& port, const VbArray<Variant, 2>& table, Long n, double x) {
  return Interpolate(port, table, n, x);
}

}  // namespace qel

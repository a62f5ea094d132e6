// The shown window of the sequence: each index exists in point rows and in
// line rows, the second taken from the first in proportion to the two
// tables' row counts.
#include <cmath>

#include "numerics/vb_types.h"
#include "view/scene/class_gl.h"

namespace qel::view {

namespace {

// The line row of point row n, ties to even.
Long LineIndex(double n, Long nbLinePoints, Long nbPlotPoints) {
  return CLng(n * nbLinePoints / static_cast<double>(nbPlotPoints));
}

}  // namespace

void ClassGl::ChangeCURRINDEXI(double& Nbre_in, double& currentCURRINDEXI) {
  RedrawState = Nbre_in == currentCURRINDEXI ? 1 : 0;
  currentCURRINDEXI = PlotIndexHigh;
  PlotIndexHigh = CLng(Nbre_in);
  if (view_.nbPlotPoints != 0) view_.currIndexI = LineIndex(Nbre_in, view_.nbLinePoints, view_.nbPlotPoints);
  if (RedrawState == 0) currentCURRINDEXI = 0;
}

void ClassGl::ChangeCURRINDEXMINI(double& Nbre_in, double& currentCURRINDEXMINI) {
  if (Nbre_in == currentCURRINDEXMINI) RedrawState = 2;
  currentCURRINDEXMINI = PlotIndexLow;
  PlotIndexLow = CLng(Nbre_in);
  if (view_.nbPlotPoints != 0)
    view_.currIndexMini = LineIndex(Nbre_in, view_.nbLinePoints, view_.nbPlotPoints);
  if (RedrawState == 0) currentCURRINDEXMINI = 0;
}

}  // namespace qel::view

#pragma once
// Level lines of a field on a rectangular grid, traced cell by cell on whole
// cells (no centre point, no triangles), with one framed legend entry per
// labelled level at the right end of the plot: in the picture's right margin
// when the frame left one, stacked up from the grid's lower edge and kept
// inside the picture.
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"
#include "view/picture_surface.h"

namespace qel::view {

struct LevelRec {
  double LevelValue = 0;  // strictly increasing from one level to the next
  Long LineColor = 0;
  Long LineWidth = 0;  // pixels; 0 is taken as 1
  Text LabelText;      // blank: no legend entry
  Long LabelColor = 0;
  Long LabelFontSize = 0;  // points; raised to 7
};

// The error number of a rejected input.
constexpr int kConrecError = 1001;

// Draws the level lines of Z(i, j) at (X(i), Y(j)) on pic, whose scale the
// frame has set. ErrText is "" after a complete run, otherwise the
// description of the error that ended it ("Error in Input Parameters",
// "Error in Contour Levels", or a run-time error). Spare is not used.
void CONREC(PictureSurface& pic, const VbArray<double, 1>& X, const VbArray<double, 1>& Y, const VbArray<double, 2>& Z,
            VbArray<LevelRec, 1>& Levels, Text& ErrText, Long Spare);

// Pixels between the legend's frames and the picture's right edge.
constexpr double kLegendPadPixels = 3;

// The width in pixels of the legend column CONREC draws for these levels
// (its widest frame, with kLegendPadPixels on each side); 0 when no level
// has a label. The surface's settings are left as they were.
double LegendColumnPixels(PictureSurface& pic, const VbArray<LevelRec, 1>& Levels);

// Offsets (di, dj) of corner m of a cell: 1 (0, 0), 2 (0, 1), 3 (1, 0), 4 (1, 1);
// any other m leaves them.
void ConrecCorner(int m, int& di, int& dj);

}  // namespace qel::view

#pragma once
// The level-line (contour) plot of a field on a rectangular grid: frame,
// levels with their colours and legend labels, and the traced lines.
#include "numerics/library_state.h"
#include "numerics/user_port.h"
#include "numerics/variant.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"
#include "view/conrec.h"
#include "view/picture_surface.h"

namespace qel::view {

// The one line a plot of a quantity that is 0 on every cell shows in its frame.
inline constexpr const char* kNothingToDraw = "Nothing to draw: the quantity is 0 on every cell";

// Draws Z(i, j) at (X(i), Y(j)), all indexed from 1, with LevelCount levels
// spread over the field's range (its ends multiplied by MinFactor and
// MaxFactor). Transpose not 0 exchanges the axes. LabelFormat is the number
// pattern of the legend labels (" #.# W/m2"); with logScale 1 or more the
// field holds decimal logarithms and the labels show the values themselves.
// The frame leaves a margin on the right for the legend. Nothing is
// reported: a failing step is skipped and the rest drawn. A quantity 0 on
// every cell draws the frame and the line kNothingToDraw.
void LevelLines(Env& env, PictureSurface& Pic, const VbArray<double, 1>& X, const VbArray<double, 1>& Y,
                const VbArray<double, 2>& Z, double LevelCount, double MinFactor, double MaxFactor, const Text& XTitle,
                const Text& YTitle, const Text& PlotTitle, double Transpose, const Text& LabelFormat, double logScale);

// The levels from ZMin to ZMax, each value as FormatSig shows it with 3
// digits, coloured from the 1,280-colour palette, labelled with LabelFormat;
// when two labels would read the same, every label takes the fewest extra
// digits that tell them apart.
VbArray<LevelRec, 1> LevelLineLevels(Env& env, double ZMin, double ZMax, double LevelCount,
                                     const VbArray<Long, 1>& Palette, const Text& LabelFormat, double logScale);

// FormatSig of the two values, as a text Variant.
Variant FormatSigV(Env& env, const Variant& value, const Variant& digits);

// The smallest and largest Z(i, j) over the grid's points.
void MinMax2D(const VbArray<double, 1>& XGrid, const VbArray<double, 1>& YGrid, const VbArray<double, 2>& ZGrid,
              double& ZMin, double& ZMax);

// What the computation driver hands over (through the program, since the
// engine does not see the view) for the level-line plot of one primitive: the
// cell centres of its first row (X) and first column (Y), the plotted
// quantity per cell (decimal logarithms when logScale is 1 or more), the
// quantity's name and the label pattern " #.# " & its unit.
using LevelLineRequest = qel::LevelLineGrid;

// The driver's plot: ten levels, the whole range, the request's axis titles.
void DrawLevelLineRequest(Env& env, PictureSurface& pic, const LevelLineRequest& request);

}  // namespace qel::view

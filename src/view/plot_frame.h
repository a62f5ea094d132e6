#pragma once
// The frame of a level-line plot (rounded axis ranges, dotted grid, tick
// labels, arrowed axes through zero, titles), the small drawing wrappers the
// contouring uses, and the colour palettes.
#include <vector>

#include "numerics/library_state.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"
#include "view/picture_surface.h"

namespace qel::view {

// Most ticks drawn on one axis: a range tiny against its magnitude would
// otherwise never let the Single tick value move on.
constexpr int kMaxTicksPerAxis = 1000;

// The format an axis asks for when it wants the automatic choice.
extern const char* const kAutomaticAxisFormat;  // "#0.0##"

// Rewrites the range to its rounded ticks, scales the surface to it and
// draws the frame. pixels is measured into user units (absolute values);
// keepDrawing is the surface's drawing switch on return. A legend margin
// (at most half the picture) is left free on the right: the range fills the
// rest of the width, and no grid line nor tick label enters the margin.
void PlotFrame(Env& env, PictureSurface& pic, double& xMin, double& xMax, double& yMin, double& yMax, Text& xFormat,
               Text& yFormat, Long pixels, Single& pixelWidth, Single& pixelHeight, const Text& plotTitle,
               const Text& xTitle, const Text& yTitle, bool keepDrawing, double legendMarginPixels = 0);

// The tick rule of one axis, in Single: 5 to 10 intervals over d.
Single PlotTickStep(Single d);
// The range widened to whole steps (the quotients rounded to 3 decimals first).
void PlotRoundRange(double& lo, double& hi, Single step);
// The tick values from lo to hi + step / 10, accumulated in Single, a tick
// within 1/10000 step of zero made 0; stops when a tick no longer grows and
// after kMaxTicksPerAxis ticks.
std::vector<Single> PlotTickValues(double lo, double hi, Single step);

void PicScale(PictureSurface& pic, double x1, double y1, double x2, double y2);
void PicLine(PictureSurface& pic, double x1, double y1, double x2, double y2, double colour);
void PicPSet(PictureSurface& pic, double x, double y, double colour);

double CeilR8(double x);

// A rainbow colour from magenta through blue, cyan, green and yellow to red
// for value in lo..hi; red, green, blue are fractions 0..1. hi is rewritten
// to lo + 1 when both are equal.
void ValueToRGB(double value, double& red, double& green, double& blue, double& alpha, double lo, double& hi);

// The palette of n colours, indexed 0 to n - 1 (all black for a size it
// does not know).
VbArray<Long, 1> ColorPalette(Long n);

}  // namespace qel::view

// The overlay of a frame: the title lines and the colour legend, as boxes
// and texts in pixels that the GL control paints over the frame.
#include <cmath>

#include "view/scene/point_decimal.h"
#include "engine/core/plot_kind.h"
#include "numerics/number_format.h"
#include "view/data/colour_scale.h"
#include "view/scene/class_gl.h"

namespace qel::view {

namespace {

// All three channels at 255 in the overlay's R + G * 256 + B * 65536 packing.
constexpr Long kWhite = 16777215;

// A colour fraction as a 0..255 channel, ties to even.
Long Channel(double fraction) { return static_cast<Long>(std::nearbyint(fraction * 255)); }

}  // namespace

// The title text is cut at carriage returns into up to three lines, the third keeping everything
// past the second return; from ColourAxisMode 3 on, the lines stay empty. The legend then lists
// the colour scale's n levels, with level n on top.
void ClassGl::DrawGDI() {
  Env env{port_, library_};
  const Text title = TitleSep + "  " + view_.dataTitle;
  Text lines[3];
  if (opt_.ColourAxisMode < 3) {
    const auto first = title.find('\r');
    if (first == Text::npos) {
      lines[0] = title;
    } else {
      lines[0] = title.substr(0, first);
      const auto second = title.find('\r', first + 1);
      if (second == Text::npos) {
        lines[1] = title.substr(first + 1);
      } else {
        lines[1] = title.substr(first + 1, second - first - 1);
        lines[2] = title.substr(second + 1);
      }
    }
  }
  glx_.OverlayColour(kWhite);
  glx_.OverlayRole(OverlayItem::Role::TitleLine);
  glx_.OverlayText(0, 3, lines[0]);
  glx_.OverlayText(0, 23, lines[1]);
  glx_.OverlayText(0, 43, lines[2]);
  glx_.OverlayRole(OverlayItem::Role::Legend);
  glx_.OverlayFontSize(7);

  // The scale is asked here only for its level count n; maximum is set back to 1 before each later
  // call, so every level sees the same scale.
  double maximum = 1;
  const auto n =
      static_cast<Long>(ColorScale(0, 0, maximum, 0, opt_.ColorScaleMode, opt_.choice().logScale()).maxScale);
  const bool boxes = opt_.ColourAxisMode == 0 || opt_.ColourAxisMode == 1;
  const ViewState& v = view_;
  for (Long i = 1; i <= n; ++i) {
    // With n = 11, level 6 sits at 0.5; the top level is pinned to exactly 1.
    const double f = i == n ? 1.0 : static_cast<double>(i - 1) / (n - 1);
    maximum = 1;
    const ScaleColour c = ColorScale(f, 0, maximum, 0, opt_.ColorScaleMode, opt_.choice().logScale());
    const Long R = Channel(c.red), G = Channel(c.green), B = Channel(c.blue);
    glx_.OverlayColour(R + G * 256 + B * 65536);
    // Boxes step 8 pixels: level n at y 28, level 1 at 28 + 8 * (n - 1).
    if (boxes) glx_.OverlayBox(4, 28 + 8 * (n - i), 8, 28 + 8 * (n - i));
    // Both ends are labelled, plus each level with k = 3: levels 3, 8, 13, ... with a nonzero
    // ColorScaleMode, else 3, 9, 15, ...
    const Long k = opt_.ColorScaleMode != 0 ? i % 5 : i % 6;
    if (!(i == 1 || i == n || k == 3)) continue;
    const double fraction = static_cast<double>(i - 1) / (n - 1);
    double value = v.scaleMin + (v.scaleMax - v.scaleMin) * fraction;
    if (i == 1) value = v.scaleMin;
    if (i == n) value = v.scaleMax;
    Text label = FormatSig(env, value, 2);
    if (v.scaleMin != v.scaleMin2 || v.scaleMax != v.scaleMax2) {
      const double u = v.scaleMin2 + (v.scaleMax2 - v.scaleMin2) * fraction;
      label = FormatSig(env, u, 2) + (plotkind::IsSputteringPlot(opt_.choice().plotShown()) ? " (R sputt" : " (R ") +
              label + " ) ";
    }
    if (i == 1 && v.legendLogFlag == 1 && PointDecimal(label) != 0) {
      if (opt_.choice().logScale() == 1) label += " (i.e. =0 or <0)";
      if (opt_.choice().logScale() == 2) label += " (or  =0  or <0)";
    }
    if (boxes) glx_.OverlayText(8, 21 + 8 * (n - i), label);
    if (opt_.ColourAxisMode == 1 || opt_.ColourAxisMode == 2 || opt_.ColourAxisMode == 4) {
      // The label again along the three axes, in the level's colour.
      const double A = RRMAXAXES * (opt_.LengthAxisFactor != 0 ? opt_.LengthAxisFactor : 1);
      // a is 1 at level n and falls to 1 - (n - 1) / (3n) at level 1; for n = 10 that is 0.7 of A.
      const double a = 1 + static_cast<double>(i - n) / n / 3;
      const auto at = static_cast<Single>(A * a);
      // Text3D takes red as the highest byte, unlike the overlay.
      const Long colour3D = R * 65536 + G * 256 + B;
      glx_.Text3D(Font3D, label, 0, 0, at, 0.25, colour3D);
      glx_.Text3D(Font3D, label, 0, at, 0, 0.25, colour3D);
      glx_.Text3D(Font3D, label, at, 0, 0, 0.25, colour3D);
    }
  }
  glx_.OverlayFontSize(10);
}

}  // namespace qel::view

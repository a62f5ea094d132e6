#include "ui/form_resize_layout.h"

#include <cmath>

namespace qel::ui {

namespace {

// Rounded to the nearest whole twip (half to even), at least 1: a minimised
// or very small window still gives the view a valid size.
double AtLeastOne(double v) {
  const double r = std::nearbyint(v);
  return r < 1 ? 1 : r;
}

}  // namespace

FormResizeLayout Form_ResizeLayout(const FormResizeInput& in) {
  FormResizeLayout out;
  const double H = in.ScaleHeight;
  const double GlxH = AtLeastOne(H - in.toolbarHeight - in.statusBarHeight);
  const double W = AtLeastOne(in.ScaleWidth);
  if (in.FormLoaded == 1) {
    out.moveView = true;
    out.viewLeft = 0;
    out.viewTop = in.toolbarHeight;
    out.viewWidth = W;
    out.viewHeight = GlxH;
  }
  const double Y = in.statusBarHeight + GlxH;
  out.Combo1Top = Y;
  out.TextTempoTop = Y - in.TextTempo.height;
  out.Command6Top = Y - in.Command6.height - in.TextTempo.height;
  out.Command7 = {W - 1.5 * in.Command7.width, Y + in.Command7.height};
  out.Command8 = {W - 2.5 * in.Command8.width, Y + in.Command8.height};
  out.Command9 = {W - 3.5 * in.Command9.width, Y + in.Command9.height};
  // "Reset" never shows; "Auto Rotation" shows while a run turns a part.
  // Four pixels (60 twips) stay free before it.
  out.StatusTextRight = out.Command8.left - 60;
  return out;
}

}  // namespace qel::ui

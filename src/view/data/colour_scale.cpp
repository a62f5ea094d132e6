/*
 * Turns values into colours. ColorScale places colorNorm on the range as t from 0 to 1. The
 * palette chosen by colorScaleMode then sets the hue position tt, the saturation and the value,
 * and HSVtoRGB converts the resulting hue, as a fraction of a turn, to red, green and blue
 * fractions. RGBtoHSV goes the other way with hue in degrees, and Hexad clamps a channel fraction
 * to 0..255.
 */
#include "view/data/colour_scale.h"

#include <algorithm>
#include <cmath>

#include "numerics/constants.h"

namespace qel::view {

ScaleColour ColorScale(double colorNorm, double miniVALPen, double& maxiVALPen, double userMax, double colorScaleMode,
                       double logScale) {
  // Prevents a division by zero in t.
  if (miniVALPen == maxiVALPen) maxiVALPen = miniVALPen + 1;
  // Keep the ends just inside the range, so that they take the end colours.
  double x = colorNorm;
  if (x >= maxiVALPen) x = 0.99999999 * maxiVALPen;
  // With miniVALPen = 0, x becomes about 1e-8; with maxiVALPen = 10 the other end gives 9.9999999.
  if (x <= miniVALPen) x = 1.00000001 * miniVALPen + 1 - 0.99999999;
  const double t = std::abs((x - miniVALPen) / (maxiVALPen - miniVALPen));

  ScaleColour out;
  double hueOffset = 0.16, sat = 1, val = 1;
  // Later lines override earlier ones, so userMax only survives in mode 0. Modes 1 to 3 give 64
  // levels, 4 and 5 give 32 and mode 6 gives 26.
  out.maxScale = 32;
  if (userMax != 0) out.maxScale = userMax;
  if (colorScaleMode != 0) out.maxScale = 64;
  if (colorScaleMode >= 4) out.maxScale = 32;

  double tt = t;
  if (colorScaleMode == 1) {
    // Each half of the range sweeps the whole hue span; the lower half is slightly less saturated
    // and darker.
    if (t > 0.5) {
      tt = 2 * (t - 0.5);
      hueOffset = 0;
    } else {
      tt = 2 * t;
      hueOffset = 0.15;
      sat = 0.95;
      val = 0.85;
    }
  } else if (colorScaleMode == 2) {
    hueOffset = 0.15;
    sat = 0.94 + 0.06 * std::sin(64 * kPi * t + kPi / 4);
    val = sat;
  } else if (colorScaleMode == 3) {
    tt = 1 - t;
    hueOffset = 0.05;
    sat = (tt + 3) / 4;
    val = sat;
  } else if (colorScaleMode == 4) {
    tt = 1 - t;
  } else if (colorScaleMode == 5) {
    out.maxScale = 32;
    val = 0.85 + 0.15 * std::sin(32 * kPi * t + kPi / 4);
  } else if (colorScaleMode == 6) {
    // The level count is the sine's coefficient: the colours step back and
    // forth once per two levels, with one dark band near 24 of 26.
    out.maxScale = 26;
    tt = std::sin(26 * kPi * t + 3 * kPi / 2) < 0 ? t : 1 - t;
    val = std::abs(26 * t - 24) < 0.01 ? 0.75 : 0.9875 + 0.0125 * std::sin(26 * kPi * t + kPi / 4);
  }

  // With hueOffset 0.16, tt = 0 gives h = 0.84 and tt = 1 gives h = 0, which is red.
  const double h = std::abs(1 - (hueOffset + tt * (1 - hueOffset)));
  HSVtoRGB(0, sat, val, out.red, out.green, out.blue, h);
  if (logScale >= 1 && std::abs(tt - miniVALPen) < 0.02) out.red = out.green = out.blue = 0.75;
  return out;
}

void HSVtoRGB(double h360, double s, double V, double& r, double& g, double& b, double h1) {
  if (s == 0) {
    r = g = b = V;
    return;
  }
  // hh runs from 0 to 6: its whole part i picks the sector and f is the position inside it. For
  // example, h1 = 0.84 gives i = 5 and f = 0.04, which takes the last branch.
  const double hh = h1 == -1 ? h360 / 60 : 6 * h1;
  const double i = std::floor(hh);
  const double f = hh - i;
  const double p = V * (1 - s);
  const double q = V * (1 - f * s);
  const double u = V * (1 - (1 - f) * s);
  if (i == 0) {
    r = V, g = u, b = p;
  } else if (i == 1) {
    r = q, g = V, b = p;
  } else if (i == 2) {
    r = p, g = V, b = u;
  } else if (i == 3) {
    r = p, g = q, b = V;
  } else if (i == 4) {
    r = u, g = p, b = V;
  } else {
    r = V, g = p, b = q;
  }
}

void RGBtoHSV(double r, double g, double b, double& h, double& s, double& V) {
  const double hi = std::max({r, g, b});
  const double delta = hi - std::min({r, g, b});
  V = hi;
  s = hi != 0 ? delta / hi : 0;
  if (delta == 0) {
    h = 0;
    return;
  }
  if (r == hi) {
    h = (g - b) / delta;
  } else if (g == hi) {
    h = 2 + (b - r) / delta;
  } else {
    h = 4 + (r - g) / delta;
  }
  h *= 60;
  // A maximum in red with blue above green gives a negative hue, which is wrapped into 0..360.
  if (h < 0) h += 360;
}

double Hexad(double fraction) {
  double y = 255 * fraction;
  // Clamps the result so that fractions outside 0..1 still give a valid channel.
  if (y > 255) y = 255;
  if (y < 0) y = 0;
  return y;
}

}  // namespace qel::view

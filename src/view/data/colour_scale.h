#pragma once
// The colour arithmetic of the 3D view: a value on the legend's range to a
// colour of one of seven palettes, the HSV conversions behind it, and the
// 0..255 channel of a colour fraction.

namespace qel::view {

struct ScaleColour {
  double red = 0, green = 0, blue = 0;  // fractions 0..1
  double alpha = 1;
  double maxScale = 32;  // levels the legend draws
};

// colorNorm on miniVALPen..maxiVALPen in palette colorScaleMode (0..6).
// An empty range becomes miniVALPen..miniVALPen + 1, in the caller's
// maxiVALPen too. userMax, when not 0, asks for that many levels (palette 0
// only); with logScale 1 or more the values near the floor come out grey.
ScaleColour ColorScale(double colorNorm, double miniVALPen, double& maxiVALPen, double userMax, double colorScaleMode,
                       double logScale);

// Hue, saturation and value to red, green and blue fractions. The hue is h1
// as a fraction of a turn, or h360 in degrees when h1 is -1.
void HSVtoRGB(double h360, double s, double V, double& r, double& g, double& b, double h1);

// Red, green and blue fractions to a hue h in degrees (0 for a grey), a
// saturation s and a value V.
void RGBtoHSV(double r, double g, double b, double& h, double& s, double& V);

// A colour fraction as a 0..255 channel value, its fraction kept.
double Hexad(double fraction);

}  // namespace qel::view

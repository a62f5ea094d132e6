#include "view/readable_colour.h"

#include <algorithm>
#include <cmath>

#include "view/picture_surface.h"

namespace qel::view {

namespace {

// A channel 0..255 as its linear light.
double Linear(Long channel) {
  const double c = static_cast<double>(channel) / 255;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(Long colour) {
  const Long rgb = PictureSurface::rgbOf(colour);
  return 0.2126 * Linear(rgb & 0xFF) + 0.7152 * Linear((rgb >> 8) & 0xFF) + 0.0722 * Linear((rgb >> 16) & 0xFF);
}

// The colour a fraction f of the way to the target colour, rounded.
Long Mixed(Long colour, Long target, double f) {
  const auto channel = [&](int shift) {
    const auto from = static_cast<double>((colour >> shift) & 0xFF);
    const auto to = static_cast<double>((target >> shift) & 0xFF);
    return static_cast<Long>(std::lround(from + (to - from) * f));
  };
  return RGB(channel(0), channel(8), channel(16));
}

// Steps of the mix: 1/64 of the way each.
constexpr int kMixSteps = 64;

}  // namespace

double ContrastRatio(Long a, Long b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Long ReadableOn(Long colour, Long ground) {
  const Long rgb = PictureSurface::rgbOf(colour);
  if (ContrastRatio(rgb, ground) >= kReadableContrast) return rgb;
  const Long black = RGB(0, 0, 0), white = RGB(255, 255, 255);
  const Long target = ContrastRatio(black, ground) >= ContrastRatio(white, ground) ? black : white;
  for (int k = 1; k < kMixSteps; ++k) {
    const Long mixed = Mixed(rgb, target, static_cast<double>(k) / kMixSteps);
    if (ContrastRatio(mixed, ground) >= kReadableContrast) return mixed;
  }
  return target;
}

}  // namespace qel::view

#pragma once
// Twips, the unit of the window's design and of the driver's lengths, and
// screen pixels at 96 pixels per inch (15 twips to a pixel).
#include <cmath>

namespace qel::qt_edge {

inline constexpr double kTwipsPerPixel = 15;

// A length in twips as whole pixels, to the nearest (halves away from 0).
inline int PixelsOf(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

// A design length given in whole twips as whole pixels, the remainder
// dropped (the forms whose sizes are whole pixels in twips).
constexpr int WholePixelsOf(int twips) { return twips / static_cast<int>(kTwipsPerPixel); }

// Pixels as twips.
constexpr double TwipsOf(double pixels) { return pixels * kTwipsPerPixel; }

}  // namespace qel::qt_edge

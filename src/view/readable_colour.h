#pragma once
// A text colour that can be read on a ground: the colour itself when it
// stands out enough, else the nearest shade of it towards black or white
// that does. Colours are Longs red + 256 x green + 65536 x blue.
#include "numerics/vb_types.h"

namespace qel::view {

// The contrast of two colours as the ratio of their relative luminances
// (each plus 0.05), 1 to 21, the brighter over the darker.
double ContrastRatio(Long a, Long b);

// The least contrast at which small text reads.
constexpr double kReadableContrast = 4.5;

// colour when it reaches kReadableContrast on ground; otherwise colour
// mixed with black or white (whichever stands out more on ground) just
// enough to reach it.
Long ReadableOn(Long colour, Long ground);

}  // namespace qel::view

#pragma once
// The point-decimal reading of the view's texts: blanks, tabs and line
// feeds are ignored wherever they stand, then the longest leading decimal
// number is taken (0 when the text does not begin with one).
#include "numerics/locale_parse.h"
#include "numerics/vb_types.h"

namespace qel::view {

inline double PointDecimal(const Text& text) { return LeadingNumberSkippingBlanks(text); }

}  // namespace qel::view

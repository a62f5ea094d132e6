#pragma once
// The point-decimal reading of the view's texts: blanks, tabs and line
// feeds are ignored wherever they stand, then the longest leading decimal
// number is taken (0 when the text does not begin with one).
#include "numerics/locale_parse.h"
#include "numerics/vb_types.h"

namespace qel::view {

inline double PointDecimal(const Text& text) {
  Text kept;
  kept.reserve(text.size());
  for (const char ch : text)
    if (ch != ' ' && ch != '\t' && ch != '\n') kept += ch;
  return LeadingNumber(kept);
}

}  // namespace qel::view

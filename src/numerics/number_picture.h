#pragma once
// Numbers written through a picture such as "##0.0E+00", "#0.##", "000" or
// " 0. ; -0. ": the formatting language of result files, messages and keys.
//
//   0      a digit, always written
//   #      a digit written only when significant; trailing zeros of the
//          fraction are dropped at "#" places
//   .      the decimal mark (the first "." only), written even with no
//          digit after it
//   E+00   exponent: "E+" writes its sign always, "E-" only when negative;
//          each "0" forces a digit, "#" places write only the digits needed
//          (an exponent of 0 still writes one: "E+0")
//   ;      the picture for positive values, then the one for negative values
//          (written without a sign of their own)
// Every other character (blanks, "-", letters, the digits 1 to 9, a unit
// text after the number) is copied as it stands. All integer digits are
// written even when the picture has fewer places; with an exponent, a
// mantissa of k integer places gets exactly k integer digits. An empty
// picture writes the general form of the value. A Single (isSingle) is
// written from its own 7 significant digits, a Double from 15; a value beyond
// the Single range given as a Single raises the overflow error.
#include "numerics/user_port.h"
#include "numerics/vb_types.h"

namespace qel {

Text FormatPicture(double v, const Text& picture, const Text& decimalMark, bool isSingle = false);

// The same with the user locale's decimal mark.
Text FormatPicture(UserPort& port, double v, const Text& picture, bool isSingle = false);

// The user locale's decimal mark ("." when the locale gives none).
Text LocaleDecimalMark(UserPort& port);

}  // namespace qel

#pragma once
// The general text form of a number, as a number item of a result line or a
// number joined into a message shows it: up to 7 significant digits for a
// Single and 15 for a Double, no trailing zeros, no point for whole numbers,
// no leading zero below 1 (".5", "-.5"), and the exponent form ("1.5E-07",
// "1E+20") below 1E-5 or from 1E7 (Single) / 1E15 (Double) on.
#include "numerics/vb_types.h"

namespace qel {

// A value beyond the Single range asked for as a Single raises the overflow
// error, as its conversion to Single does.
Text GeneralNumberText(double v, bool isSingle = false);

// The same digits with the decimal mark given (the user locale's, for CStr
// and for texts shown to the person).
Text GeneralNumberText(double v, bool isSingle, char decimalMark);

}  // namespace qel

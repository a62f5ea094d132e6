#pragma once
// Row and column numbers to A1 cell references and back, and the built-in
// demonstration figure.
#include "numerics/user_port.h"
#include "numerics/variant.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"

namespace qel {

// The A1 reference of a cell ("C7", "AB12"). A column above 256 (IV) shows
// the column message and the abort prompt, then still gives two letters.
Text CellAddress(UserPort& port, Long row, Long col);

// CellAddress(row1, col1) ":" CellAddress(row2, col2).
Text RangeAddress(UserPort& port, Long row1, Long col1, Long row2, Long col2);

// Reads a range reference typed by the user ("A10:C200", or one cell "A10";
// blanks and case do not matter) into its first and last column and row
// (0 and 0 for the last cell of a single cell). A text that is no range, or
// that does not read back the same, shows a message and the abort prompt;
// a text that is no range, or longer than 100 characters besides blanks,
// leaves the outputs as they were.
void ParseRangeSpec(UserPort& port, const Text& spec, Variant& firstCol, Variant& lastCol, Variant& firstRow,
                    Variant& lastRow);

// Fills rows 0 to 7 of the view's point buffer with a small circle of five
// points round its centre; count receives 10 and scale 1/1000.
void DemoCircle(VbArray<Single, 2>& PlotPoints, Variant& count, double& scale);

}  // namespace qel

#pragma once
// The values a built primitive holds, checked to be finite Singles. Every
// number of a model line is a finite Single once the sizing pass has read
// it, but what the branches make of them need not be: an area is a product
// of two sizes (1e20 x 1e20), a corner a sum (1e30 + 3e38 when placed), a
// cap's radius a quotient, and their differences give NaN. Stored, such a
// value goes on through every pass into the result files; the builder looks
// at each line once it is placed and takes out a line that holds one.
#include <vector>

#include "engine/core/cell_table.h"
#include "engine/geometry/geometry_tables.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"

namespace qel {

// What of primitive p is not finite, each kind named once as a message says
// it ("cell areas", "cell corners", ...), in a fixed order; empty when every
// value is finite. Read: the header, and fields 1-7 (centre, area, normal)
// and the four corners of cells 1..Nx, 1..Ny as the header counts them
// (within the tables' bounds).
std::vector<Text> NonFiniteParts(const CellTable& cells, const CellTable& corners, Long p);

// The kinds as one phrase: "cell areas", "cell areas and cell corners",
// "cell centres, cell areas and cell corners".
Text NonFinitePartsText(const std::vector<Text>& parts);

// Primitive p as the sizing left it before any line was built: its header,
// cells, corners and outline read 0, and so do its rows of the reference
// copy and of the potential coordinates.
void ClearPrimitive(CellTable& cells, CellTable& corners, VbArray<float, 3>& outline, GeometryState& state, Long p);

}  // namespace qel

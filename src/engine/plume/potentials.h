#pragma once
// Surface potentials given on the model lines, cell by cell ("Vtable ",
// "VtableSym ", "VtableSymMajor ": pairs of column number and volts) or as a
// function of the position across the primitive ("V " or "PotentialFuntion ":
// V1 V2 SX AX SY AY with the shapes COS, SIN and SlopeDownUp). Writes field
// 63 of the cells and sets the primitive's flag, header field 63, to 1.
#include "engine/core/run_groups.h"
#include "numerics/library_state.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"

namespace qel {

// Reads the potential cells of model rows 1..nModelLines (columns
// model.potentialCol..11; the cell may be moved within its row) into
// model.cellTable. potentialCoords holds the local cell centres of the
// two-sided rectangles. Data problems go to the warning routine; a per-cell
// warning is shown once per call and logged after that. A run-time error in
// one row does not keep the later rows from their potentials: the first one
// is raised after the last row.
void ReadPotentialFunctionTables(Env& env, VbArray<Text, 2>& modelTable, ModelTables& model, Long nModelLines,
                                 const VbArray<float, 4>& potentialCoords);

}  // namespace qel

#pragma once
// The rotation-weight table of a turning primitive, from the model cell that
// holds "Rot% " (optionally after "Shift " and an angle): angles in degrees
// and the fraction of a turn spent at each.
//   rotTable(-1, 1) the shift, (-1, 2) the number N of steps
//   rotTable(0, 1) 0, (0, 2) the sum of the weights as read
//   rotTable(k, 1..2), k = 1..N: angle and weight of step k
#include "numerics/library_state.h"
#include "numerics/variant.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"

namespace qel {

// Searches model rows 1..nModelLines, columns rotTableCol..11, for the
// rotation cell and reads it. Weights that do not add up to 1 within 0.1 are
// reported; weights all equal become exactly 1/N. Without a usable table (no
// cell, weights adding up to 0.1 or less, fewer than two angles, or a second
// angle not above the first) the default table of 36 steps of 10 degrees is
// used, and with autoRotMarked its text is written into the model table.
// rotTableCol returns the column of the rotation text. A table of more than
// 360 pairs is refused with a message naming its model line, and the default
// table is used.
void ReadRotPercentShiftTable(Env& env, VbArray<Text, 2>& modelTable, Integer& rotTableCol, Long nModelLines,
                              VbArray<Variant, 2>& rotTable, bool autoRotMarked);

}  // namespace qel

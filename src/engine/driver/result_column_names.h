#pragma once
// The display names, with units, of the per-cell quantities 0..120: they head
// the result tables and label the plot chooser's entries.
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"

namespace qel {

// Materials with redeposition quantities, and the slots from 90 reserved for them.
constexpr int kMaxRedepMaterial = 5;
constexpr int kMaxLabel = 31;

// Writes the fixed names into slots 1..31, 33..57 and 59..81, and the
// redeposition, cleaning and net-redeposition names 90..104 for the first five
// materials of `materials` (slot 0 their number as text, 1.. their names; the
// letters "Tbl" are dropped from a name). Without materials the names carry
// none. Slots of missing materials, and 0, 32, 58, 82..89, 105..120, are left
// as they were.
void SetResultColumnNames(const VbArray<Text, 1>& materials, VbArray<Text, 1>& names);

}  // namespace qel

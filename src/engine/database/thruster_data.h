#pragma once
// The thruster record TD (-10..300) of one computation case, from database
// Tables 1, 10 and 6 and, for the tabulated plume model 1000, the three
// tables written in Table 1's cells.
//
//   TD(-6..-4)  last index of tables-in-cell 3, 2, 1 (model 1000 only)
//   TD(-3)      24, the index after which the first table-in-cell starts
//   TD(-2/-1)   names of ion species 2 and 1
//   TD(1)       number of species; species k at 4k-2..4k+1: charge number,
//               Table 10 number, molar mass (g/mol), share
//   TD(10..24)  Table 1 columns 3..17 (TD(24) the plume model code)
//   TD(25..300) the tables-in-cell of model 1000, pairs X then Y
#include "numerics/library_state.h"
#include "numerics/variant.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"

namespace qel {

// Fills TD for the thruster model thrModelName (the trimmed material cell of
// the thruster's model line) and appends the database rows it reads to
// dbLinesUsed (element 0 the count, the list grows as needed). elemCharge and
// avogadro are the run's physical constants. Data problems are reported with
// the abort prompt (Abort throws AbortRequested); run-time errors get the
// procedure's error box.
void aSpaceApplicationthrusterData(Env& env, const VbArray<Text, 2>& databaseTable, Long dbRowCount,
                                   const Text& thrModelName, VbArray<Variant, 1>& TD, VbArray<Variant, 1>& dbLinesUsed,
                                   double elemCharge, double avogadro);

}  // namespace qel

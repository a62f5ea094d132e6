#pragma once
// Sputtering yield of a material under the thruster's ions, against the ion
// energy and the incidence, from the material's Table 9 data as the
// sputtering pass lays them out:
//   yieldRows(g), g = 1, 2: yield rows of gas g, -1 for tables-in-cell
//   yieldTable(g, r, 1..5): row r of gas g: energy (eV), Y0, Ym, thetam (deg), B;
//     in the table-in-cell form row 1 holds three texts: Y0 against energy,
//     the yield factor against incidence, B against energy
//   yieldAtEnergy(g, 1..8): Y0, Ym, thetam, B, exponent f at one energy;
//     6..8 the three texts of the table-in-cell form
#include "engine/database/database_state.h"
#include "numerics/library_state.h"
#include "numerics/variant.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"

namespace qel {

// Fills rows 1 and 2 of yieldAtEnergy at the ion energy E (eV). The first
// gas's row count decides the form for both. Numeric rows are interpolated
// in the square root of the energy (thetam in its inverse); above the last
// energy the square-root law is used, announced once per process, below the
// first the square law. Has no handler: a gas without yield rows and
// undefined exponents raise the run-time error to the caller.
void SputtYieldVsEnergy(Env& env, DatabaseState& state, double E, const VbArray<Variant, 1>& yieldRows,
                        const VbArray<Variant, 3>& yieldTable, VbArray<Variant, 2>& yieldAtEnergy);

// The yield (atoms per ion) of gas g at the incidence theta (degrees from the
// normal): Y0 cos(theta)^-f up to thetam, then a straight fall from Ym to 0
// at 90 degrees; formulationF 1 or 3 takes 1/f. An incidence or thetam above
// 90 degrees is reported, with the abort prompt.
double SputtYield_at_ion(Env& env, double theta, int g, const VbArray<Variant, 2>& yieldAtEnergy, Single formulationF);

}  // namespace qel

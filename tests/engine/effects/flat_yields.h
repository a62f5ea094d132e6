#pragma once
// Sputtering yields that hold at every energy (two rows, 1 eV and 1 MeV) and
// every incidence up to 90 degrees, in both yield tables of a material.
#include "engine/core/run_groups.h"

namespace qel::test {

// Material m's tables: yield per ion, and the exponent beta of its emission.
inline void SetFlatYields(MaterialTables& materials, Long m, double yield, double beta) {
  for (int g = 0; g < 2; ++g) {
    materials.matProp(m, 8 + 40 * g) = 2;
    for (int r = 0; r < 2; ++r) {
      const int at = 8 + 5 * r + 40 * g;
      materials.matProp(m, at + 1) = r == 0 ? 1.0 : 1e6;
      materials.matProp(m, at + 2) = yield;
      materials.matProp(m, at + 3) = yield;
      materials.matProp(m, at + 4) = 90.0;
      materials.matProp(m, at + 5) = beta;
    }
  }
}

}  // namespace qel::test

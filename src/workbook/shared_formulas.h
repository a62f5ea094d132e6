#pragma once
// The shared formulas of a sheet as a reader meets them.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "numerics/vb_types.h"

namespace qel::wbfile {

// A cell of a shared formula other than the one that holds its text, and
// the one that holds it.
struct SharedFollower {
  Long row, column;
  std::string si;
};
struct SharedMaster {
  Long row, column;
  std::string formula;
};

// The shared formulas of one sheet as the reader met them; their texts are
// written out for the followers with the calculation.
struct SharedFormulas {
  std::size_t sheet;
  std::map<std::string, SharedMaster> masters;
  std::vector<SharedFollower> followers;
};

}  // namespace qel::wbfile

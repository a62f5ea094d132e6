#pragma once
// A cell's place in a workbook: its sheet (from 0), row and column (from
// 1), in the order of the sheets, then row by row.
#include <compare>
#include <cstdint>

#include "numerics/vb_types.h"

namespace qel {

struct CellPlace {
  std::uint32_t sheet = 0;
  Long row = 0, column = 0;
  friend auto operator<=>(const CellPlace&, const CellPlace&) = default;
};

}  // namespace qel

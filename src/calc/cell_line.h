#pragma once
// One line of cells: a lookup's first column or row, from its first cell
// down the column or along the row, as far as the line holds anything.
#include <compare>
#include <cstdint>

#include "calc/formula_value.h"
#include "calc_contract/cell_place.h"

namespace qel::calc {

struct CellLine {
  calc_contract::CellPlace first;  // its first cell
  bool down = true;                // down a column, else along a row
  std::int64_t count = 0;          // its cells, from the first

  // The line starting at the range's first cell, down its first column or
  // along its first row, `count` cells long.
  static CellLine Of(const CellRange& r, bool down, std::int64_t count) {
    return CellLine{{r.firstSheet, r.firstRow, r.firstColumn}, down, count};
  }
  // The k-th cell (from 0).
  calc_contract::CellPlace at(std::int64_t k) const {
    const auto step = static_cast<std::int32_t>(k);
    return down ? calc_contract::CellPlace{first.sheet, first.row + step, first.column}
                : calc_contract::CellPlace{first.sheet, first.row, first.column + step};
  }
  // Where it starts and which way it runs, whatever its length: what its
  // index is kept by.
  struct Start {
    calc_contract::CellPlace first;
    bool down;
    friend auto operator<=>(const Start&, const Start&) = default;
  };
  Start start() const { return {first, down}; }
};

}  // namespace qel::calc

#pragma once
// A cell's place in a workbook: its sheet (from 0), row and column (from
// 1), in the order of the sheets, then row by row. The program and its
// calculation helper both key cells by it.
#include <compare>
#include <cstdint>

namespace qel::calc_contract {

struct CellPlace {
  std::uint32_t sheet = 0;
  std::int32_t row = 0, column = 0;
  friend auto operator<=>(const CellPlace&, const CellPlace&) = default;
};

}  // namespace qel::calc_contract

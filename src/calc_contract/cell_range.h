#pragma once
// A rectangle of a workbook's cells: from the first to the last sheet (from
// 0), row and column (from 1). What a reference reaches, what the helper
// asks the program for, and what the calculation keys its ranges by.
#include <compare>
#include <cstdint>

namespace qel::calc_contract {

struct CellRange {
  std::uint32_t firstSheet = 0, lastSheet = 0;
  std::int32_t firstRow = 1, lastRow = 1, firstColumn = 1, lastColumn = 1;
  std::uint64_t cells() const {
    return std::uint64_t{lastSheet - firstSheet + 1} * std::uint64_t(lastRow - firstRow + 1) *
           std::uint64_t(lastColumn - firstColumn + 1);
  }
  bool oneCell() const { return cells() == 1; }
  // Ordered by its fields in their order, as a key.
  friend auto operator<=>(const CellRange&, const CellRange&) = default;
};

}  // namespace qel::calc_contract

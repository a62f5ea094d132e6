#pragma once
// The cells a formula's references reach: worked out here alone, both for
// the bound on the cells the formulas reach together and for the
// rectangles of cells the helper asks the program for.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "calc/formula_tree.h"
#include "calc_contract/calc_protocol.h"

namespace qel::calc {

// Where the workbook's cells can stand: its sheets, and the columns its
// cells use (a formula may name a column beyond them; no cell stands there).
struct CellBounds {
  std::size_t sheets;
  std::int32_t columns;
};

// Each rectangle (from 1) that a reference of the tree, read from the
// cell, spans within the bounds, with whether it is whole columns or rows
// (which reach only what they hold). References that span no cell within
// them are skipped.
void EachReach(const FormulaNode& tree, std::uint32_t sheet, std::int32_t row, std::int32_t column,
               const CellBounds& bounds, const std::function<void(const CellRange&, bool whole)>& f);

}  // namespace qel::calc

#pragma once
// The cells a formula's reference reaches: worked out here alone, both for
// the bound on the cells the formulas reach together and for the
// rectangles of cells the helper asks the program for.
#include <cstddef>
#include <cstdint>
#include <ixion/address.hpp>
#include <ixion/formula_tokens.hpp>
#include <optional>

#include "calc_contract/calc_protocol.h"

namespace qel::calc {

// Where the workbook's cells can stand: its sheets, and the columns its
// cells use (the model may be wider, for formulas that name a column
// beyond them; no cell stands there).
struct CellBounds {
  std::size_t sheets;
  std::int32_t columns;
};

// The rectangle (from 1) of the cells that a reference token, read from
// the cell `at`, spans within the bounds; whole rows and columns to their
// edge, a table as its whole sheet. None for a token that is no
// reference, or one that spans no cell within them.
std::optional<calc_contract::CalcRectangle> ReachOf(const ixion::formula_token& token, const ixion::abs_address_t& at,
                                             const CellBounds& bounds);

std::uint64_t CellsOf(const calc_contract::CalcRectangle& r);

}  // namespace qel::calc

#pragma once
// A formula's tree written out as text (without "="), as an .xlsx saves
// it, read at a cell: the formula of a shared formula's follower, moved to
// it. An operand is enclosed in parentheses only where the reader's
// operator order needs it, so the text reads as its master's; numbers are
// written with all the digits that give them back.
#include <cstdint>
#include <span>
#include <string>

#include "calc/formula_tree.h"

namespace qel::calc {

// False when a relative reference moves off the sheet there.
bool PrintFormula(const FormulaNode& root, std::span<const std::string> sheetNames, std::uint32_t sheet,
                  std::int32_t row, std::int32_t column, std::string& out);

}  // namespace qel::calc

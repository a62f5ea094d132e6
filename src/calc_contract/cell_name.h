#pragma once
// A cell's name as the warnings of the program and of its calculation
// helper write it.
#include <cstdint>
#include <string>

namespace qel::calc_contract {

// "AB" for column 28 (from 1), as A1 references write it.
std::string ColumnLetters(std::int32_t column);

// "C12" for row 12, column 3 (both from 1).
std::string CellName(std::int32_t row, std::int32_t column);

}  // namespace qel::calc_contract

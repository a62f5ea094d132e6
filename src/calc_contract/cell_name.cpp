#include "calc_contract/cell_name.h"

namespace qel::calc_contract {

std::string ColumnLetters(std::int32_t column) {
  std::string letters;
  for (long c = column; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  return letters;
}

std::string CellName(std::int32_t row, std::int32_t column) { return ColumnLetters(column) + std::to_string(row); }

}  // namespace qel::calc_contract

#include "calc_contract/cell_name.h"

#include "calc_contract/calc_bounds.h"

namespace qel::calc_contract {

std::string ColumnLetters(std::int32_t column) {
  std::string letters;
  for (long c = column; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  return letters;
}

std::string CellName(std::int32_t row, std::int32_t column) { return ColumnLetters(column) + std::to_string(row); }

std::optional<std::int32_t> ReadColumnLetters(std::string_view text, std::size_t& at) {
  // Each letter is a digit of base 26 from 1 ("A") to 26 ("Z"); a fourth
  // letter is read only to refuse it.
  constexpr std::size_t kMostLetters = 3;
  std::int32_t column = 0;
  std::size_t end = at;
  for (; end < text.size() && end - at <= kMostLetters; ++end) {
    const char upper = static_cast<char>(text[end] & ~0x20);
    if (upper < 'A' || upper > 'Z') break;
    column = column * 26 + (upper - 'A' + 1);
  }
  if (end == at || end - at > kMostLetters || column > kSheetColumns) return std::nullopt;
  at = end;
  return column;
}

}  // namespace qel::calc_contract

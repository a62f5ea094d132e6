#pragma once
// A cell's name as the warnings of the program and of its calculation
// helper write it, and its column letters read back, as every reader of
// references reads them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qel::calc_contract {

// "AB" for column 28 (from 1), as A1 references write it.
std::string ColumnLetters(std::int32_t column);

// "C12" for row 12, column 3 (both from 1).
std::string CellName(std::int32_t row, std::int32_t column);

// The column that the letters from byte `at` of `text` name ("AB", "ab":
// 28), `at` moved past them; none, `at` left as it was, where no letter
// stands there, more than three do, or they name a column beyond the
// sheet's last.
std::optional<std::int32_t> ReadColumnLetters(std::string_view text, std::size_t& at);

}  // namespace qel::calc_contract

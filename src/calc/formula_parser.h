#pragma once
// The helper's own reader of a formula's text (as an .xlsx saves it,
// without its "="): every level of a spreadsheet's operator order
// (reference operators, unary minus, %, ^ from the left, * and /, + and -,
// &, comparisons lowest), numbers in every form a spreadsheet saves them,
// texts, error values, references (cells, areas, whole columns and rows,
// sheets and 3-D ranges of sheets), calls bound to the function table and
// defined names written out. What it cannot read, or reads but will not
// calculate, throws FormulaRefused naming why; nothing else is thrown, and
// no text drives it beyond its own length.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "calc/formula_tree.h"

namespace qel::calc {

struct ParseContext {
  // The workbook's sheets (UTF-8, whole), found letter case aside.
  std::span<const std::string> sheetNames;
  // The cell the formula is read at: relative references are offsets from
  // it, and a reference without a sheet is of its sheet.
  std::uint32_t sheet = 0;
  std::int32_t row = 1, column = 1;
  // The tree a defined name stands for, as the formulas of this sheet see
  // it, or as those of `sheet` see it when the name is written with its
  // sheet ("Sheet1!Rate"); none for a name not defined. It may throw (a
  // name that cannot be written out).
  std::function<const FormulaNode*(std::string_view name, std::optional<std::uint32_t> sheet)> definedName;
};

FormulaNode ParseFormula(std::string_view text, const ParseContext& context);

// The sheet of that name, letter case aside; sheetNames.size() when none.
std::uint32_t FindSheet(std::span<const std::string> sheetNames, std::string_view name);

}  // namespace qel::calc

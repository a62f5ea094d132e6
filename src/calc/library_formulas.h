#pragma once
// The formulas the calculation library is given: those of numbers alone
// (constants, one-cell references that hold numbers or nothing, + - * /
// and a sign, and the functions the table gives the library), where it
// calculates as a spreadsheet does. It is given the text the helper's own
// reader read and wrote out again, parenthesised, with its numbers in
// cells of its own, so it never reads a text of the workbook's. Every
// other formula is the helper's evaluator's.
#include <cstdint>
#include <memory>
#include <optional>

#include "calc/formula_evaluator.h"
#include "calc/formula_tree.h"
#include "calc/formula_value.h"

namespace qel::calc {

class LibraryFormulas {
 public:
  // The workbook's sheets and the columns its cells use: the library's
  // model is made that wide, when the first formula comes.
  LibraryFormulas(std::size_t sheets, std::int32_t columns);
  ~LibraryFormulas();
  LibraryFormulas(const LibraryFormulas&) = delete;
  LibraryFormulas& operator=(const LibraryFormulas&) = delete;

  // Whether the tree is one of numbers alone the library may take.
  static bool Takes(const FormulaNode& tree);
  // Its value from the library, the cells it reads read through `cells`;
  // none when one of them holds other than a number (or the library gives
  // no value): the helper's evaluator calculates it then. Throws what
  // reading a cell throws.
  std::optional<Value> calculate(const FormulaNode& tree, std::uint32_t sheet, std::int32_t row,
                                 std::int32_t column, CellReader& cells);

 private:
  class Model;
  std::size_t sheets_;
  std::int32_t columns_;
  std::unique_ptr<Model> model_;
};

}  // namespace qel::calc

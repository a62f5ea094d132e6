#include "calc/formula_reach.h"

#include <algorithm>

#include "calc_contract/calc_bounds.h"

namespace qel::calc {

void EachReach(const FormulaNode& tree, std::uint32_t sheet, std::int32_t row, std::int32_t column,
               const CellBounds& bounds, const std::function<void(const CellRange&, bool whole)>& f) {
  if (tree.kind == FormulaNode::Kind::Reference) {
    CellRange r;
    if (!ResolveReference(tree.reference, row, column, calc_contract::kSheetRows, bounds.columns, r)) return;
    if (bounds.sheets == 0 || r.firstSheet >= bounds.sheets) return;
    const std::uint32_t lastSheet = std::min<std::uint32_t>(r.lastSheet, static_cast<std::uint32_t>(bounds.sheets - 1));
    const std::int32_t lastColumn = std::min(r.lastColumn, bounds.columns);
    if (r.firstColumn > lastColumn) return;
    // Cells from the first row to the last are whole columns however they
    // are written ("B$1:B$1048576", as some writers of .ods save "B:B"),
    // and cells from the first column to the last whole rows.
    const bool whole = tree.reference.shape != TreeReference::Shape::Cells ||
                       (r.firstRow == 1 && r.lastRow == calc_contract::kSheetRows) ||
                       (r.firstColumn == 1 && r.lastColumn == calc_contract::kSheetColumns);
    f(CellRange{r.firstSheet, lastSheet, r.firstRow, r.lastRow, r.firstColumn, lastColumn}, whole);
    return;
  }
  if (tree.kind == FormulaNode::Kind::Defined) {
    EachReach(*tree.defined, sheet, row, column, bounds, f);
    return;
  }
  for (const FormulaNode& a : tree.args) EachReach(a, sheet, row, column, bounds, f);
}

}  // namespace qel::calc

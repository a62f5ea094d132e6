#include "calc/formula_reach.h"

#include <algorithm>
#include <vector>

#include "calc/function_table.h"
#include "calc_contract/calc_bounds.h"

namespace qel::calc {

std::uint64_t CellsOf(const calc_contract::CalcRectangle& r) {
  return std::uint64_t{r.lastSheet - r.firstSheet + 1} * std::uint64_t(r.lastRow - r.firstRow + 1) *
         std::uint64_t(r.lastColumn - r.firstColumn + 1);
}

void EachReach(const FormulaNode& tree, std::uint32_t sheet, std::int32_t row, std::int32_t column,
               const CellBounds& bounds, const std::function<void(const calc_contract::CalcRectangle&, bool whole)>& f) {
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
    f(calc_contract::CalcRectangle{r.firstSheet, lastSheet, r.firstRow, r.lastRow, r.firstColumn, lastColumn}, whole);
    return;
  }
  if (tree.kind == FormulaNode::Kind::Defined) {
    EachReach(*tree.defined, sheet, row, column, bounds, f);
    return;
  }
  if (tree.kind == FormulaNode::Kind::Operator && tree.op == Operator::Span) {
    // A range made of two references (A1:INDEX(B1:B9,k)) lies within the
    // rectangle that holds every rectangle its operands reach on the same
    // sheets: each operand's reference lies within one of those.
    // It is whole columns or rows where one of them is: it spans them too.
    struct Held {
      calc_contract::CalcRectangle rect;
      bool whole;
    };
    std::vector<Held> held;
    for (const FormulaNode& a : tree.args)
      EachReach(a, sheet, row, column, bounds, [&](const calc_contract::CalcRectangle& r, bool whole) {
        f(r, whole);
        for (Held& h : held)
          if (h.rect.firstSheet == r.firstSheet && h.rect.lastSheet == r.lastSheet) {
            h.rect.firstRow = std::min(h.rect.firstRow, r.firstRow);
            h.rect.lastRow = std::max(h.rect.lastRow, r.lastRow);
            h.rect.firstColumn = std::min(h.rect.firstColumn, r.firstColumn);
            h.rect.lastColumn = std::max(h.rect.lastColumn, r.lastColumn);
            h.whole = h.whole || whole;
            return;
          }
        held.push_back({r, whole});
      });
    for (const Held& h : held) f(h.rect, h.whole);
    return;
  }
  if (tree.kind == FormulaNode::Kind::Call && tree.args.size() > 2 && ResizesThirdArgument(*tree.function)) {
    // The third argument is read at the first's shape from its first cell
    // (SUMIF(A1:A9,"x",B1) sums B1:B9): each rectangle it reaches grows by
    // the largest the first reaches, from its first cell where it is a
    // reference written out, else from its last (the reference it gives
    // starts within it).
    std::int32_t rows = 1, columns = 1;
    bool wholeShape = false;
    EachReach(tree.args[0], sheet, row, column, bounds, [&](const calc_contract::CalcRectangle& r, bool whole) {
      f(r, whole);
      rows = std::max(rows, r.lastRow - r.firstRow + 1);
      columns = std::max(columns, r.lastColumn - r.firstColumn + 1);
      wholeShape = wholeShape || whole;
    });
    EachReach(tree.args[1], sheet, row, column, bounds, f);
    const FormulaNode* third = &tree.args[2];
    while (third->kind == FormulaNode::Kind::Defined) third = third->defined;
    const bool written = third->kind == FormulaNode::Kind::Reference;
    EachReach(*third, sheet, row, column, bounds, [&](const calc_contract::CalcRectangle& r, bool whole) {
      calc_contract::CalcRectangle grown = r;
      grown.lastRow =
          std::max(r.lastRow, std::min((written ? r.firstRow : r.lastRow) + (rows - 1), calc_contract::kSheetRows));
      grown.lastColumn =
          std::max(r.lastColumn, std::min((written ? r.firstColumn : r.lastColumn) + (columns - 1), bounds.columns));
      f(grown, whole || wholeShape);
    });
    for (std::size_t k = 3; k < tree.args.size(); ++k) EachReach(tree.args[k], sheet, row, column, bounds, f);
    return;
  }
  for (const FormulaNode& a : tree.args) EachReach(a, sheet, row, column, bounds, f);
}

}  // namespace qel::calc

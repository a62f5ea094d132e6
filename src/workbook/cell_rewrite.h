#pragma once
// Cells of a sheet given new contents after the read, such as formulas given
// their results: a content that no cell holds any longer leaves the sheet's
// pool at once, and the next new content takes its place, so that a cell
// given a new content does not keep its old one in the pool as well.
#include <cstdint>
#include <vector>

#include "workbook/sheet_cells.h"

namespace qel {

class CellRewrite {
 public:
  // Counts the cells of each content: one walk over the sheet's cells.
  explicit CellRewrite(SheetCells& cells);
  CellRewrite(const CellRewrite&) = delete;
  CellRewrite& operator=(const CellRewrite&) = delete;

  // The cell at (row, column) holds `content` from now on: its id, for
  // other cells to be given it by place. An empty content without formula
  // removes the cell (the id is then of no use).
  CellPool::Id put(Long row, Long column, CellContent content);
  // The cell at (row, column) holds the content `id`, one a cell holds.
  void place(Long row, Long column, CellPool::Id id);

 private:
  // One cell fewer holds the content.
  void drop(CellPool::Id id);

  SheetCells& cells_;
  std::vector<std::uint32_t> uses_;  // by content id: the cells holding it
};

}  // namespace qel

#include "workbook/sheet_model.h"

namespace qel {

void SheetModel::put(Long row, Long column, CellContent content) {
  if (content.kind == CellKind::Empty && content.formula.empty())
    cells.erase(row, column);
  else
    cells.place(row, column, cells.pool().intern(std::move(content)));
}

}  // namespace qel

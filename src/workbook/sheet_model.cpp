#include "workbook/sheet_model.h"

namespace qel {

const CellContent* SheetModel::find(Long row, Long column) const {
  auto it = cells.find({row, column});
  return it == cells.end() ? nullptr : &it->second;
}

void SheetModel::put(Long row, Long column, CellContent content) {
  if (content.kind == CellKind::Empty && content.formula.empty()) {
    cells.erase({row, column});
  } else {
    cells[{row, column}] = std::move(content);
  }
}

}  // namespace qel

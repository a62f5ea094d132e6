#pragma once
// What a read workbook holds in a cell of its active sheet, as text ('.' the
// decimal mark); "" where the cell is empty.
#include "numerics/vb_types.h"
#include "workbook/cell_text.h"
#include "workbook/sheet_model.h"

namespace qel::test {

inline Text ValueAt(const WorkbookModel& m, Long row, Long col) {
  const CellContent* c = m.sheets.at(m.activeSheet).find(row, col);
  return c == nullptr ? Text() : CellValueText(*c, '.');
}

inline Text FormulaAt(const WorkbookModel& m, Long row, Long col) {
  const CellContent* c = m.sheets.at(m.activeSheet).find(row, col);
  return c == nullptr ? Text() : CellFormulaText(*c);
}

}  // namespace qel::test

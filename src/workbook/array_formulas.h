#pragma once
// Array formulas saved without their results. The calculation gives each
// formula one value, and an array formula spreads its values over several
// cells: such an array is not calculated, and each of its cells reads
// "#VALUE!", with one warning naming the array's cells.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "numerics/vb_types.h"
#include "workbook/cell_budget.h"
#include "workbook/sheet_model.h"

namespace qel::wbfile {

// An array formula of a sheet, over rows row..lastRow and columns
// column..lastColumn, its text ("=A1:A5*2") held by its first cell.
struct UnsavedArray {
  Long row, column, lastRow, lastColumn;
  std::string formula;
  std::uint32_t lost;  // the first character of the formula Windows-1252 cannot hold, 0 for none
};

// The array a formula cell at (row, column) spreads over, given its "ref"
// ("C1:C5"); nothing for a one-cell array (a formula like any other) or a
// range that does not start at the cell.
bool ArrayOfSeveralCells(std::string_view ref, Long row, Long column, UnsavedArray& array);

// What the first cell of such an array holds: its formula and "#VALUE!".
CellContent UnsavedArrayCell(const std::string& formula);

// Every cell of the sheet's arrays that the file left empty reads
// "#VALUE!" with the array's formula (counted against the budget), each
// noted with why in model.uncalculated, and a warning names each array.
void ArraysNotCalculated(WorkbookModel& model, std::size_t sheet, const std::vector<UnsavedArray>& arrays,
                         CellBudget& budget);

}  // namespace qel::wbfile

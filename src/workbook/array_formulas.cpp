#include "workbook/array_formulas.h"

#include <optional>

#include "calc_contract/cell_name.h"
#include "workbook/cell_parsing.h"
#include "workbook/uncalculated_formulas.h"

namespace qel::wbfile {

using calc_contract::CellName;

namespace {

// Arrays named one by one in the warnings; the rest are counted in one.
constexpr std::size_t kArraysNamed = 20;

}  // namespace

bool ArrayOfSeveralCells(std::string_view ref, Long row, Long column, UnsavedArray& array) {
  const std::size_t colon = ref.find(':');
  if (colon == std::string_view::npos) return false;
  Long firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
  if (!ParseCellName(ref.substr(0, colon), firstRow, firstColumn) ||
      !ParseCellName(ref.substr(colon + 1), lastRow, lastColumn))
    return false;
  if (firstRow != row || firstColumn != column || lastRow < row || lastColumn < column) return false;
  if (lastRow == row && lastColumn == column) return false;
  array.row = row;
  array.column = column;
  array.lastRow = lastRow;
  array.lastColumn = lastColumn;
  return true;
}

CellContent UnsavedArrayCell(const std::string& formula) {
  CellContent cell;
  cell.kind = CellKind::Error;
  cell.text = kNotCalculatedValue;
  cell.formula = formula;
  return cell;
}

void ArraysNotCalculated(WorkbookModel& model, std::size_t sheet, const std::vector<UnsavedArray>& arrays,
                         CellBudget& budget) {
  for (std::size_t k = 0; k < arrays.size(); ++k) {
    const UnsavedArray& a = arrays[k];
    const std::uint64_t cells = std::uint64_t(a.lastRow - a.row + 1) * std::uint64_t(a.lastColumn - a.column + 1);
    budget.checkRoom(cells);
    SheetModel& s = model.sheets[sheet];
    const std::string range = CellName(a.row, a.column) + ":" + CellName(a.lastRow, a.lastColumn);
    const std::string why = "it is a cell of the array formula " + a.formula + " over " + range +
                            ", saved without its results, and the calculation gives a formula one value, not an "
                            "array of them";
    std::optional<CellBudget::Held> held;
    std::uint64_t unsaved = 0;  // the cells that read "#VALUE!"
    for (Long r = a.row; r <= a.lastRow; ++r)
      for (Long c = a.column; c <= a.lastColumn; ++c) {
        const bool first = r == a.row && c == a.column;
        if (!first && s.find(r, c) != nullptr) continue;  // a value the file saved stands
        if (!first) {
          if (!held) held = budget.hold(s, r, c, UnsavedArrayCell(a.formula), a.lost);
          if (!held) continue;
          budget.addHeld(s, r, c, *held);
        }
        model.uncalculated.note(sheet, r, c, why);
        ++unsaved;
      }
    const std::string read =
        unsaved == cells ? "is saved without its results: its " + std::to_string(cells) + " cells read #VALUE!"
                         : "is saved without some of its results: " + std::to_string(unsaved) + " of its " +
                               std::to_string(cells) + " cells " + (unsaved == 1 ? "reads" : "read") +
                               " #VALUE! (the others keep the results saved)";
    if (k < kArraysNamed)
      model.warnings.push_back("the array formula " + a.formula + " over " + range + " of sheet " + s.name + " " +
                               read + ", as the calculation gives a formula one value, not an array of them");
  }
  if (arrays.size() > kArraysNamed)
    model.warnings.push_back(std::to_string(arrays.size() - kArraysNamed) + " more array formulas of sheet " +
                             model.sheets[sheet].name +
                             " are saved without their results, and their cells read #VALUE! likewise");
}

}  // namespace qel::wbfile

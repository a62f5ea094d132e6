#include "workbook/cell_budget.h"

#include "calc_contract/calc_bounds.h"
#include "calc_contract/cell_name.h"
#include "numerics/vb_text.h"
#include "workbook/bad_workbook.h"

namespace qel::wbfile {

using calc_contract::CellName;
using calc_contract::kMaxCellText;
using calc_contract::kMaxCells;
using calc_contract::kMaxTextBytes;
using calc_contract::kSheetColumns;
using calc_contract::kSheetRows;

void CellBudget::tooManyCells() {
  throw BadWorkbook("it holds more than " + std::to_string(kMaxCells) + " cells, more than this program reads");
}

void CellBudget::checkRoom(std::uint64_t cells) const {
  if (cells > kMaxCells - used_) tooManyCells();
}

void CellBudget::add(SheetModel& sheet, Long row, Long column, CellContent content) {
  if (row < 1 || column < 1 || row > kSheetRows || column > kSheetColumns) return;
  if (const std::optional<Held> held = hold(sheet, row, column, std::move(content)))
    addHeld(sheet, row, column, *held);
}

namespace {
// A cell named in a message; a .csv file's one sheet is named after the
// file only once it is read.
std::string Where(const SheetModel& sheet, Long row, Long column) {
  return "cell " + CellName(row, column) + (sheet.name.empty() ? "" : " of sheet " + FromCp1252(sheet.name));
}
}  // namespace

std::optional<CellBudget::Held> CellBudget::hold(SheetModel& sheet, Long row, Long column, CellContent content) {
  if (content.kind == CellKind::Empty && content.formula.empty()) return std::nullopt;
  if (content.formula.size() > kMaxCellText + 1)
    throw BadWorkbook(Where(sheet, row, column) + " holds a formula of more than " + std::to_string(kMaxCellText) +
                      " characters");
  const bool cut = content.text.size() > kMaxCellText;
  if (cut) content.text.resize(kMaxCellText);
  const std::size_t textBytes = content.text.size() + content.formula.size();
  const std::size_t before = sheet.cells.pool().size();
  const CellPool::Id id = sheet.cells.pool().intern(std::move(content));
  // A cell written over and over, each time anew, keeps every content it
  // was given: they count as cells.
  if (sheet.cells.pool().size() != before && ++contents_ > kMaxCells) tooManyCells();
  return Held{id, textBytes, cut};
}

void CellBudget::addHeld(SheetModel& sheet, Long row, Long column, const Held& held) {
  if (row < 1 || column < 1 || row > kSheetRows || column > kSheetColumns) return;
  if (++sinceLook_ == kStopLook) {
    sinceLook_ = 0;
    CheckStop(stop_);
  }
  if (held.cut && cut_++ == 0) firstCut_ = Where(sheet, row, column);
  textBytes_ += held.textBytes;
  if (textBytes_ > kMaxTextBytes)
    throw BadWorkbook("its cells hold more than " + std::to_string(kMaxTextBytes >> 20) +
                      " MiB of text, more than this program reads");
  // A cell written again counts once, also at the bound.
  if (!sheet.cells.place(row, column, held.id)) return;
  if (used_ == kMaxCells) {
    sheet.cells.erase(row, column);
    tooManyCells();
  }
  ++used_;
}

void CellBudget::warnCut(WorkbookModel& model) const {
  if (cut_ == 0) return;
  const std::string limit = " cut to the " + std::to_string(kMaxCellText) + " characters a cell holds";
  if (cut_ == 1)
    model.warnings.push_back("the text of " + firstCut_ + " is" + limit);
  else
    model.warnings.push_back("the texts of " + std::to_string(cut_) + " cells (the first " + firstCut_ + ") are" +
                             limit);
}

}  // namespace qel::wbfile

#include "workbook/cell_budget.h"

#include <cstdio>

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

void CellBudget::add(SheetModel& sheet, Long row, Long column, CellContent content, std::uint32_t lost) {
  if (row < 1 || column < 1 || row > kSheetRows || column > kSheetColumns) return;
  if (const std::optional<Held> held = hold(sheet, row, column, std::move(content), lost))
    addHeld(sheet, row, column, *held);
}

namespace {
// A cell named in a message; a .csv file's one sheet is named after the
// file only once it is read.
std::string Where(const SheetModel& sheet, Long row, Long column) {
  return "cell " + CellName(row, column) + (sheet.name.empty() ? "" : " of sheet " + FromCp1252(sheet.name));
}
}  // namespace

std::optional<CellBudget::Held> CellBudget::hold(SheetModel& sheet, Long row, Long column, CellContent content,
                                                 std::uint32_t lost) {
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
  return Held{id, textBytes, cut, lost};
}

void CellBudget::addHeld(SheetModel& sheet, Long row, Long column, const Held& held) {
  if (row < 1 || column < 1 || row > kSheetRows || column > kSheetColumns) return;
  if (++sinceLook_ == kStopLook) {
    sinceLook_ = 0;
    CheckStop(stop_);
  }
  if (held.cut && cut_++ == 0) firstCut_ = Where(sheet, row, column);
  if (held.lost != 0 && lost_++ == 0) {
    firstLost_ = Where(sheet, row, column);
    firstLostCharacter_ = held.lost;
  }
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

void CellBudget::warnTexts(WorkbookModel& model) const {
  if (cut_ > 0) {
    const std::string limit = " cut to the " + std::to_string(kMaxCellText) + " characters a cell holds";
    if (cut_ == 1)
      model.warnings.push_back("the text of " + firstCut_ + " is" + limit);
    else
      model.warnings.push_back("the texts of " + std::to_string(cut_) + " cells (the first " + firstCut_ + ") are" +
                               limit);
  }
  if (lost_ > 0) {
    // The log holds engine text: the character is named by its code point.
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(firstLostCharacter_));
    std::string w = firstLost_ + " holds the character " + code + ", which Windows-1252 cannot hold";
    if (lost_ > 1)
      w += ", and so do " + std::to_string(lost_ - 1) + (lost_ == 2 ? " more cell" : " more cells") +
           " with such characters";
    model.warnings.push_back(w + ": the program reads \"?\" for each");
  }
}

std::uint32_t FirstLostCharacter(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 1;
    if (length == 1 || i + length > utf8.size()) return 0xFFFD;
    std::uint32_t cp = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) return 0xFFFD;
      cp = (cp << 6) | (next & 0x3F);
    }
    // The engine's own conversion decides what it keeps.
    if (ToCp1252(std::string(utf8.substr(i, length))) == "?") return cp;
    i += length;
  }
  return 0;
}

}  // namespace qel::wbfile

#include "workbook/cell_budget.h"

#include <cstdio>

#include "calc_contract/calc_bounds.h"
#include "calc_contract/cell_name.h"
#include "numerics/utf8.h"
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
  return "cell " + CellName(row, column) + (sheet.name.empty() ? "" : " of sheet " + sheet.name);
}
}  // namespace

std::string CodePointName(std::uint32_t cp) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
  return code;
}

std::optional<CellBudget::Held> CellBudget::hold(SheetModel& sheet, Long row, Long column, CellContent content,
                                                 std::uint32_t lost) {
  if (content.kind == CellKind::Empty && content.formula.empty()) return std::nullopt;
  if (content.formula.size() > kMaxCellText + 1 && CharacterCount(content.formula) > kMaxCellText + 1)
    throw BadWorkbook(Where(sheet, row, column) + " holds a formula of more than " + std::to_string(kMaxCellText) +
                      " characters");
  // Texts are UTF-8: a cell holds so many characters, each whole.
  const bool cut = content.text.size() > kMaxCellText && CharacterCount(content.text) > kMaxCellText;
  if (cut) content.text.resize(ByteOfCharacter(content.text, kMaxCellText));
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
  if (lost_ > 0) model.warnings.push_back(LostCharacterWarning(firstLost_, firstLostCharacter_, lost_, "cell"));
}

std::string LostCharacterWarning(const std::string& first, std::uint32_t character, std::size_t count,
                                 const std::string& kind) {
  // The character itself, and its code point for where it shows as "?".
  std::string shown;
  AppendUtf8(shown, character);
  std::string w = first + " holds the character \"" + shown + "\" (" + CodePointName(character) +
                  "), which Windows-1252 cannot hold";
  if (count > 1)
    w += ", and so do " + std::to_string(count - 1) + " more " + kind + (count == 2 ? "" : "s") +
         " with such characters";
  return w + ": the program reads \"?\" for each";
}

void WarnLostInSheetNames(WorkbookModel& model) {
  std::size_t lost = 0;
  std::string first;
  std::uint32_t character = 0;
  for (const SheetModel& sheet : model.sheets) {
    const std::uint32_t cp = FirstLostCharacter(sheet.name);
    if (cp == 0 || lost++ > 0) continue;
    first = "the sheet name " + sheet.name;
    character = cp;
  }
  if (lost > 0) model.warnings.push_back(LostCharacterWarning(first, character, lost, "sheet name"));
}

std::uint32_t FirstLostCharacter(std::string_view utf8) {
  // ASCII, which Windows-1252 holds as it stands, is passed a run at a time.
  for (std::size_t i = AsciiRunEnd(utf8, 0); i < utf8.size(); i = AsciiRunEnd(utf8, i)) {
    const Utf8Character c = Utf8CharacterAt(utf8, i);
    if (!c.wellFormed) return 0xFFFD;
    // The engine's own conversion decides what it keeps.
    if (!Cp1252Holds(c.code)) return c.code;
    i += c.bytes;
  }
  return 0;
}

}  // namespace qel::wbfile

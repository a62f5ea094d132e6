#pragma once
// A copy of a workbook file with some cells changed: the file is read with
// the link's own reader, changed in memory and written again as .xlsx with
// libxlsxwriter (values, formulas with their saved results, the active sheet
// and each sheet's active cell).
#include <xlsxwriter.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "numerics/vb_text.h"
#include "workbook/workbook_file.h"

namespace qel::test {

inline void WriteAlteredCopy(const std::filesystem::path& from, const std::filesystem::path& to,
                             const std::function<void(WorkbookModel&)>& alter) {
  WorkbookModel model = LoadWorkbookFile(from);
  alter(model);
  lxw_workbook* wb = workbook_new(to.c_str());
  if (wb == nullptr) throw std::runtime_error("cannot create " + to.string());
  for (std::size_t i = 0; i < model.sheets.size(); ++i) {
    const SheetModel& s = model.sheets[i];
    lxw_worksheet* ws = workbook_add_worksheet(wb, s.name.c_str());
    for (const auto& [at, c] : s.cells) {
      const auto r = static_cast<lxw_row_t>(at.row - 1);
      const auto k = static_cast<lxw_col_t>(at.column - 1);
      const std::string& text = c.text;
      if (!c.formula.empty()) {
        const std::string& f = c.formula;
        if (c.kind == CellKind::Number)
          worksheet_write_formula_num(ws, r, k, f.c_str(), nullptr, c.number);
        else
          worksheet_write_formula_str(ws, r, k, f.c_str(), nullptr, text.c_str());
        continue;
      }
      switch (c.kind) {
        case CellKind::Number: worksheet_write_number(ws, r, k, c.number, nullptr); break;
        case CellKind::Text: worksheet_write_string(ws, r, k, text.c_str(), nullptr); break;
        case CellKind::Boolean: worksheet_write_boolean(ws, r, k, c.number != 0 ? 1 : 0, nullptr); break;
        case CellKind::Error: worksheet_write_string(ws, r, k, text.c_str(), nullptr); break;
        case CellKind::Empty: break;
      }
    }
    const auto ar = static_cast<lxw_row_t>(s.activeRow - 1);
    const auto ac = static_cast<lxw_col_t>(s.activeColumn - 1);
    worksheet_set_selection(ws, ar, ac, ar, ac);
    if (i == model.activeSheet) worksheet_activate(ws);
  }
  if (workbook_close(wb) != LXW_NO_ERROR) throw std::runtime_error("cannot write " + to.string());
}

// The text of a cell of the active sheet, "" when it is empty or no text.
inline Text CellTextAt(const WorkbookModel& model, Long row, Long column) {
  const CellContent* c = model.sheets.at(model.activeSheet).find(row, column);
  return c != nullptr && c->kind == CellKind::Text ? c->text : Text();
}

// Puts a text into a cell of the active sheet.
inline void PutText(WorkbookModel& model, Long row, Long column, const Text& text) {
  CellContent content;
  content.kind = CellKind::Text;
  content.text = text;
  model.sheets.at(model.activeSheet).put(row, column, content);
}

}  // namespace qel::test

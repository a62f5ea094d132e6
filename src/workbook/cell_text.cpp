#include "workbook/cell_text.h"

#include "numerics/general_format.h"

namespace qel {

Text CellNumberText(double v, char decimalMark) {
  // The general form rounds to 15 digits and drops trailing zeros, which is
  // the shortest text that reads back; only its bare leading mark differs.
  Text t = GeneralNumberText(v, false, decimalMark);
  if (!t.empty() && t[0] == decimalMark) return "0" + t;
  if (t.size() > 1 && t[0] == '-' && t[1] == decimalMark) return "-0" + t.substr(1);
  return t;
}

Text CellValueText(const CellContent& cell, char decimalMark) {
  switch (cell.kind) {
    case CellKind::Empty:
      return Text();
    case CellKind::Number:
      return CellNumberText(cell.number, decimalMark);
    case CellKind::Boolean:
      return cell.number != 0 ? "True" : "False";
    case CellKind::Text:
    case CellKind::Error:
      return cell.text;
  }
  return Text();
}

Text CellShownText(const CellContent& cell, char decimalMark) {
  if (cell.kind == CellKind::Boolean) return cell.number != 0 ? "TRUE" : "FALSE";
  return CellValueText(cell, decimalMark);
}

Text CellFormulaText(const CellContent& cell) {
  if (!cell.formula.empty()) return cell.formula;
  switch (cell.kind) {
    case CellKind::Number:
      return CellNumberText(cell.number, '.');
    case CellKind::Boolean:
      return cell.number != 0 ? "TRUE" : "FALSE";
    case CellKind::Empty:
      return Text();
    case CellKind::Text:
    case CellKind::Error:
      return cell.text;
  }
  return Text();
}

}  // namespace qel

// The .csv reader: one sheet, fields separated by commas, quoted fields
// with doubled quotes, any line end. A field that reads whole as a finite
// number is a number, any other a text.
#include <charconv>
#include <cmath>
#include <string>

#include "numerics/vb_text.h"
#include "workbook/workbook_parts.h"

namespace qel::wbfile {
namespace {

CellContent FieldContent(const std::string& field) {
  CellContent cell;
  if (field.empty()) return cell;
  std::string_view s(field);
  if (s.front() == '+') s.remove_prefix(1);
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (!s.empty() && ec == std::errc() && end == s.data() + s.size() && std::isfinite(v) &&
      (std::isdigit(static_cast<unsigned char>(s.back())) != 0 || s.back() == '.')) {
    cell.kind = CellKind::Number;
    cell.number = v;
  } else {
    cell.kind = CellKind::Text;
    cell.text = ToCp1252(field);
  }
  return cell;
}

}  // namespace

void ReadCsv(std::string_view bytes, WorkbookModel& model) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  model.sheets.emplace_back();
  SheetModel& sheet = model.sheets.back();
  CellBudget budget;
  long long row = 1, column = 1;
  bool rowsCut = false, columnsCut = false;
  std::string field;
  auto put = [&] {
    if (row > kSheetRows) {
      rowsCut = rowsCut || !field.empty();
    } else if (column > kSheetColumns) {
      columnsCut = columnsCut || !field.empty();
    } else {
      budget.add(sheet, static_cast<Long>(row), static_cast<Long>(column), FieldContent(field));
    }
    field.clear();
  };
  std::size_t i = 0;
  bool fieldStarted = false;
  while (i < bytes.size()) {
    const char ch = bytes[i];
    if (ch == '"' && !fieldStarted) {
      // A quoted field runs to the quote not doubled.
      for (++i; i < bytes.size(); ++i) {
        if (bytes[i] == '"') {
          if (i + 1 < bytes.size() && bytes[i + 1] == '"') {
            field += '"';
            ++i;
          } else {
            ++i;
            break;
          }
        } else {
          field += bytes[i];
        }
      }
      fieldStarted = true;
    } else if (ch == ',') {
      put();
      ++column;
      fieldStarted = false;
      ++i;
    } else if (ch == '\r' || ch == '\n') {
      put();
      ++row;
      column = 1;
      fieldStarted = false;
      i += ch == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n' ? 2 : 1;
    } else {
      field += ch;
      fieldStarted = true;
      ++i;
    }
  }
  if (fieldStarted || !field.empty()) put();
  if (rowsCut || columnsCut) {
    std::string what;
    if (rowsCut) what = std::to_string(kSheetRows) + " rows";
    if (columnsCut) what += (what.empty() ? "" : " and ") + std::to_string(kSheetColumns) + " columns";
    model.warnings.push_back("it holds more than the sheet's " + what + "; the cells beyond are not read");
  }
}

}  // namespace qel::wbfile

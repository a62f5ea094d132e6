// Prints what the program reads for every formula cell of a workbook, read
// as a run reads it (the helper calculates the formulas saved without a
// result), one line a cell:
//   <sheet>\t<cell>\t<kind>\t<value>
// kind is number, text, bool, error or notcalculated (the value then says
// why), then each warning of the read as "warning\t<text>". Texts are UTF-8,
// tabs and line ends in them written \t and \n. For setting the helper's
// values beside a spreadsheet's (scripts/formula-differential); no test runs it.
//   formula_values WORKBOOK
#include <cstdio>
#include <exception>
#include <string>
#include <utility>

#include "calc_contract/cell_name.h"
#include "workbook/workbook_file.h"

namespace qel {
namespace {

std::string OneLine(const std::string& s) {
  std::string out;
  for (const char c : s) {
    if (c == '\t')
      out += "\\t";
    else if (c == '\n')
      out += "\\n";
    else if (c != '\r')
      out += c;
  }
  return out;
}

// The kind and the value as the line writes them.
std::pair<const char*, std::string> KindAndValue(const WorkbookModel& m, std::size_t sheet, Long row, Long column,
                                                 const CellContent& cell) {
  switch (cell.kind) {
    case CellKind::Number: {
      char digits[40];
      std::snprintf(digits, sizeof digits, "%.17g", cell.number);
      return {"number", digits};
    }
    case CellKind::Boolean:
      return {"bool", cell.number != 0 ? "TRUE" : "FALSE"};
    case CellKind::Text:
      return {"text", cell.text};
    case CellKind::Error:
      if (const std::string* why = m.uncalculated.why(sheet, row, column)) return {"notcalculated", *why};
      return {"error", cell.text};
    case CellKind::Empty:
      break;
  }
  return {"text", ""};
}

int Run(const char* file) {
  WorkbookModel m;
  try {
    m = LoadWorkbookFile(file);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "formula_values: %s\n", e.what());
    return 1;
  }
  for (std::size_t s = 0; s < m.sheets.size(); ++s) {
    const std::string sheet = OneLine(m.sheets[s].name);
    for (const auto& [place, cell] : m.sheets[s].cells) {
      if (cell.formula.empty()) continue;
      const auto [kind, value] = KindAndValue(m, s, place.row, place.column, cell);
      std::printf("%s\t%s\t%s\t%s\n", sheet.c_str(), calc_contract::CellName(place.row, place.column).c_str(), kind,
                  OneLine(value).c_str());
    }
  }
  for (const std::string& w : m.warnings) std::printf("warning\t%s\n", OneLine(w).c_str());
  return 0;
}

}  // namespace
}  // namespace qel

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: formula_values WORKBOOK\n");
    return 2;
  }
  return qel::Run(argv[1]);
}

// Formulas saved without a result, calculated by the real helper, read what
// a spreadsheet gives them (worked out by hand), or an error value with a
// warning that names the kind and the cell; a formula left out leaves the
// others calculated.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "numerics/vb_text.h"
#include "watchdog.h"
#include "workbook/workbook_file.h"
#include "workbook_fixtures.h"

namespace qel {
namespace {

std::string Cell(const std::string& ref, const std::string& inner, const std::string& type = "") {
  return "<c r=\"" + ref + "\"" + (type.empty() ? "" : " t=\"" + type + "\"") + ">" + inner + "</c>";
}
std::string Number(const std::string& ref, const std::string& v) { return Cell(ref, "<v>" + v + "</v>"); }
std::string Text(const std::string& ref, const std::string& utf8) {
  return Cell(ref, "<is><t>" + utf8 + "</t></is>", "inlineStr");
}
std::string Formula(const std::string& ref, const std::string& xml) { return Cell(ref, "<f>" + xml + "</f>"); }
std::string Row(int r, const std::string& cells) { return "<row r=\"" + std::to_string(r) + "\">" + cells + "</row>"; }

// The kinds of warning an error value comes with, as their lines say them.
const std::string kDivision = "reads #DIV/0!, the error of a division by zero";
const std::string kUnevaluated = "that the calculation cannot evaluate";
const std::string kAcrossSheets = "referring to the same cells of several sheets (a 3-D reference)";
const std::string kJoined = "taking the intersection or union of references";
const std::string kDependent = "referring to a formula that is not calculated";
const std::string kWholeRange = "whose whole value is a range of several cells";
const std::string kRangeAsValue = "taking a range of several cells where one value is wanted";
// The reasons the model keeps for a cell, word for word.
const std::string kCannotEvaluate = "the calculation cannot evaluate it";
const std::string kWholeRangeReason =
    "its whole value is a range of several cells, which the calculation cannot evaluate";
const std::string kRangeAsValueReason =
    "it takes a range of several cells where one value is wanted, which the calculation cannot evaluate";

struct Case {
  const char* name;
  std::string formula;  // as the XML holds it ("&amp;" for "&")
  std::string value;    // what the cell reads, UTF-8
  std::string warning = "";  // the kind of the warning an error value comes with
  std::string reason = "";   // why that formula alone was not calculated, as the model keeps it
};

// One whole column of another sheet, as the bound on the cells the
// formulas reach together holds two. Sheet S holds the formulas down column A and B1 "µm²", B2 "€uro", B3 "é",
// D1:F1 = 1, 2, 3 and D2 = 10. Inputs holds B1 5, B2 6, B3 "x", A3 1, C3 2
// and AMK1 (column 1,025) 7; Jan B2 3, Feb B2 4.
TEST(CalcFormulaValues, EachFormulaReadsWhatASpreadsheetGivesOrAnErrorWithItsWarning) {
  const test::Watchdog watchdog(std::chrono::seconds(120), "the helper's calculation of the table never ended");
  const std::vector<Case> cases = {
      {"a constant", "7", "7"},
      {"arithmetic", "1+1", "2"},
      {"another sheet's cell", "Inputs!B1*10", "50"},
      // A rectangle of a row and one of its first column's cells.
      {"two rectangles sharing a first column", "SUM(D1:F1)+D2", "16"},
      {"characters counted", "LEN(B1)", "3"},
      {"a euro sign is one character", "LEN(B2)", "4"},
      {"a text constant", "LEN(\"µm²é\")", "4"},
      {"cut at a character", "LEFT(B1,2)", "µm"},
      {"cut after the euro sign", "LEFT(B2,1)", "€"},
      {"joined", "CONCATENATE(B3,B1)", "éµm²"},
      {"joined and counted", "LEN(B3&amp;B1)", "4"},
      {"a text compared", "IF(B3=\"é\",1,0)", "1"},
      {"COUNTA of another sheet's column", "COUNTA(Inputs!B:B)", "3"},
      {"COUNT of another sheet's row", "COUNT(Inputs!3:3)", "2"},
      {"SUM of another sheet's row", "SUM(Inputs!3:3)", "3"},
      {"COUNTA of another sheet's row", "COUNTA(Inputs!3:3)", "3"},
      {"MAX of a range with a text", "MAX(Inputs!B1:B10)", "6"},
      {"MIN of a range with a text", "MIN(Inputs!B1:B3)", "5"},
      {"AVERAGE of a row with gaps", "AVERAGE(Inputs!3:3)", "1.5"},
      {"aggregates nested", "SUM(MAX(Inputs!B1:B10),COUNT(Inputs!A3:C3),1)", "9"},
      {"a column beyond the first 1,024", "Inputs!AMK1*2", "14"},
      {"the sheet's last column, empty", "XFD1+1", "1"},
      {"a division by zero", "1/0", "#DIV/0!", kDivision},
      {"a lookup", "VLOOKUP(1,Inputs!A3:C3,3)", "2"},
      {"a 3-D reference summed", "SUM(Jan:Feb!B2)", "7"},
      {"an intersection", "SUM(Inputs!B1:B3 Inputs!A2:C2)", "#VALUE!", kJoined,
       "it takes the intersection or union of references, which the calculation cannot evaluate"},
      {"a union", "SUM((Inputs!B1,Inputs!B2))", "#VALUE!", kJoined,
       "it takes the intersection or union of references, which the calculation cannot evaluate"},
      {"a cut from the right, at a character", "RIGHT(B1,1)", "²"},
      {"one referring to one not calculated", "A26+1", "#VALUE!", kDependent,
       "it refers to a formula that is not calculated"},
      {"beside one not calculated", "A1*3", "21"},
      {"a number joined", "\"L=\"&amp;Inputs!B1", "L=5"},
      {"a division then a product, from the left", "Inputs!B1/Inputs!B2*6", "5"},
      {"a number with more digits joined", "1234567&amp;\" mm\"", "1234567 mm"},
      {"texts compared regardless of case", "IF(B3=\"É\",1,0)", "1"},
      // A spreadsheet takes the cell of the formula's row, or spills the
      // range: either would be another value than its first cell's.
      {"a range as the whole value", "Inputs!B1:B2", "#VALUE!", kWholeRange, kWholeRangeReason},
      {"a range in arithmetic", "Inputs!B1:B2*2", "#VALUE!", kRangeAsValue, kRangeAsValueReason},
      // The branch taken is the formula's whole value.
      {"a range as a branch's value", "IF(D1&gt;0,Inputs!B1:B2,0)", "#VALUE!", kWholeRange, kWholeRangeReason},
  };
  std::string formulas;
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const int r = static_cast<int>(k + 1);
    std::string cells = Formula("A" + std::to_string(r), cases[k].formula);
    if (r == 1) cells += Text("B1", "µm²") + Number("D1", "1") + Number("E1", "2") + Number("F1", "3");
    if (r == 2) cells += Text("B2", "€uro") + Number("D2", "10");
    if (r == 3) cells += Text("B3", "é");
    formulas += Row(r, cells);
  }
  const std::string inputs = Row(1, Number("B1", "5") + Number("AMK1", "7")) + Row(2, Number("B2", "6")) +
                             Row(3, Number("A3", "1") + Text("B3", "x") + Number("C3", "2"));
  test::TempFolder dir;
  const auto file = dir / "values.xlsx";
  WriteBytes(file, ZipBytes(XlsxSheetsEntries({{"S", formulas},
                                               {"Inputs", inputs},
                                               {"Jan", Row(2, Number("B2", "3"))},
                                               {"Feb", Row(2, Number("B2", "4"))}})));
  const WorkbookModel m = LoadWorkbookFile(file);
  ASSERT_FALSE(m.sheets.empty());
  std::string allWarnings;
  for (const std::string& w : m.warnings) allWarnings += w + "\n";
  std::map<std::string, std::vector<int>> rowsOfKind;
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    const int row = static_cast<int>(k + 1);
    const CellContent* cell = m.sheets[0].find(row, 1);
    ASSERT_NE(cell, nullptr) << c.name;
    EXPECT_EQ(CellValueText(*cell, '.'), c.value) << c.name << ": " << c.formula << "\n" << allWarnings;
    EXPECT_EQ(c.value.starts_with("#"), !c.warning.empty()) << c.name << ": an error value comes with a warning";
    if (!c.warning.empty()) rowsOfKind[c.warning].push_back(row);
    // Each formula not calculated keeps its own reason, whatever the others'.
    const std::string* why = m.uncalculated.why(0, row, 1);
    if (c.reason.empty()) {
      EXPECT_EQ(why, nullptr) << c.name << ": " << *why;
    } else {
      ASSERT_NE(why, nullptr) << c.name;
      EXPECT_EQ(*why, c.reason) << c.name;
    }
  }
  // Each kind met says how many formulas it holds and names the first.
  for (const auto& [kind, rows] : rowsOfKind) {
    std::vector<std::string> lines;
    for (const std::string& w : m.warnings)
      if (w.find(kind) != std::string::npos) lines.push_back(w);
    ASSERT_EQ(lines.size(), 1u) << kind << "\n" << allWarnings;
    const std::string count = rows.size() == 1 ? "its formula " : "its " + std::to_string(rows.size()) + " formulas ";
    EXPECT_NE(lines[0].find(count), std::string::npos) << lines[0];
    bool named = false;
    for (const int r : rows) named = named || lines[0].find("cell A" + std::to_string(r) + " of sheet S") != std::string::npos;
    EXPECT_TRUE(named) << lines[0];
  }
  EXPECT_EQ(m.warnings.size(), rowsOfKind.size()) << allWarnings;
}

}  // namespace
}  // namespace qel

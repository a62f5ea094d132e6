// Through the real calculation helper: a formula saved without a result
// that reads a cell saved with an error reads what a spreadsheet gives it
// (the error, or what a function that looks at errors makes of it), and
// one that uses the workbook's defined names (of the workbook or of a
// sheet, for a cell, a range or a constant; from .xlsx and .ods) reads
// their values.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "calc_contract/calc_bounds.h"
#include "unhurried_read.h"
#include "workbook/cell_text.h"
#include "workbook/workbook_file.h"
#include "workbook_fixtures.h"

namespace qel {
namespace {

std::string Escaped(const std::string& s) {
  std::string out;
  for (const char c : s) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

// ------------------------------------------------------------------ .xlsx

std::string XNumber(const std::string& ref, const std::string& v) {
  return "<c r=\"" + ref + "\"><v>" + v + "</v></c>";
}
std::string XError(const std::string& ref, const std::string& e) {
  return "<c r=\"" + ref + "\" t=\"e\"><v>" + Escaped(e) + "</v></c>";
}
std::string XFormula(const std::string& ref, const std::string& f) {
  return "<c r=\"" + ref + "\"><f>" + Escaped(f) + "</f></c>";
}
// A row's cells, in the order of their columns.
std::string XRow(int r, const std::string& cells) {
  return "<row r=\"" + std::to_string(r) + "\">" + cells + "</row>";
}

// Sheets (name, rows) and the workbook's definedName elements.
std::string Xlsx(const std::vector<std::pair<std::string, std::string>>& sheets, const std::string& names = "") {
  return test::ZipBytes(test::XlsxSheetsEntries(sheets, names));
}

// As LibreOffice writes one; localSheetId when the name is a sheet's own.
std::string XName(const std::string& name, const std::string& formula, int sheet = -1) {
  return "<definedName function=\"false\" hidden=\"false\"" +
         (sheet >= 0 ? " localSheetId=\"" + std::to_string(sheet) + "\"" : std::string()) + " name=\"" +
         Escaped(name) + "\" vbProcedure=\"false\">" + Escaped(formula) + "</definedName>";
}

// -------------------------------------------------------------------- .ods

std::string ONumber(const std::string& v) {
  return "<table:table-cell office:value-type=\"float\" office:value=\"" + v + "\"/>";
}
std::string OFormula(const std::string& f) {
  return "<table:table-cell table:formula=\"of:=" + Escaped(f) + "\"/>";
}
std::string OEmpty(int n = 1) {
  return "<table:table-cell table:number-columns-repeated=\"" + std::to_string(n) + "\"/>";
}
std::string ORow(const std::string& cells, int repeated = 1) {
  return "<table:table-row" +
         (repeated > 1 ? " table:number-rows-repeated=\"" + std::to_string(repeated) + "\"" : std::string()) + ">" +
         cells + "</table:table-row>";
}
std::string OTable(const std::string& name, const std::string& rows, const std::string& ownNames = "") {
  return "<table:table table:name=\"" + Escaped(name) + "\">" + rows +
         (ownNames.empty() ? "" : "<table:named-expressions>" + ownNames + "</table:named-expressions>") +
         "</table:table>";
}
std::string ORange(const std::string& name, const std::string& base, const std::string& range) {
  return "<table:named-range table:name=\"" + name + "\" table:base-cell-address=\"" + Escaped(base) +
         "\" table:cell-range-address=\"" + Escaped(range) + "\"/>";
}
std::string OExpression(const std::string& name, const std::string& base, const std::string& expression) {
  return "<table:named-expression table:name=\"" + name + "\" table:base-cell-address=\"" + Escaped(base) +
         "\" table:expression=\"" + Escaped(expression) + "\"/>";
}

// ------------------------------------------------------------------ checks

// Every warning, a line each, without the file's name before it.
std::string AllWarnings(const WorkbookModel& m) {
  std::string all;
  for (const std::string& w : m.warnings) {
    const std::size_t named = w.rfind("the workbook ", 0) == 0 ? w.find(": ") : std::string::npos;
    all += (named == std::string::npos ? w : w.substr(named + 2)) + "\n";
  }
  return all;
}

std::string ValueIn(const WorkbookModel& m, std::size_t sheet, Long row, Long column) {
  const CellContent* c = m.sheets.at(sheet).find(row, column);
  return c == nullptr ? std::string() : CellValueText(*c, '.');
}

// The cell reads one of the values a spreadsheet gives.
void ExpectSheetsValue(const WorkbookModel& m, std::size_t sheet, Long row, Long column,
                       const std::vector<std::string>& sheets, const std::string& what) {
  const std::string read = ValueIn(m, sheet, row, column);
  for (const std::string& v : sheets)
    if (read == v) return;
  ADD_FAILURE() << what << " reads " << read << ", where a spreadsheet gives " << sheets.front() << "; warnings:\n"
                << AllWarnings(m);
}

WorkbookModel Read(const test::TempFolder& dir, const std::string& name, const std::string& bytes) {
  const auto file = dir / name;
  test::WriteBytes(file, bytes);
  return LoadWorkbookFile(file, test::UnhurriedRead());
}

const std::vector<std::string> kErrors = {"#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A"};

// A1 = 5 and B2 the saved error; C1 = B2*2 saved without a result, and the
// formula of the case in D1.
TEST(SavedErrors, AFormulaReadsWhatTheSheetGivesFromThem) {
  struct Case {
    const char* formula;
    // What the sheet shows, a truth value as the calculation gives it (1, 0).
    std::vector<std::string> (*reads)(const std::string& error);
  };
  auto same = [](const std::string& e) { return std::vector<std::string>{e}; };
  auto truth = [](const std::string&) { return std::vector<std::string>{"True", "1"}; };
  auto seven = [](const std::string&) { return std::vector<std::string>{"7"}; };
  const Case cases[] = {
      {"B2*2", same},
      {"B2", same},
      {"1-B2", same},
      {"C1+1", same},  // through another formula calculated
      {"SUM(A1:B2)", same},
      {"SUM(A1,B2)", same},
      {"AVERAGE(A1:B2)", same},
      {"IF(A1>1,B2,0)", same},
      {"IF(A1>9,B2,7)", seven},
      {"IF(A1>9,B2*2,7)", seven},
      {"IF(ISERROR(B2),7,B2*2)", seven},
      {"B2&\"x\"", same},
      {"CONCATENATE(\"x\",B2)", same},
      {"LEN(B2)", same},
      {"B2=1", same},
      {"MAX(A1:B2)", same},
      {"MIN(B2,A1)", same},
      {"ISERROR(B2)", truth},
      {"ISNA(B2)",
       [](const std::string& e) {
         return e == "#N/A" ? std::vector<std::string>{"True", "1"} : std::vector<std::string>{"False", "0"};
       }},
      {"ISERR(B2)",
       [](const std::string& e) {
         return e == "#N/A" ? std::vector<std::string>{"False", "0"} : std::vector<std::string>{"True", "1"};
       }},
      {"IFERROR(B2,-1)", [](const std::string&) { return std::vector<std::string>{"-1"}; }},
      {"IFNA(B2,7)", [](const std::string& e) { return e == "#N/A" ? std::vector<std::string>{"7"} : std::vector{e}; }},
      {"COUNT(A1:B2)", [](const std::string&) { return std::vector<std::string>{"1"}; }},
      {"COUNTA(A1:B2)", [](const std::string&) { return std::vector<std::string>{"2"}; }},
  };
  const test::TempFolder dir;
  for (const std::string& error : kErrors) {
    for (const Case& c : cases) {
      const WorkbookModel m =
          Read(dir, "errors.xlsx",
               Xlsx({{"S", XRow(1, XNumber("A1", "5") + XFormula("C1", "B2*2") + XFormula("D1", c.formula)) +
                               XRow(2, XError("B2", error))}}));
      ExpectSheetsValue(m, 0, 1, 4, c.reads(error), std::string(c.formula) + " of " + error);
    }
  }
}

// The same cells from an .ods, where the error is a cell of LibreOffice's
// error type with the error's text.
TEST(SavedErrors, FromAnOdsTheyPropagateToo) {
  const test::TempFolder dir;
  for (const std::string& error : kErrors) {
    const std::string errorCell = "<table:table-cell table:formula=\"of:=1/0\" office:value-type=\"float\" "
                                  "office:value=\"0\" calcext:value-type=\"error\"><text:p>" +
                                  error + "</text:p></table:table-cell>";
    const WorkbookModel m = Read(
        dir, "errors.ods",
        test::ZipBytes(test::OdsEntries(OTable(
            "S", ORow(ONumber("5") + OEmpty() + OFormula("[.B2]*2") + OFormula("SUM([.A1:.B2])")) +
                     ORow(OEmpty() + errorCell)))));
    EXPECT_EQ(ValueIn(m, 0, 1, 3), error) << AllWarnings(m);
    EXPECT_EQ(ValueIn(m, 0, 1, 4), error) << AllWarnings(m);
  }
}

// An error text of another program's own saved in a cell (LibreOffice's
// "Err:502"): a formula that reads it reads the most general error, and
// the other formulas calculate.
TEST(SavedErrors, AnotherProgramsOwnErrorReadsAsValueError) {
  const test::TempFolder dir;
  const std::string errorCell = "<table:table-cell table:formula=\"of:=SQRT(-1)\" office:value-type=\"float\" "
                                "office:value=\"0\" calcext:value-type=\"error\"><text:p>Err:502</text:p>"
                                "</table:table-cell>";
  const WorkbookModel m = Read(
      dir, "err502.ods",
      test::ZipBytes(test::OdsEntries(OTable(
          "S", ORow(ONumber("5") + OEmpty() + OFormula("[.B2]*2") + OFormula("ISERROR([.B2])") +
                    OFormula("ISNA([.B2])") + OFormula("[.A1]+1")) +
                   ORow(OEmpty() + errorCell)))));
  EXPECT_EQ(ValueIn(m, 0, 1, 3), "#VALUE!") << AllWarnings(m);
  EXPECT_EQ(ValueIn(m, 0, 1, 4), "True") << AllWarnings(m);
  EXPECT_EQ(ValueIn(m, 0, 1, 5), "False") << AllWarnings(m);
  EXPECT_EQ(ValueIn(m, 0, 1, 6), "6") << AllWarnings(m);
  EXPECT_EQ(AllWarnings(m),
            "its formula saved without a result reads #VALUE!, the error of a value of the wrong kind (cell C1 of "
            "sheet S)\n");
}

// A name as long in bytes as a name may be is taken, through the reader,
// the request and the helper; one byte more is left out.
TEST(DefinedNames, ANameAsLongAsTheBoundIsTaken) {
  struct Case {
    std::size_t bytes;
    const char* reads;
  };
  const Case cases[] = {{calc_contract::kMaxDefinedNameBytes, "10"}, {calc_contract::kMaxDefinedNameBytes + 1, "#NAME?"}};
  const test::TempFolder dir;
  for (const Case& c : cases) {
    const std::string name = "N" + std::string(c.bytes - 1, 'x');
    const WorkbookModel m =
        Read(dir, "long_name.xlsx",
             Xlsx({{"S", XRow(1, XNumber("A1", "5") + XFormula("B1", name + "*2") + XFormula("C1", "A1+1"))}},
                  XName(name, "S!$A$1")));
    EXPECT_EQ(ValueIn(m, 0, 1, 2), c.reads) << c.bytes << " bytes\n" << AllWarnings(m);
    EXPECT_EQ(ValueIn(m, 0, 1, 3), "6") << c.bytes << " bytes\n" << AllWarnings(m);
    EXPECT_EQ(m.names.size(), c.bytes <= calc_contract::kMaxDefinedNameBytes ? 1u : 0u) << c.bytes << " bytes";
  }
}

// Sheets S and T 2: S!A1:A3 = 5, 7, 9 and S!D20 = 0.5, which no formula
// names but through a name; T 2!A1 = 100. The same names in both formats,
// as LibreOffice writes them.
struct NameCase {
  std::size_t sheet;
  Long row;
  const char* formula;
  const char* reads;
};
const NameCase kNameCases[] = {
    {0, 1, "Rate*2", "1"},     // the workbook's, for a cell no formula names
    {0, 2, "SUM(Col)", "21"},  // for a range
    {0, 3, "Two+1", "3"},      // for a constant
    {0, 4, "Local*2", "14"},   // S's own
    {0, 5, "Twice", "1"},      // a name of names
    {0, 6, "SUM(Col)+Rate", "21.5"},
    {1, 1, "Local*2", "200"},  // T 2's own
    {1, 2, "Rate+Local", "100.5"},
};

TEST(DefinedNames, FromAnXlsxTheyCalculate) {
  std::string s, t;
  const std::vector<std::string> sValues = {"5", "7", "9"};
  for (int r = 1; r <= 9; ++r) {
    std::string cells = r <= 3 ? XNumber("A" + std::to_string(r), sValues[r - 1]) : std::string();
    for (const NameCase& c : kNameCases)
      if (c.sheet == 0 && c.row == r) cells += XFormula("B" + std::to_string(r), c.formula);
    if (r == 7) cells += XFormula("B7", "SUM(Uni)");
    if (r == 8) cells += XFormula("B8", "Nowhere*2");
    if (!cells.empty()) s += XRow(r, cells);
  }
  s += XRow(20, XNumber("D20", "0.5"));
  t = XRow(1, XNumber("A1", "100") + XFormula("B1", "Local*2")) + XRow(2, XFormula("B2", "Rate+Local"));
  const std::string names = XName("_xlnm.Print_Titles", "S!$1:$1,S!$A:$A", 0) + XName("Col", "S!$A$1:$A$3") +
                            XName("Local", "S!$A$2", 0) + XName("Local", "'T 2'!$A$1", 1) +
                            XName("Rate", "S!$D$20") + XName("Twice", "Rate*Two") + XName("Two", "2") +
                            XName("Uni", "S!$A$1,S!$A$2");
  const test::TempFolder dir;
  const WorkbookModel m = Read(dir, "names.xlsx", Xlsx({{"S", s}, {"T 2", t}}, names));
  for (const NameCase& c : kNameCases)
    EXPECT_EQ(ValueIn(m, c.sheet, c.row, 2), c.reads) << c.formula << "\n" << AllWarnings(m);
  EXPECT_EQ(ValueIn(m, 0, 7, 2), "#VALUE!");
  EXPECT_EQ(ValueIn(m, 0, 8, 2), "#NAME?");
  EXPECT_EQ(AllWarnings(m),
            "its formula saved without a result that uses a defined name that stands for several ranges at once (the "
            "name Uni, cell B7 of sheet S) is not calculated and reads #VALUE!\n"
            "its formula saved without a result reads #NAME?, the error of a name the calculation does not know "
            "(cell B8 of sheet S)\n");
}

TEST(DefinedNames, FromAnOdsTheyCalculate) {
  const std::vector<std::string> sValues = {"5", "7", "9"};
  std::string s;
  for (int r = 1; r <= 6; ++r) {
    std::string cells = r <= 3 ? ONumber(sValues[r - 1]) : OEmpty();
    for (const NameCase& c : kNameCases)
      if (c.sheet == 0 && c.row == r) cells += OFormula(c.formula);
    s += ORow(cells);
  }
  // From B7 the cell to the left: a name relative to its base cell B1.
  s += ORow(OEmpty() + OFormula("Left+1"));
  s += ORow(OEmpty(), 12) + ORow(OEmpty(3) + ONumber("0.5"));
  const std::string t = ORow(ONumber("100") + OFormula("Local*2")) + ORow(OEmpty() + OFormula("Rate+Local"));
  const std::string tables =
      OTable("S", s, ORange("Local", "$S.$A$1", "$S.$A$2")) +
      OTable("T 2", t, ORange("Local", "$'T 2'.$A$1", "$'T 2'.$A$1")) + "<table:named-expressions>" +
      ORange("Col", "$S.$A$1", "$S.$A$1:.$A$3") + ORange("Rate", "$S.$A$1", "$S.$D$20") +
      OExpression("Twice", "$S.$A$1", "of:=Rate*Two") + OExpression("Two", "$S.$A$1", "of:=2") +
      OExpression("Left", "$S.$B$1", "of:=[.A1]") + "</table:named-expressions>";
  const test::TempFolder dir;
  const WorkbookModel m = Read(dir, "names.ods", test::ZipBytes(test::OdsEntries(tables)));
  for (const NameCase& c : kNameCases)
    EXPECT_EQ(ValueIn(m, c.sheet, c.row, 2), c.reads) << c.formula << "\n" << AllWarnings(m);
  EXPECT_EQ(ValueIn(m, 0, 7, 2), "1");  // A7 empty
  EXPECT_EQ(AllWarnings(m), "");
}

// What the readers keep of names: the scope, the base cell, the definition
// without "="; a name beyond the bounds left out with one warning; the
// reserved names of a file written by Gnumeric, which no formula uses, said
// nowhere.
TEST(DefinedNames, ReadersKeepThemWithinTheirBounds) {
  const test::TempFolder dir;
  std::string many, big;
  for (std::size_t k = 0; k <= calc_contract::kMaxDefinedNames; ++k) many += XName("N_" + std::to_string(k), "1");
  // Definitions as long as they may be: the 128th goes beyond 1 MiB.
  for (std::size_t k = 0; k < 130; ++k)
    big += XName("B_" + std::to_string(k), std::string(calc_contract::kMaxFormulaText, '1'));
  struct Case {
    const char* what;
    std::string names;
    std::size_t kept;
    const char* firstLeftOut;
  };
  const Case cases[] = {
      {"beyond the count", many, calc_contract::kMaxDefinedNames, "N_4096"},
      {"beyond the bytes together", big, 127, "B_127"},
      {"one too long",
       XName("Long", std::string(calc_contract::kMaxFormulaText + 1, '1')) + XName("Short", "=S!$A$1", 0), 1,
       "Long"},
  };
  for (const Case& c : cases) {
    const WorkbookModel m = Read(dir, "names.xlsx", Xlsx({{"S", ""}}, c.names));
    EXPECT_EQ(m.names.size(), c.kept) << c.what;
    EXPECT_EQ(AllWarnings(m), std::string("its ") + (c.kept == 127 ? "3" : "1") +
                                  " defined names beyond the first 4096, longer than 8192 characters or beyond 1 MiB "
                                  "together (the first " +
                                  c.firstLeftOut + ") are left out: a formula that uses one finds no such name\n")
        << c.what;
    if (c.kept != 1) continue;
    EXPECT_EQ(m.names[0].name, "Short");
    EXPECT_EQ(m.names[0].formula, "S!$A$1");
    EXPECT_EQ(m.names[0].sheet, std::optional<std::size_t>(0));
  }

  const WorkbookModel ods = Read(
      dir, "names.ods",
      test::ZipBytes(test::OdsEntries(
          OTable("Sheet A", ORow(ONumber("1")), ORange("Own", "$'Sheet A'.$B$3", "$'Sheet A'.$A$1")) +
          "<table:named-expressions>" + OExpression("Half", "$'Sheet A'.$A$1", "of:=0.5") +
          OExpression("Elsewhere", "$Gone.$A$1", "of:=1") + "</table:named-expressions>")));
  ASSERT_EQ(ods.names.size(), 2u);
  EXPECT_EQ(ods.names[0].name, "Own");
  EXPECT_EQ(ods.names[0].sheet, std::optional<std::size_t>(0));
  EXPECT_EQ(ods.names[0].baseRow, 3);
  EXPECT_EQ(ods.names[0].baseColumn, 2);
  EXPECT_EQ(ods.names[0].formula, "'Sheet A'!$A$1");
  EXPECT_EQ(ods.names[1].name, "Half");
  EXPECT_FALSE(ods.names[1].sheet);
  EXPECT_EQ(ods.names[1].formula, "0.5");

  for (const char* file : {"gnumeric.xlsx", "gnumeric.ods"}) {
    const WorkbookModel m =
        LoadWorkbookFile(std::filesystem::path(QEL_TEST_DATA) / "real" / file, test::UnhurriedRead());
    EXPECT_EQ(m.names.size(), 2u) << file;
    EXPECT_EQ(AllWarnings(m).find("name"), std::string::npos) << file << "\n" << AllWarnings(m);
  }
}

}  // namespace
}  // namespace qel

// A workbook's texts, sheet names and defined names stay whole (UTF-8) from
// the file through the calculation helper: two names or sheets that differ
// only in characters Windows-1252 lacks stay two, and the text functions
// count whole characters. The engine still reads "?" for such a character,
// and the read warns of it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "numerics/vb_text.h"
#include "unhurried_read.h"
#include "workbook/automation.h"
#include "workbook/workbook_file.h"
#include "workbook_fixtures.h"

namespace qel {
namespace {

const std::string kAlpha = "\xCE\xB1";  // U+03B1
const std::string kBeta = "\xCE\xB2";   // U+03B2
const std::string kGamma = "\xCE\xB3";  // U+03B3
const std::string kOmega = "\xCE\xA9";  // U+03A9
const std::string kSigma = "\xCE\xA3";  // U+03A3

std::string XCell(const std::string& ref, const std::string& inner, const std::string& type = "") {
  return "<c r=\"" + ref + "\"" + (type.empty() ? "" : " t=\"" + type + "\"") + ">" + inner + "</c>";
}
std::string XNumber(const std::string& ref, const std::string& v) { return XCell(ref, "<v>" + v + "</v>"); }
std::string XText(const std::string& ref, const std::string& utf8) {
  return XCell(ref, "<is><t>" + utf8 + "</t></is>", "inlineStr");
}
std::string XRow(int r, const std::string& cells) { return "<row r=\"" + std::to_string(r) + "\">" + cells + "</row>"; }
std::string XName(const std::string& name, const std::string& formula) {
  return "<definedName name=\"" + name + "\">" + formula + "</definedName>";
}

std::string OCell(const std::string& inner) { return "<table:table-cell " + inner + "/>"; }
std::string ONumber(const std::string& v) { return OCell("office:value-type=\"float\" office:value=\"" + v + "\""); }
std::string OFormula(const std::string& f) { return OCell("table:formula=\"of:=" + f + "\""); }
std::string OTable(const std::string& name, const std::string& cells) {
  return "<table:table table:name=\"" + name + "\"><table:table-row>" + cells + "</table:table-row></table:table>";
}

struct Case {
  const char* name;
  std::string formula;  // as the file's XML holds it
  std::string value;    // what the model holds, UTF-8
};

// Both names and both sheets differ only in a Greek letter, which reads
// "?" in Windows-1252: each formula reads its own. The formulas stand on
// the active sheet S, down column A; Data holds A1 10 and A2 20, Ω1 A1 1
// and Σ1 A1 2, and S B1 "Ωmega".
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"the second name", "k" + kBeta + "*2", "40"},
      {"the first name", "k" + kAlpha + "*2", "20"},
      {"the second sheet", "'" + kSigma + "1'!A1", "2"},
      {"the first sheet", "'" + kOmega + "1'!A1", "1"},
      {"a first character compared with another", "IF(LEFT(\"" + kOmega + "mega\",1)=\"" + kSigma + "\",1,0)", "0"},
      {"a first character compared with itself", "IF(LEFT(\"" + kOmega + "mega\",1)=\"" + kOmega + "\",1,0)", "1"},
      {"characters counted", "LEN(\"" + kOmega + "mega\")", "5"},
      {"a cell's characters counted", "LEN(B1)", "5"},
      {"a cell's first character", "LEFT(B1,1)", kOmega},
      {"a character cut from the middle", "MID(\"" + kAlpha + kBeta + kGamma + "\",2,1)", kBeta},
  };
  return cases;
}

std::string AllWarnings(const WorkbookModel& m) {
  std::string all;
  for (const std::string& w : m.warnings) all += w + "\n";
  return all;
}

// The .xlsx of the cases, its sheets in the order Ω1, Σ1, Data, S.
std::string XlsxOfCases() {
  std::string rows;
  for (std::size_t k = 0; k < Cases().size(); ++k) {
    const std::string r = std::to_string(k + 1);
    std::string cells = XCell("A" + r, "<f>" + Cases()[k].formula + "</f>");
    if (k == 0) cells += XText("B1", kOmega + "mega");
    rows += XRow(static_cast<int>(k + 1), cells);
  }
  return ZipBytes(XlsxSheetsEntries({{kOmega + "1", XRow(1, XNumber("A1", "1"))},
                                     {kSigma + "1", XRow(1, XNumber("A1", "2"))},
                                     {"Data", XRow(1, XNumber("A1", "10")) + XRow(2, XNumber("A2", "20"))},
                                     {"S", rows}},
                                    XName("k" + kAlpha, "Data!$A$1") + XName("k" + kBeta, "Data!$A$2")));
}

TEST(WholeTexts, NamesSheetsAndTextsStayWholeThroughTheCalculation) {
  TempFolder dir;
  const auto file = dir / "greek.xlsx";
  WriteBytes(file, XlsxOfCases());
  const WorkbookModel m = LoadWorkbookFile(file, test::UnhurriedRead());
  ASSERT_EQ(m.sheets.size(), 4u);
  EXPECT_EQ(m.sheets[0].name, kOmega + "1");
  EXPECT_EQ(m.sheets[1].name, kSigma + "1");
  ASSERT_EQ(m.names.size(), 2u);
  EXPECT_EQ(m.names[0].name, "k" + kAlpha);
  EXPECT_EQ(m.names[1].name, "k" + kBeta);
  for (std::size_t k = 0; k < Cases().size(); ++k) {
    const Case& c = Cases()[k];
    const CellContent* cell = m.sheets[3].find(static_cast<Long>(k + 1), 1);
    ASSERT_NE(cell, nullptr) << c.name;
    EXPECT_EQ(CellValueText(*cell, '.'), c.value) << c.name << ": " << c.formula << "\n" << AllWarnings(m);
    EXPECT_EQ(cell->formula, "=" + c.formula) << c.name;
  }
}

// The same sheets of an .ods: a reference to a sheet reads that sheet.
TEST(WholeTexts, OdsSheetsThatDifferOutsideWindows1252StayTwo) {
  TempFolder dir;
  const auto file = dir / "greek.ods";
  const std::string tables = OTable(kOmega + "1", ONumber("1")) + OTable(kSigma + "1", ONumber("2")) +
                             OTable("S", OFormula("[$'" + kSigma + "1'.A1]") + OFormula("[$'" + kOmega + "1'.A1]") +
                                             OFormula("LEN(&quot;" + kOmega + "mega&quot;)"));
  WriteBytes(file, ZipBytes(test::OdsEntries(tables)));
  const WorkbookModel m = LoadWorkbookFile(file, test::UnhurriedRead());
  ASSERT_EQ(m.sheets.size(), 3u);
  const struct {
    Long column;
    std::string value;
  } expected[] = {{1, "2"}, {2, "1"}, {3, "5"}};
  for (const auto& e : expected) {
    const CellContent* cell = m.sheets[2].find(1, e.column);
    ASSERT_NE(cell, nullptr) << e.column;
    EXPECT_EQ(CellValueText(*cell, '.'), e.value) << "column " << e.column << "\n" << AllWarnings(m);
  }
}

// What the engine takes through the automation objects: "?" for each
// character Windows-1252 lacks, the others in their code page; and what it
// writes reads back whole.
TEST(WholeTexts, TheEngineReadsQuestionMarksForCharactersItsCodePageLacks) {
  TempFolder dir;
  const auto file = dir / "greek.xlsx";
  WriteBytes(file, XlsxOfCases());
  auto book = std::make_shared<OpenWorkbook>();
  book->model = LoadWorkbookFile(file, test::UnhurriedRead());
  ASSERT_EQ(book->model.activeSheet, 0u);
  book->model.activeSheet = 3;  // S
  const ExcelApplication app(nullptr, book, '.');
  EXPECT_EQ(app.ActiveWorkbook().ActiveSheetName(), "S");
  const struct {
    const char* name;
    Long row, column;
    Text value;    // engine text
    Text formula;  // engine text
  } cells[] = {
      {"a text", 1, 2, "?mega", "?mega"},
      {"a name's formula", 1, 1, "40", "=k?*2"},
      {"a sheet's formula", 3, 1, "2", "='?1'!A1"},
      {"a text result", 9, 1, "?", "=LEFT(B1,1)"},
  };
  for (const auto& c : cells) {
    EXPECT_EQ(app.Cells(c.row, c.column).Value(), c.value) << c.name;
    EXPECT_EQ(app.Cells(c.row, c.column).Formula(), c.formula) << c.name;
  }
  // Windows-1252's own characters go and come whole.
  app.Cells(20, 1).SetValue("caf\xE9 \x80");
  EXPECT_EQ(book->model.sheets[3].find(20, 1)->text, "caf\xC3\xA9 \xE2\x82\xAC");
  EXPECT_EQ(app.Cells(20, 1).Value(), "caf\xE9 \x80");
  EXPECT_EQ(app.Cells().Find("CAF\xC9", kLookInFormulas, kLookAtPart).Row(), 20);
  // The first sheet's name, as the engine reads it.
  book->model.activeSheet = 0;
  EXPECT_EQ(app.ActiveWorkbook().ActiveSheetName(), "?1");
}

std::vector<std::string> LostWarnings(const WorkbookModel& m) {
  std::vector<std::string> found;
  for (const std::string& w : m.warnings)
    if (w.find("Windows-1252") != std::string::npos) found.push_back(w);
  return found;
}

// One warning for the cells, one for the results of formulas, one for the
// sheet names, each naming the first and its character.
TEST(WholeTexts, TheReadWarnsOfTheFirstCellResultAndSheetNameWithALostCharacter) {
  TempFolder dir;
  const auto file = dir / "greek.xlsx";
  WriteBytes(file, XlsxOfCases());
  const WorkbookModel m = LoadWorkbookFile(file, test::UnhurriedRead());
  const std::string lead = "the workbook " + file.string() + ": ";
  const std::string tail = ": the program reads \"?\" for each";
  const std::string lost = ", which Windows-1252 cannot hold, and so do ";
  const std::vector<std::string> expected = {
      lead + "cell A1 of sheet S holds the character \"" + kBeta + "\" (U+03B2)" + lost +
          "8 more cells with such characters" + tail,
      lead + "the result of the formula in cell A9 of sheet S holds the character \"" + kOmega + "\" (U+03A9)" + lost +
          "1 more result with such characters" + tail,
      lead + "the sheet name " + kOmega + "1 holds the character \"" + kOmega + "\" (U+03A9)" + lost +
          "1 more sheet name with such characters" + tail,
      // Two results the engine reads as one "?".
      lead + "cells A9 and A10 of sheet S hold different texts, \"" + kOmega + "\" (U+03A9) and \"" + kBeta +
          "\" (U+03B2), that both read \"?\" in Windows-1252: the engine takes each such pair for one text",
  };
  EXPECT_EQ(LostWarnings(m), expected) << AllWarnings(m);
}

}  // namespace
}  // namespace qel

// The demo workbook with its thruster's discharge current written as a
// formula saved without a result (P7 = 0.001*AF7, AF7 = AG7*2.5, AG7 =
// 2000): the link hands the engine what it hands it for the same cells
// written as values, and the current the demo holds.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "calc_contract/cell_name.h"
#include "link_fixture.h"
#include "numerics/vb_text.h"
#include "workbook/workbook_file.h"
#include "workbook/workbook_link.h"
#include "workbook_fixtures.h"

namespace qel {
namespace {

using test::LinkFixture;
using Place = std::pair<Long, Long>;

// Escapes the characters that matter in XML element content, so demo text cells can be written
// back as inline strings; quotes need no escaping because the text never goes into an attribute.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

// The demo's sheet written again cell by cell, values as they stand, the
// `replaced` cells given as XML of their own.
std::string SheetData(const std::map<Place, std::string>& replaced) {
  // Only the demo's active sheet is copied, and it is loaded from disk again on every call.
  const WorkbookModel demo = LoadWorkbookFile(QEL_DEMO_WORKBOOK);
  const SheetModel& sheet = demo.sheets.at(demo.activeSheet);
  // Keyed by (row, column) in an ordered map, so the loop below meets the cells row by row, in
  // column order within each row.
  std::map<Place, std::string> cells;
  for (const auto& [at, c] : sheet.cells) {
    const std::string ref = calc_contract::CellName(at.row, at.column);
    if (c.kind == CellKind::Number) {
      char number[32];
      // "%.17g" prints enough digits for a double to read back as the same value, so rewritten
      // numbers equal the demo's.
      std::snprintf(number, sizeof number, "%.17g", c.number);
      cells[{at.row, at.column}] = "<c r=\"" + ref + "\"><v>" + number + "</v></c>";
    } else if (c.kind == CellKind::Text) {
      cells[{at.row, at.column}] = "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + Escaped(c.text) + "</t></is></c>";
    } else {
      ADD_FAILURE() << "the demo's cell " << ref << " is neither a number nor a text";
    }
  }
  // Replacements overwrite copied cells at the same place or add new ones.
  for (const auto& [at, xml] : replaced) cells[at] = xml;
  std::string data = "<sheetData>";
  // 0 means no row is open yet; a new <row> element opens each time the row number changes, so P7,
  // AF7 and AG7 all land in one <row r="7">.
  Long row = 0;
  for (const auto& [at, xml] : cells) {
    if (at.first != row) {
      if (row != 0) data += "</row>";
      row = at.first;
      data += "<row r=\"" + std::to_string(row) + "\">";
    }
    data += xml;
  }
  return data + "</row></sheetData>";
}

// The tables a read hands to the engine; any box or warning fails it.
LinkTables Read(const std::string& file) {
  LinkFixture f{file};
  // Every box is answered Abort, so any message ends the read, and the catch below turns that into
  // a failure.
  f.port.answerRepeatedly(MsgAnswer::Abort);
  try {
    CommExcel(f.cx);
  } catch (const AbortRequested&) {
    ADD_FAILURE() << file << ": the read ended the program";
  }
  for (const Text& box : f.port.boxTexts()) ADD_FAILURE() << file << ": message: " << FromCp1252(box);
  for (const Text& w : f.port.warnings) ADD_FAILURE() << file << ": warning: " << FromCp1252(w);
  return f.driver.last;
}

template <class T>
void ExpectSame(const VbArray<T, 2>& got, const VbArray<T, 2>& want, const char* what) {
  // The bounds are asserted first, so the element loop never indexes past either array.
  ASSERT_EQ(got.lbound(1), want.lbound(1)) << what;
  ASSERT_EQ(got.ubound(1), want.ubound(1)) << what;
  ASSERT_EQ(got.lbound(2), want.lbound(2)) << what;
  ASSERT_EQ(got.ubound(2), want.ubound(2)) << what;
  for (std::int32_t i = want.lbound(1); i <= want.ubound(1); ++i)
    for (std::int32_t j = want.lbound(2); j <= want.ubound(2); ++j)
      EXPECT_TRUE(got(i, j) == want(i, j)) << what << "(" << i << ", " << j << ")";
}
template <class T>
void ExpectSame(const VbArray<T, 1>& got, const VbArray<T, 1>& want, const char* what) {
  ASSERT_EQ(got.lbound(1), want.lbound(1)) << what;
  ASSERT_EQ(got.ubound(1), want.ubound(1)) << what;
  for (std::int32_t i = want.lbound(1); i <= want.ubound(1); ++i)
    EXPECT_TRUE(got(i) == want(i)) << what << "(" << i << ")";
}

TEST(DemoCurrentFormula, TheEngineGetsWhatTheSameCellsAsValuesGiveIt) {
  TempFolder dir;
  const auto formulas = dir / "current-formula.xlsx";
  const auto values = dir / "current-values.xlsx";
  // P7 and AF7 hold formulas with no saved result: AG7 = 2000 gives AF7 = 2000 * 2.5 = 5000, and
  // P7 = 0.001 * 5000 = 5.
  WriteBytes(formulas, ZipBytes(XlsxEntries(SheetData({{{7, 16}, "<c r=\"P7\"><f>0.001*AF7</f></c>"},
                                                       {{7, 32}, "<c r=\"AF7\"><f>AG7*2.5</f></c>"},
                                                       {{7, 33}, "<c r=\"AG7\"><v>2000</v></c>"}}))));
  // The values copy writes AF7 and AG7 as plain numbers and leaves P7 as the demo holds it.
  WriteBytes(values, ZipBytes(XlsxEntries(SheetData({{{7, 32}, "<c r=\"AF7\"><v>5000</v></c>"},
                                                     {{7, 33}, "<c r=\"AG7\"><v>2000</v></c>"}}))));
  const LinkTables got = Read(formulas.string());
  const LinkTables want = Read(values.string());
  ExpectSame(got.ModelTable, want.ModelTable, "ModelTable");
  EXPECT_TRUE(got.ModelLineCount == want.ModelLineCount);
  ExpectSame(got.DatabaseTable, want.DatabaseTable, "DatabaseTable");
  EXPECT_TRUE(got.DbRowCount == want.DbRowCount);
  ExpectSame(got.DatabaseLines, want.DatabaseLines, "DatabaseLines");
  ExpectSame(got.OptionValues, want.OptionValues, "OptionValues");
  EXPECT_EQ(got.OptionLineText, want.OptionLineText);
  // The current as the demo holds it, beside its model's name.
  const LinkTables demo = Read(QEL_DEMO_WORKBOOK);
  bool found = false;
  for (std::int32_t i = demo.DatabaseTable.lbound(1); i <= demo.DatabaseTable.ubound(1); ++i) {
    if (FromCp1252(demo.DatabaseTable(i, 1)) != "DemoHall" || FromCp1252(demo.DatabaseTable(i, 3)) != "5") continue;
    found = true;
    EXPECT_EQ(FromCp1252(got.DatabaseTable(i, 3)), "5") << "row " << i;
  }
  // Ensures the loop actually checked a row instead of passing with none matched.
  EXPECT_TRUE(found) << "the demo's thruster row";
}

}  // namespace
}  // namespace qel

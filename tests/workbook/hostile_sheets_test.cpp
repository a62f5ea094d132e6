// Workbook files that would cost the readers by their sheets and views: a
// mass of sheets, many sheets naming one part, a settings part with a mass
// of cursors, and cells beyond the sheet's last column full of blank runs.
// Each is refused with one message naming the fault, or read at the cost of
// what it stores. The big files of this kind are measured in
// bench/hostile_workbook_bench.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc_contract/calc_bounds.h"
#include "read_failure.h"
#include "workbook/formula_cells.h"
#include "workbook/pending_formulas.h"
#include "workbook/shared_formulas.h"
#include "workbook/sheet_model.h"
#include "workbook/workbook_file.h"
#include "workbook/xlsx_reader.h"
#include "workbook/zip_package.h"
#include "workbook_fixtures.h"

namespace qel {
namespace {

using test::OdsEntries;
using test::ReadFailure;
using test::ZipEntry;

const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The fixture's .xlsx parts with the workbook's sheets replaced by these
// <sheet> elements.
std::vector<ZipEntry> XlsxWithSheets(const std::string& sheetData, const std::string& sheets) {
  std::vector<ZipEntry> e = XlsxEntries(sheetData);
  e[2].data = "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" + kRel +
              "\"><sheets>" + sheets + "</sheets></workbook>";
  return e;
}

// `count` sheets named S1, S2, ... all naming the part of relationship rId1.
std::string SheetsOnOnePart(std::size_t count) {
  std::string sheets;
  for (std::size_t k = 1; k <= count; ++k)
    sheets += "<sheet name=\"S" + std::to_string(k) + "\" sheetId=\"" + std::to_string(k) + "\" r:id=\"rId1\"/>";
  return sheets;
}

std::string EmptyTables(std::size_t count) {
  std::string tables;
  for (std::size_t k = 1; k <= count; ++k) tables += "<table:table table:name=\"T" + std::to_string(k) + "\"/>";
  return tables;
}

TEST(HostileSheets, TooManySheetsOrTooLongANameIsRefused) {
  TempFolder dir;
  const std::size_t bound = calc_contract::kMaxSheetCount;
  const std::string longName(calc_contract::kMaxSheetName + 1, 'n');
  const std::string sheetCell = "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData>";
  const std::string tooMany = "it holds more than 4096 sheets, more than this program reads";
  const std::string tooLong = "it names a sheet with more than 1024 bytes, longer than any workbook writes";
  struct Case {
    const char* file;
    std::string bytes;
    std::string failure;   // "" when read
    std::size_t sheets;    // when read
  };
  const Case cases[] = {
      {"tables.ods", ZipBytes(OdsEntries(EmptyTables(bound + 1))), tooMany, 0},
      {"tables_at_bound.ods", ZipBytes(OdsEntries(EmptyTables(bound))), "", bound},
      // Sheets without a part: refused for their count before any is looked for.
      {"sheets.xlsx", ZipBytes(XlsxWithSheets(sheetCell, Repeated("<sheet/>", bound + 1))), tooMany, 0},
      {"sheets_at_bound.xlsx", ZipBytes(XlsxWithSheets(sheetCell, SheetsOnOnePart(bound))), "", bound},
      {"name.ods", ZipBytes(OdsEntries("<table:table table:name=\"" + longName + "\"/>")), tooLong, 0},
      {"name.xlsx",
       ZipBytes(XlsxWithSheets(sheetCell, "<sheet name=\"" + longName + "\" sheetId=\"1\" r:id=\"rId1\"/>")), tooLong,
       0},
  };
  for (const Case& c : cases) {
    const auto file = dir / c.file;
    WriteBytes(file, c.bytes);
    if (!c.failure.empty()) {
      EXPECT_EQ(ReadFailure(file), "cannot read the workbook " + file.string() + ": " + c.failure) << c.file;
      continue;
    }
    const WorkbookModel m = LoadWorkbookFile(file);
    EXPECT_EQ(m.sheets.size(), c.sheets) << c.file;
  }
}

// Sheets that name one part read it once and hold its cells each, counted
// against the workbook's bound on cells one by one; a formula saved without
// a result in it is calculated on every sheet.
TEST(HostileSheets, APartNamedByManySheetsIsReadOnce) {
  const std::string sheet =
      "<sheetViews><sheetView><selection activeCell=\"B2\"/></sheetView></sheetViews>"
      "<sheetData><row r=\"1\"><c r=\"A1\"><v>7</v></c></row><row r=\"2\"><c r=\"A2\"><f>A1*2</f></c></row>"
      "</sheetData>";
  const std::vector<ZipEntry> entries = XlsxWithSheets(sheet, SheetsOnOnePart(30));
  const std::string bytes = ZipBytes(entries);
  const wbfile::ZipPackage zip = wbfile::ZipPackage::FromBytes(bytes.data(), bytes.size(), ".xlsx");
  WorkbookModel m;
  wbfile::PendingFormulas pending;
  std::vector<wbfile::SharedFormulas> shared;
  wbfile::ReadXlsx(zip, m, pending, shared);
  wbfile::CalculateFormulas(m, pending, shared, {}, nullptr);
  // The package's relationships, the workbook, its relationships and the
  // one worksheet, each unpacked once.
  std::uint64_t once = 0;
  for (const ZipEntry& e : entries)
    if (e.name != "[Content_Types].xml") once += e.data.size();
  EXPECT_EQ(zip.unpackedBytes(), once);
  ASSERT_EQ(m.sheets.size(), 30u);
  for (std::size_t k = 0; k < m.sheets.size(); ++k) {
    m.activeSheet = k;
    EXPECT_EQ(ValueAt(m, 1, 1), "7") << k;
    EXPECT_EQ(ValueAt(m, 2, 1), "14") << k;
    EXPECT_EQ(m.sheets[k].activeRow, 2) << k;
    EXPECT_EQ(m.sheets[k].activeColumn, 2) << k;
  }

  // 40 sheets of a part of 30,000 cells: beyond the bound on cells.
  std::string rows = "<sheetData>";
  for (int r = 1; r <= 30000; ++r) rows += "<row r=\"" + std::to_string(r) + "\"><c><v>1</v></c></row>";
  TempFolder dir;
  const auto file = dir / "many.xlsx";
  WriteBytes(file, ZipBytes(XlsxWithSheets(rows + "</sheetData>", SheetsOnOnePart(40))));
  EXPECT_EQ(ReadFailure(file), "cannot read the workbook " + file.string() +
                                   ": it holds more than 1048576 cells, more than this program reads");
}

// The saved view of a settings part that lists cursors for a mass of
// tables the workbook does not hold: each entry is looked up once, only
// the tables read keep theirs.
TEST(HostileSheets, SettingsWithAMassOfCursorsGiveTheViewOfTheTablesRead) {
  auto cursor = [](const std::string& table, int x, int y) {
    return "<config:config-item-map-entry config:name=\"" + table +
           "\"><config:config-item config:name=\"CursorPositionX\" config:type=\"int\">" + std::to_string(x) +
           "</config:config-item><config:config-item config:name=\"CursorPositionY\" config:type=\"int\">" +
           std::to_string(y) + "</config:config-item></config:config-item-map-entry>";
  };
  std::string others;
  for (int k = 0; k < 50000; ++k) others += cursor("X" + std::to_string(k), 3, 3);
  const std::string settings =
      "<office:document-settings xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\"><office:settings>"
      "<config:config-item-set config:name=\"ooo:view-settings\"><config:config-item-map-indexed "
      "config:name=\"Views\"><config:config-item-map-entry><config:config-item config:name=\"ActiveTable\" "
      "config:type=\"string\">U</config:config-item><config:config-item-map-named config:name=\"Tables\">" +
      others + cursor("T", 2, 4) + others + cursor("U", 5, 0) +
      "</config:config-item-map-named></config:config-item-map-entry></config:config-item-map-indexed>"
      "</config:config-item-set></office:settings></office:document-settings>";
  TempFolder dir;
  const auto file = dir / "cursors.ods";
  WriteBytes(file, ZipBytes(OdsEntries("<table:table table:name=\"T\"/><table:table table:name=\"U\"/>"
                                       "<table:table table:name=\"V\"/>",
                                       settings)));
  const WorkbookModel m = LoadWorkbookFile(file);
  ASSERT_EQ(m.sheets.size(), 3u);
  EXPECT_EQ(m.activeSheet, 1u);
  const std::pair<Long, Long> expected[] = {{5, 3}, {1, 6}, {1, 1}};  // row, column
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(m.sheets[k].activeRow, expected[k].first) << k;
    EXPECT_EQ(m.sheets[k].activeColumn, expected[k].second) << k;
  }
  EXPECT_TRUE(m.warnings.empty());
}

// Cells beyond the sheet's last column have no place: their texts (here
// runs of 32,767 blanks each) are not collected nor their values read. A
// run of blanks inside the sheet is kept as written.
TEST(HostileSheets, CellsBeyondTheLastColumnAreDroppedUnread) {
  const std::string beyond =
      "<table:table-cell office:value-type=\"float\" office:value=\"no number\"><text:p><text:s text:c=\"32767\"/>"
      "</text:p></table:table-cell>";
  const std::string table =
      "<table:table table:name=\"T\"><table:table-row><table:table-cell office:value-type=\"string\"><text:p>a"
      "<text:s text:c=\"5\"/>b</text:p></table:table-cell><table:table-cell table:number-columns-repeated=\"16382\"/>"
      "<table:table-cell office:value-type=\"float\" office:value=\"3\"/>" +
      Repeated(beyond, 20000) + "</table:table-row></table:table>";
  TempFolder dir;
  const auto file = dir / "beyond.ods";
  WriteBytes(file, ZipBytes(OdsEntries(table)));
  const WorkbookModel m = LoadWorkbookFile(file);
  ASSERT_EQ(m.sheets.size(), 1u);
  EXPECT_EQ(m.sheets[0].cells.size(), 2u);
  EXPECT_EQ(ValueAt(m, 1, 1), "a     b");
  EXPECT_EQ(ValueAt(m, 1, calc_contract::kSheetColumns), "3");
  EXPECT_TRUE(m.warnings.empty());
}

}  // namespace
}  // namespace qel

// The workbook file readers on files as the programs people use write them,
// and on damaged ones: each damage gives one message naming the file and
// what is wrong, and the link keeps the tables of its last good read.
#include "workbook/workbook_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <string>

#include "active_sheet_cells.h"
#include "fixture_workbook.h"
#include "fixture_zip.h"
#include "link_fixture.h"
#include "read_failure.h"
#include "numerics/vb_text.h"
#include "workbook/automation.h"
#include "workbook/workbook_link.h"

namespace qel {

using calc_contract::kSheetColumns;
using calc_contract::kSheetRows;

namespace {

using test::FormulaAt;
using test::OdsEntries;
using test::ReadFailure;
using test::TempFolder;
using test::ValueAt;
using test::WriteBytes;
using test::XlsxEntries;
using test::ZipBytes;
using test::ZipEntry;

// getrusage reports the process's peak resident set size, in kilobytes on Linux. Being a peak, it
// never falls, so the difference between two readings bounds how far memory grew in between.
long PeakMemoryKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// substr clamps to the string's end, so a keep past the size returns every byte unchanged.
std::string Cut(const std::string& bytes, std::size_t keep) { return bytes.substr(0, keep); }

// Every case writes its bytes to its own file, and ReadFailure must give exactly "cannot read the
// workbook <path>: " followed by the case's message. One text per damage; no second message and no
// partial model.
TEST(DamagedWorkbookFiles, EachGivesOneMessageNamingTheFileAndTheFault) {
  TempFolder dir;
  // One number in A1: the smallest sheet that reads well. The good archive and the damaged
  // variants below start from it.
  const std::string sheet = "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData>";
  const std::string goodXlsx = ZipBytes(XlsxEntries(sheet));
  // Entry 2 of XlsxEntries is xl/workbook.xml, as the missing-part message and the duplicate below
  // both show.
  std::vector<ZipEntry> noWorkbook = XlsxEntries(sheet);
  noWorkbook.erase(noWorkbook.begin() + 2);
  // Entry 1 of OdsEntries is content.xml. Its declared size is set to 0xFFFFFFFE bytes
  // (4294967294, which the message gives as 4096 MiB), while the real data stays small.
  std::vector<ZipEntry> hugeContent = OdsEntries("<table:table table:name=\"T\"/>");
  hugeContent[1].declaredSize = 0xFFFFFFFEu;  // some 4 GiB
  // Opens table T and its first row with one empty cell, so the cell a case appends after it is
  // B1. The row and table are closed by the case itself.
  const std::string tableCell = "<table:table table:name=\"T\"><table:table-row><table:table-cell/>";
  // Copies the data of entry 2, so the archive holds two entries with the same name and the same
  // content.
  std::vector<ZipEntry> twice = XlsxEntries(sheet);
  twice.push_back({"xl/workbook.xml", twice[2].data, std::nullopt});  // which one a reader takes is a guess

  // One damaged file: its name, its exact bytes, and the fault text that follows the common lead.
  struct Case {
    const char* file;
    std::string bytes;
    std::string message;  // after "cannot read the workbook <file>: "
  };
  // Covers empty files, files that are not zip archives, archives cut short (half the .xlsx; the
  // first 60 bytes of the .ods), a missing or doubled part, and XML that is not well-formed, with
  // its line counted within the part. It also covers a declared size over the limit, and numbers
  // that overflow a double (-1e400) or are NaN or inf. Last comes "1,5", whose comma makes it no
  // number at all.
  const Case cases[] = {
      {"empty.xlsx", "", "the file is empty"},
      {"empty.ods", "", "the file is empty"},
      {"text.xlsx", "Qeldata,1\n", "it is not a .xlsx file (not a zip archive)"},
      {"text.ods", "<office:document/>", "it is not a .ods file (not a zip archive)"},
      {"truncated.xlsx", Cut(goodXlsx, goodXlsx.size() / 2), "it is not a complete .xlsx file"},
      {"truncated.ods", Cut(ZipBytes(OdsEntries("")), 60), "it is not a complete .ods file"},
      {"noworkbook.xlsx", ZipBytes(noWorkbook), "the part xl/workbook.xml is missing"},
      {"twice.xlsx", ZipBytes(twice), "it holds two entries named xl/workbook.xml, which no .xlsx file has"},
      {"nocontent.ods", ZipBytes({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet", {}}}),
       "the part content.xml is missing"},
      {"malformed.xlsx", ZipBytes(XlsxEntries("<sheetData><row r=\"1\"><c r=\"A1\"><v>1</c></row></sheetData>")),
       "the part xl/worksheets/sheet1.xml is not well-formed XML (line 1: mismatched tag)"},
      {"malformed.ods", ZipBytes(OdsEntries("<table:table table:name=\"T\"><table:table-row></table:table>")),
       "the part content.xml is not well-formed XML (line 2: mismatched tag)"},
      {"huge.ods", ZipBytes(hugeContent),
       "the part content.xml declares 4096 MiB, beyond the 128 MiB this program reads"},
      {"overflow.xlsx",
       ZipBytes(XlsxEntries("<sheetData><row r=\"12\"><c r=\"C12\"><v>-1e400</v></c></row></sheetData>")),
       "cell C12 of sheet S holds a number out of range"},
      {"nan.xlsx", ZipBytes(XlsxEntries("<sheetData><row r=\"2\"><c r=\"B2\"><v>NaN</v></c></row></sheetData>")),
       "cell B2 of sheet S holds a number out of range"},
      {"infinite.ods",
       ZipBytes(OdsEntries("<table:table table:name=\"T\"><table:table-row><table:table-cell/>"
                           "<table:table-cell office:value-type=\"float\" office:value=\"inf\"/>"
                           "</table:table-row></table:table>")),
       "cell B1 of sheet T holds a number out of range"},
      {"garbage.ods",
       ZipBytes(OdsEntries(tableCell + "<table:table-cell office:value-type=\"float\" office:value=\"1,5\"/>"
                                       "</table:table-row></table:table>")),
       "cell B1 of sheet T holds no readable number"},
  };
  // Taken before any case is read. After the loop, the growth of the peak must stay under 64 *
  // 1024 KiB, i.e. 64 MiB, far below the 4 GiB that huge.ods declares.
  const long memoryBefore = PeakMemoryKiB();
  for (const Case& c : cases) {
    const auto file = dir / c.file;
    WriteBytes(file, c.bytes);
    // The case's file name labels any failure, since all cases share this one check.
    EXPECT_EQ(ReadFailure(file), "cannot read the workbook " + file.string() + ": " + c.message) << c.file;
  }
  // Nothing was allocated for the 4 GiB the damaged entry declared.
  EXPECT_LT(PeakMemoryKiB() - memoryBefore, 64 * 1024);
}

// A failed read changes nothing: no computation, the tables of the last good
// read stay for a re-plot, and the reason is logged once.
TEST(DamagedWorkbookFiles, TheLastGoodTablesStayInPlace) {
  // A good workbook is read and computed once, so that there are tables for a failed read to leave
  // alone.
  TempFolder dir;
  const auto file = dir / "case.xlsx";
  test::WriteXlsx(file, {test::CaseSheet(2)});
  test::LinkFixture f(file.string());
  CommExcel(f.cx);
  // driver.calls counts computations. One after the first good read.
  ASSERT_EQ(f.driver.calls, 1);
  // The first field of the first table, kept to compare after the failed read.
  const Text firstField = f.comm.tables.DatabaseTable(1, 1);
  ASSERT_FALSE(firstField.empty());

  // An empty file fails with "the file is empty".
  WriteBytes(file, "");
  // The modification time moves 5 s ahead, so the link sees a changed file and reads it again.
  // Without this, a rewrite within the same second could leave the workbook held in memory.
  std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(5));
  // Every message box the port shows is answered with Cancel.
  f.port.answerRepeatedly(MsgAnswer::Cancel);
  CommExcel(f.cx);  // Cancel in the box that names the file ends the read
  // Still one computation: a failed read starts none.
  EXPECT_EQ(f.driver.calls, 1);
  EXPECT_EQ(f.comm.tables.DatabaseTable(1, 1), firstField);
  // Exactly one warning. Its text is the read's message with a leading "_".
  ASSERT_EQ(f.port.warnings.size(), 1u);
  EXPECT_EQ(f.port.warnings[0], "_cannot read the workbook " + file.string() + ": the file is empty");
}

// One cell in A1 and one in the sheet's last cell: the read and the link's
// calls cost the two cells, not the area between them.
TEST(WorkbookFileCost, FollowsTheStoredCellsNotTheirArea) {
  // A1 and XFD1048576 are the first and last cells of the sheet. They match kSheetRows and
  // kSheetColumns, as the last assertion checks.
  TempFolder dir;
  const auto xlsx = dir / "corners.xlsx";
  WriteBytes(xlsx, ZipBytes(XlsxEntries("<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Qeldata</t></is>"
                                        "</c></row><row r=\"1048576\"><c r=\"XFD1048576\"><v>7</v></c></row>"
                                        "</sheetData>")));
  const WorkbookModel m = LoadWorkbookFile(xlsx);
  // Two stored cells, not the 1048576 * 16384 = 17179869184 cells of the area between them.
  EXPECT_EQ(m.sheets[0].cells.size(), 2u);
  EXPECT_EQ(ValueAt(m, kSheetRows, kSheetColumns), "7");

  test::LinkFixture f(xlsx.string());
  // Every message box the port shows is answered with OK.
  f.port.answerRepeatedly(MsgAnswer::OK);
  const ExcelApplication app = f.layer.Attach();
  // Find starts after A1 and reaches the sheet's last row. A walk over every cell of the area
  // would take billions of steps.
  EXPECT_EQ(app.Cells().Find("7", kLookInFormulas, kLookAtPart).Row(), kSheetRows);
  WatchExcel(f.cx);  // the watch reads the file once more, cell by stored cell

  // A table whose empty rows are saved as one row repeated to the sheet's end,
  // then a row beyond the sheet, which has no place.
  const auto ods = dir / "rows.ods";
  // Row 1 holds "top". The next row, repeated 1048576 times, fills rows 2 to 1048577 and is
  // clamped at the sheet's end. So the row holding 1 would be row 1048578, beyond the sheet, and
  // it is dropped.
  WriteBytes(ods, ZipBytes(OdsEntries("<table:table table:name=\"T\"><table:table-row>"
                                      "<table:table-cell office:value-type=\"string\"><text:p>top</text:p>"
                                      "</table:table-cell></table:table-row>"
                                      "<table:table-row table:number-rows-repeated=\"1048576\">"
                                      "<table:table-cell table:number-columns-repeated=\"16384\"/></table:table-row>"
                                      "<table:table-row><table:table-cell office:value-type=\"float\" "
                                      "office:value=\"1\"/></table:table-row></table:table>")));
  const WorkbookModel r = LoadWorkbookFile(ods);
  // The repeated empty cells store nothing, so "top" is the only cell.
  EXPECT_EQ(r.sheets[0].cells.size(), 1u);
  EXPECT_EQ(ValueAt(r, 1, 1), "top");

  // Marks that claim more blanks than a cell holds give the longest text.
  const auto blanks = dir / "blanks.ods";
  // 1000 marks each claim 2000000000 blanks, 2e12 in all.
  std::string marks;
  for (int k = 0; k < 1000; ++k) marks += "<text:s text:c=\"2000000000\"/>";
  WriteBytes(blanks, ZipBytes(OdsEntries("<table:table table:name=\"T\"><table:table-row>"
                                         "<table:table-cell office:value-type=\"string\"><text:p>x" +
                                         marks + "</text:p></table:table-cell></table:table-row></table:table>")));
  // The text is cut to 32767 characters: "x" and 32766 blanks.
  EXPECT_EQ(ValueAt(LoadWorkbookFile(blanks), 1, 1), "x" + std::string(32766, ' '));
}

// Each ODF value type, the text marks inside a paragraph, spanned and covered cells, repeated
// columns and rows, and saved and missing formula results, all checked through ValueAt and
// FormulaAt.
TEST(OdsReader, ReadsEveryValueTypeTheTextMarksAndTheRepetitions) {
  TempFolder dir;
  const auto file = dir / "types.ods";
  // Builds one table cell from its attributes and its inner content.
  auto cell = [](const std::string& attrs, const std::string& inner = "") {
    return "<table:table-cell " + attrs + ">" + inner + "</table:table-cell>";
  };
  // "Other" comes first and stays empty, so "Types" is sheet 1. "Other" exists so that the formula
  // in E5 can refer to Other!B2.
  const std::string tables =
      "<table:table table:name=\"Other\"/><table:table table:name=\"Types\">"
      "<table:table-row>" +
      cell("office:value-type=\"float\" office:value=\"12.5\"", "<text:p>12,50</text:p>") +
      cell("office:value-type=\"percentage\" office:value=\"0.05\"", "<text:p>5%</text:p>") +
      cell("office:value-type=\"currency\" office:currency=\"EUR\" office:value=\"-3\"") +
      cell("office:value-type=\"date\" office:date-value=\"2024-01-15\"") +
      cell("office:value-type=\"date\" office:date-value=\"1899-12-31T12:00:00\"") +
      cell("office:value-type=\"time\" office:time-value=\"PT06H00M00S\"") +
      cell("office:value-type=\"boolean\" office:boolean-value=\"true\"", "<text:p>TRUE</text:p>") +
      cell("office:value-type=\"boolean\" office:boolean-value=\"false\"") + "</table:table-row><table:table-row>" +
      cell("office:value-type=\"string\"", "<text:p>Table<text:s text:c=\"6\"/>9</text:p>") +
      cell("office:value-type=\"string\"",
           "<text:p>a<text:s/>b<text:tab/>c<text:line-break/>d <text:span text:style-name=\"T1\">span</text:span>"
           " <text:a xlink:href=\"x\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">link</text:a></text:p>"
           "<text:p>second</text:p>"
           "<office:annotation><text:p>a comment</text:p></office:annotation>") +
      cell("table:number-columns-spanned=\"2\" office:value-type=\"string\"", "<text:p>wide</text:p>") +
      "<table:covered-table-cell/>" +
      cell("table:number-columns-repeated=\"2\" office:value-type=\"float\" office:value=\"4\"") +
      "</table:table-row>"
      "<table:table-row table:number-rows-repeated=\"2\">" +
      cell("office:value-type=\"string\"", "<text:p>dup line</text:p>") + "</table:table-row><table:table-row>" +
      cell("table:formula=\"of:=[.A1]*2\" office:value-type=\"float\" office:value=\"99\"") +
      cell("table:formula=\"of:=SUM([.A1];[.C1])\"") +
      cell("table:formula=\"of:=1/0\" office:value-type=\"float\" office:value=\"0\" calcext:value-type=\"error\"",
           "<text:p>#DIV/0!</text:p>") +
      cell("table:formula=\"of:=[.A1]&gt;1\" office:value-type=\"boolean\" office:boolean-value=\"true\"") +
      cell(
          "table:formula=\"of:=&quot;x;y&quot;&amp;[$Other.B2]\" office:value-type=\"string\" "
          "office:string-value=\"x;y\"") +
      "</table:table-row></table:table>";
  // The saved view names "Types" as the active table and gives its cursor as zero-based X 2 and Y
  // 3.
  const std::string settings =
      "<office:document-settings xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\"><office:settings>"
      "<config:config-item-set config:name=\"ooo:view-settings\"><config:config-item-map-indexed config:name=\"Views\">"
      "<config:config-item-map-entry><config:config-item-map-named config:name=\"Tables\">"
      "<config:config-item-map-entry config:name=\"Types\">"
      "<config:config-item config:name=\"CursorPositionX\" config:type=\"int\">2</config:config-item>"
      "<config:config-item config:name=\"CursorPositionY\" config:type=\"int\">3</config:config-item>"
      "</config:config-item-map-entry></config:config-item-map-named>"
      "<config:config-item config:name=\"ActiveTable\" config:type=\"string\">Types</config:config-item>"
      "</config:config-item-map-entry></config:config-item-map-indexed></config:config-item-set>"
      "</office:settings></office:document-settings>";
  WriteBytes(file, ZipBytes(OdsEntries(tables, settings)));
  const WorkbookModel m = LoadWorkbookFile(file);
  ASSERT_EQ(m.sheets.size(), 2u);
  // ActiveTable "Types" becomes sheet index 1.
  EXPECT_EQ(m.activeSheet, 1u);
  // Zero-based Y 3 becomes one-based row 4, and X 2 becomes column 3.
  EXPECT_EQ(m.sheets[1].activeRow, 4);
  EXPECT_EQ(m.sheets[1].activeColumn, 3);

  struct Expected {
    Long row, col;
    const char* value;
    const char* formula;  // nullptr: the same as the value
  };
  // 2024-01-15 is day 45306. 1899-12-31 is day 1, so noon gives 1.5, and six hours alone give
  // 0.25. In the texts, text:c="6" gives six blanks, a bare text:s one blank, a tab "\t", and a
  // line break or a new paragraph "\n". The annotation is left out. The spanned C2 covers D2. The
  // two repeated columns fill E2 and F2, and the two repeated rows fill rows 3 and 4.
  // SUM([.A1];[.C1]) becomes SUM(A1,C1) = 12.5 + (-3) = 9.5.
  const Expected expected[] = {
      {1, 1, "12.5", nullptr},
      {1, 2, "0.05", nullptr},
      {1, 3, "-3", nullptr},
      {1, 4, "45306", nullptr},  // dates and times as the day numbers the .xlsx format stores
      {1, 5, "1.5", nullptr},
      {1, 6, "0.25", nullptr},
      {1, 7, "True", "TRUE"},
      {1, 8, "False", "FALSE"},
      {2, 1, "Table      9", nullptr},
      {2, 2, "a b\tc\nd span link\nsecond", nullptr},
      {2, 3, "wide", nullptr},
      {2, 4, "", nullptr},  // covered by C2
      {2, 5, "4", nullptr},
      {2, 6, "4", nullptr},
      {3, 1, "dup line", nullptr},
      {4, 1, "dup line", nullptr},
      {5, 1, "99", "=A1*2"},         // the saved result, not a new one
      {5, 2, "9.5", "=SUM(A1,C1)"},  // saved without a result: calculated
      {5, 3, "#DIV/0!", "=1/0"},     // a saved error stays
      {5, 4, "True", "=A1>1"},       // a Boolean result stays one
      {5, 5, "x;y", "=\"x;y\"&Other!B2"},
      {6, 1, "", nullptr},
  };
  for (const Expected& e : expected) {
    EXPECT_EQ(ValueAt(m, e.row, e.col), e.value) << e.row << "," << e.col;
    // A formula given as nullptr means the formula text equals the value text, as for constants.
    EXPECT_EQ(FormulaAt(m, e.row, e.col), e.formula != nullptr ? e.formula : e.value) << e.row << "," << e.col;
  }
}

TEST(XlsxReader, ReadsEveryCellTypeSharedTextsAndTheSavedView) {
  TempFolder dir;
  // Three shared strings. The runs of the second join into "rich runs", and the phonetic rPh text
  // is left out. The third keeps its inner blanks.
  const std::string shared =
      "<si><t>plain</t></si>"
      "<si><r><t>rich </t></r><r><rPr><b/></rPr><t>runs</t></r><rPh sb=\"0\" eb=\"1\"><t>PHONETIC</t></rPh></si>"
      "<si><t xml:space=\"preserve\">Table      9</t></si>";
  // Two panes hold selections. activePane names bottomRight, so the active cell is C4, not the
  // topRight pane's B1. The cells of row 2 carry no references and take A2 and B2. D3 shares D2's
  // formula (si 0), shifted one row to A3*2, so it is 5 * 2 = 10. E2's empty result is calculated
  // as 10 + 20 = 30.
  const std::string sheet =
      "<sheetViews><sheetView workbookViewId=\"0\"><pane xSplit=\"1\" ySplit=\"1\" activePane=\"bottomRight\"/>"
      "<selection pane=\"topRight\" activeCell=\"B1\" sqref=\"B1\"/>"
      "<selection pane=\"bottomRight\" activeCell=\"C4\" sqref=\"B2:D9\"/></sheetView></sheetViews>"
      "<sheetData><row r=\"1\">"
      "<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" t=\"s\"><v>2</v></c>"
      "<c r=\"D1\" t=\"inlineStr\"><is><r><t>in</t></r><r><t>line</t></r><rPh><t>X</t></rPh></is></c>"
      "<c r=\"E1\" t=\"b\"><v>1</v></c><c r=\"F1\" t=\"b\"><f>1&gt;2</f><v>0</v></c>"
      "<c r=\"G1\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c><c r=\"H1\"><v>1.5E-3</v></c>"
      "<c r=\"I1\" t=\"d\"><v>2024-01-15T06:00:00</v></c><c r=\"J1\" t=\"str\"><f>\"a\"&amp;\"b\"</f><v>ab</v></c>"
      "</row><row r=\"2\">"
      "<c><v>10</v></c><c><v>20</v></c>"  // no references: the cells follow each other
      "<c r=\"D2\"><f t=\"shared\" ref=\"D2:D3\" si=\"0\">A2*2</f><v>20</v></c>"
      "<c r=\"E2\"><f>A2+B2</f><v></v></c>"  // saved without a result
      "</row><row r=\"3\"><c r=\"A3\"><v>5</v></c><c r=\"D3\"><f t=\"shared\" si=\"0\"/><v>10</v></c></row>"
      "</sheetData>";
  const std::string workbookView = "<bookViews><workbookView activeTab=\"0\"/></bookViews>";
  // Three spellings of the same sheet target: relative to xl/, absolute from the package root, and
  // with ".." and "." segments. Each must resolve to xl/worksheets/sheet1.xml and give the same
  // model.
  for (const char* target : {"worksheets/sheet1.xml", "/xl/worksheets/sheet1.xml", "../xl/./worksheets/sheet1.xml"}) {
    const auto file = dir / "types.xlsx";
    WriteBytes(file, ZipBytes(XlsxEntries(sheet, shared, target, workbookView)));
    const WorkbookModel m = LoadWorkbookFile(file);
    ASSERT_EQ(m.sheets.size(), 1u) << target;
    EXPECT_EQ(m.sheets[0].activeRow, 4) << target;
    EXPECT_EQ(m.sheets[0].activeColumn, 3) << target;
    struct Expected {
      Long row, col;
      const char* value;
      const char* formula;
    };
    // The t="d" date 2024-01-15T06:00:00 becomes day 45306 plus a quarter day, 45306.25. 1.5E-3 is
    // written as 0.0015.
    const Expected expected[] = {
        {1, 1, "plain", nullptr},      {1, 2, "rich runs", nullptr}, {1, 3, "Table      9", nullptr},
        {1, 4, "inline", nullptr},     {1, 5, "True", "TRUE"},       {1, 6, "False", "=1>2"},
        {1, 7, "#DIV/0!", "=1/0"},     {1, 8, "0.0015", nullptr},    {1, 9, "45306.25", nullptr},
        {1, 10, "ab", "=\"a\"&\"b\""}, {2, 1, "10", nullptr},        {2, 2, "20", nullptr},
        {2, 4, "20", "=A2*2"},         {2, 5, "30", "=A2+B2"},       {3, 4, "10", "=A3*2"},
    };
    for (const Expected& e : expected) {
      EXPECT_EQ(ValueAt(m, e.row, e.col), e.value) << target << " " << e.row << "," << e.col;
      EXPECT_EQ(FormulaAt(m, e.row, e.col), e.formula != nullptr ? e.formula : e.value)
          << target << " " << e.row << "," << e.col;
    }
  }
}

// Formulas saved without a result need a calculation model whose cost grows
// with the sheets: a workbook of too many gets "#VALUE!" and one warning.
TEST(WorkbookFile, FormulasWithoutResultAreNotCalculatedBeyondTheModelsSheets) {
  // B1 holds A1*3 with no saved result, so it must be calculated: 2 * 3 = 6.
  TempFolder dir;
  const std::string formulaTable =
      "<table:table table:name=\"F\"><table:table-row><table:table-cell office:value-type=\"float\" "
      "office:value=\"2\"/><table:table-cell table:formula=\"of:=[.A1]*3\"/></table:table-row></table:table>";
  // With no extra tables the workbook has 1 sheet. With 32 empty ones added it has 33, which gives
  // "#VALUE!" and one warning.
  for (std::size_t extra : {std::size_t{0}, std::size_t{32}}) {
    std::string tables = formulaTable;
    // The empty tables need distinct names, E0 to E31.
    for (std::size_t k = 0; k < extra; ++k) tables += "<table:table table:name=\"E" + std::to_string(k) + "\"/>";
    const auto file = dir / "formula.ods";
    WriteBytes(file, ZipBytes(OdsEntries(tables)));
    const WorkbookModel m = LoadWorkbookFile(file);
    EXPECT_EQ(ValueAt(m, 1, 2), extra == 0 ? "6" : "#VALUE!") << extra;
    EXPECT_EQ(m.warnings.size(), extra == 0 ? 0u : 1u) << extra;
  }
}

// A truth value reads alike from every format: "True"/"False" as a value
// (the automation's text of a truth value), "TRUE"/"FALSE" as the sheet
// shows it, in the formula and on the clipboard.
TEST(WorkbookFile, TruthValuesReadAlikeInEveryFormat) {
  // A hand-built .xlsx, an .ods, and an .xlsx written by the fixture writer, each holding true in
  // A1 and false in B1.
  TempFolder dir;
  WriteBytes(dir / "b.xlsx", ZipBytes(XlsxEntries("<sheetData><row r=\"1\"><c r=\"A1\" t=\"b\"><v>1</v></c>"
                                                  "<c r=\"B1\" t=\"b\"><v>0</v></c></row></sheetData>")));
  WriteBytes(dir / "b.ods", ZipBytes(OdsEntries("<table:table table:name=\"S\"><table:table-row>"
                                                "<table:table-cell office:value-type=\"boolean\" "
                                                "office:boolean-value=\"true\"/><table:table-cell "
                                                "office:value-type=\"boolean\" office:boolean-value=\"false\"/>"
                                                "</table:table-row></table:table>")));
  test::WriteXlsx(dir / "w.xlsx", {test::FixtureSheet("S").boolean(1, 1, true).boolean(1, 2, false)});
  for (const char* name : {"b.xlsx", "b.ods", "w.xlsx"}) {
    // Each file gets its own link, so each read starts fresh.
    test::LinkFixture f((dir / name).string());
    ExcelApplication app = f.layer.Attach();
    EXPECT_EQ(app.Cells(1, 1).Value(), "True") << name;
    EXPECT_EQ(app.Cells(1, 2).Value(), "False") << name;
    EXPECT_EQ(app.Cells(1, 1).Formula(), "TRUE") << name;
    EXPECT_TRUE(app.Cells(1, 1).ValueIsTrue()) << name;
    app.Range("A1:B1").Copy();
    // The clipboard takes the sheet's "TRUE"/"FALSE", one TAB between the cells and CR LF after
    // the row.
    EXPECT_EQ(f.layer.Clipboard(), "TRUE\tFALSE\r\n") << name;
  }
}

// Rows and columns beyond the sheet are left out, and said once in the log.
TEST(WorkbookFile, CsvBeyondTheSheetWarnsOnceInTheLog) {
  TempFolder dir;
  const auto file = dir / "long.csv";
  // "Qeldata," and kSheetColumns more commas make 16386 fields. "too far" is the last of them, two
  // columns past the 16384 the sheet holds.
  std::string bytes = "Qeldata," + std::string(kSheetColumns, ',') + "too far\n";
  // The kSheetRows - 2 empty lines are rows 2 to 1048575, "last row" is row 1048576, and "beyond"
  // is row 1048577.
  bytes += std::string(kSheetRows - 2, '\n') + "last row\nbeyond\n";
  WriteBytes(file, bytes);
  test::LinkFixture f(file.string());
  ExcelApplication app = f.layer.Attach();
  // A second attach over the same file; the warning must still be logged only once.
  f.layer.Attach();
  EXPECT_EQ(app.Cells(1, 1).Value(), "Qeldata");
  EXPECT_EQ(app.Cells(kSheetRows, 1).Value(), "last row");
  ASSERT_EQ(f.port.warnings.size(), 1u);
  EXPECT_EQ(f.port.warnings[0], "_the workbook " + file.string() +
                                    ": it holds more than the sheet's 1048576 rows and 16384 columns; the cells "
                                    "beyond are not read");
}

}  // namespace
}  // namespace qel

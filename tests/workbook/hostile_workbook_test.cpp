// Workbook files made to hurt the readers: long chains and masses of
// formulas saved without results, deep nesting, huge markup and huge cell
// texts. Each gives one message naming the file, costs no more than a good
// file of its size, and keeps what can be kept. The big files of this kind
// are measured in bench/hostile_workbook_bench.cpp.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "calc_contract/calc_bounds.h"
#include "workbook/bad_workbook.h"
#include "workbook/cell_budget.h"
#include "workbook/cell_text.h"
#include "workbook/csv_reader.h"
#include "workbook/markup_count.h"
#include "workbook/ods_reader.h"
#include "workbook/pending_formulas.h"
#include "workbook/sheet_model.h"
#include "workbook/workbook_file.h"
#include "workbook/zip_package.h"
#include "workbook_fixtures.h"

namespace qel {

using calc_contract::kSheetColumns;
using calc_contract::kSheetRows;

namespace {

using test::OdsEntries;

// The file read on a thread of 128 KiB of stack.
WorkbookModel ReadOnSmallStack(const std::filesystem::path& file) {
  struct Read {
    const std::filesystem::path* file;
    WorkbookModel model;
    std::string failure;
  } read{&file, {}, {}};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, std::size_t{128} << 10);
  pthread_t thread;
  const int made = pthread_create(
      &thread, &attr,
      [](void* p) -> void* {
        auto* r = static_cast<Read*>(p);
        try {
          r->model = LoadWorkbookFile(*r->file);
        } catch (const std::exception& e) {
          r->failure = e.what();
        }
        return nullptr;
      },
      &read);
  pthread_attr_destroy(&attr);
  EXPECT_EQ(made, 0);
  if (made == 0) pthread_join(thread, nullptr);
  EXPECT_EQ(read.failure, "");
  return std::move(read.model);
}

// A1=A2+1, A2=A3+1, ... for that many formulas saved without results, the
// last one's reference a number 1: A1 is length + 1.
std::string FormulaChain(std::size_t length) {
  std::string rows = "<sheetData>";
  for (std::size_t r = 1; r <= length; ++r) {
    const std::string n = std::to_string(r);
    rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><f>A" + std::to_string(r + 1) + "+1</f></c></row>";
  }
  const std::string last = std::to_string(length + 1);
  return rows + "<row r=\"" + last + "\"><c r=\"A" + last + "\"><v>1</v></c></row></sheetData>";
}

// A1 holds 1; under it one formula cell on A1 repeated rows x columns times.
std::string RepeatedFormula(std::size_t rows, std::size_t columns) {
  return "<table:table table:name=\"T\"><table:table-row><table:table-cell office:value-type=\"float\" "
         "office:value=\"1\"/></table:table-row><table:table-row table:number-rows-repeated=\"" +
         std::to_string(rows) + "\"><table:table-cell table:formula=\"of:=[.A1]+1\" table:number-columns-repeated=\"" +
         std::to_string(columns) + "\"/></table:table-row></table:table>";
}

// A long chain of formulas takes the calculation's dependency sort as deep
// (a crash beyond some 100,000 on a main thread's stack), and a mass of them
// costs it more than the cells: up to the bound they are calculated
// whatever the reading thread's stack; beyond it none is, each reads
// "#VALUE!", said once.
TEST(HostileWorkbooks, FormulasWithoutResultAreCalculatedUpToTheBound) {
  TempFolder dir;
  constexpr std::size_t kBound = wbfile::PendingFormulas::kMaxCalculated;
  struct Case {
    const char* file;
    std::string bytes;
    Long row, column;  // the last formula cell
    const char* last;
    const char* a2;     // the first formula cell under A1
    const char* count;  // of the formulas, in the warning; nullptr: none
  };
  const Case cases[] = {
      {"chain.xlsx", ZipBytes(XlsxEntries(FormulaChain(3000))), 1, 1, "3001", "3000", nullptr},
      {"longer_chain.xlsx", ZipBytes(XlsxEntries(FormulaChain(kBound + 1))), 1, 1, "#VALUE!", "#VALUE!", "10001"},
      {"repeated.ods", ZipBytes(OdsEntries(RepeatedFormula(100, 100))), 101, 100, "2", "2", nullptr},
      {"more_repeated.ods", ZipBytes(OdsEntries(RepeatedFormula(7, 1429))), 8, 1429, "#VALUE!", "#VALUE!", "10003"},
  };
  for (const Case& c : cases) {
    const auto file = dir / c.file;
    WriteBytes(file, c.bytes);
    // Read on a thread of a small stack, as a worker thread may have.
    const WorkbookModel m = ReadOnSmallStack(file);
    EXPECT_EQ(ValueAt(m, c.row, c.column), c.last) << c.file;
    EXPECT_EQ(ValueAt(m, 2, 1), c.a2) << c.file;
    ASSERT_EQ(m.warnings.size(), c.count == nullptr ? 0u : 1u) << c.file;
    if (c.count == nullptr) continue;
    EXPECT_EQ(m.warnings[0], "the workbook " + file.string() + ": its " + c.count +
                                 " formulas saved without a result are not calculated, more than the 10000 this "
                                 "program calculates")
        << c.file;
  }
}

// A few hundred bytes of .ods can repeat one cell millions of times. The
// cells a row repeats are counted against the workbook's bound before any
// is stored, so that such a file is refused at once; empty cells and
// repetitions beyond the sheet's end count nothing. (A file of exactly the
// bound takes a second to read: bench/hostile_workbook_bench.cpp reads it,
// the next test checks the reckoning at the bound.)
TEST(HostileWorkbooks, RepeatedCellsBeyondTheBoundAreRefusedBeforeAnyIsStored) {
  constexpr std::size_t kBound = calc_contract::kMaxCells;
  ASSERT_EQ(kBound, 1048576u);
  // `rows` rows from row `top` of one number cell repeated over `columns`
  // columns from column `left`; A1 a number when top > 1; then, when the
  // rows end inside the sheet, its empty rest as a spreadsheet saves it.
  auto numbers = [](long top, long rows, long left, long columns) {
    std::string t = "<table:table table:name=\"T\">";
    if (top > 1)
      t += "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"1\"/></table:table-row>";
    if (top > 2)
      t += "<table:table-row table:number-rows-repeated=\"" + std::to_string(top - 2) +
           "\"><table:table-cell/></table:table-row>";
    t += "<table:table-row table:number-rows-repeated=\"" + std::to_string(rows) + "\">";
    if (left > 1) t += "<table:table-cell table:number-columns-repeated=\"" + std::to_string(left - 1) + "\"/>";
    t += "<table:table-cell office:value-type=\"float\" office:value=\"2\" table:number-columns-repeated=\"" +
         std::to_string(columns) + "\"/></table:table-row>";
    if (top + rows <= kSheetRows)
      t += "<table:table-row table:number-rows-repeated=\"" + std::to_string(kSheetRows - (top + rows) + 1) +
           "\"><table:table-cell table:number-columns-repeated=\"16384\"/></table:table-row>";
    return t + "</table:table>";
  };
  struct Case {
    const char* file;
    std::string tables;
    bool refused;
    std::size_t stored;  // cells in the sheet after the read, or when refused
  };
  const Case cases[] = {
      // 3,900,001 cells from a few hundred bytes: none of the repeated kept.
      {"formula.ods", RepeatedFormula(3900, 1000), true, 1},
      {"one_beyond.ods", numbers(2, 1024, 1, 1024), true, 1},
      // 2^20 rows of the sheet's whole width from its sixth row from the
      // end, and 2^20 columns from its last but two, then the empty rest:
      // only the cells inside the sheet count.
      {"sheet_end.ods", numbers(kSheetRows - 5, kSheetRows, 1, kSheetColumns), false, 1 + 6 * 16384},
      {"right_edge.ods", numbers(2, 200, kSheetColumns - 2, kSheetRows), false, 1 + 200 * 3},
  };
  const std::string message = "it holds more than 1048576 cells, more than this program reads";
  for (const Case& c : cases) {
    WorkbookModel m;
    wbfile::PendingFormulas pending;
    std::string failure;
    const std::string bytes = ZipBytes(OdsEntries(c.tables));
    try {
      wbfile::ReadOds(wbfile::ZipPackage::FromBytes(bytes.data(), bytes.size(), ".ods"), m, pending);
    } catch (const wbfile::BadWorkbook& e) {
      failure = e.what();
    }
    EXPECT_EQ(failure, c.refused ? message : "") << c.file;
    ASSERT_EQ(m.sheets.size(), 1u) << c.file;
    EXPECT_EQ(m.sheets[0].cells.size(), c.stored) << c.file;
  }

  // The message names the file.
  TempFolder dir;
  const auto file = dir / "formula.ods";
  WriteBytes(file, ZipBytes(OdsEntries(RepeatedFormula(3900, 1000))));
  std::string refused;
  try {
    LoadWorkbookFile(file);
  } catch (const WorkbookFileError& e) {
    refused = e.what();
  }
  EXPECT_EQ(refused, "cannot read the workbook " + file.string() + ": " + message);
}

// The texts of the cells count together: one shared text of 32,767
// characters fills 2,048 cells within the bound, not 2,049.
TEST(HostileWorkbooks, CellTextsBeyondTheirBoundTogetherAreRefused) {
  TempFolder dir;
  auto cells = [](int count) {
    std::string rows = "<sheetData>";
    for (int r = 1; r <= count; ++r)
      rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\" t=\"s\"><v>0</v></c></row>";
    const std::string text(calc_contract::kMaxCellText, 't');
    return ZipBytes(XlsxEntries(rows + "</sheetData>", "<si><t>" + text + "</t></si>"));
  };
  WriteBytes(dir / "fits.xlsx", cells(2048));
  EXPECT_EQ(LoadWorkbookFile(dir / "fits.xlsx").sheets[0].cells.size(), 2048u);
  const auto file = dir / "beyond.xlsx";
  WriteBytes(file, cells(2049));
  std::string refused;
  try {
    LoadWorkbookFile(file);
  } catch (const WorkbookFileError& e) {
    refused = e.what();
  }
  EXPECT_EQ(refused, "cannot read the workbook " + file.string() +
                         ": its cells hold more than 64 MiB of text, more than this program reads");
}

// Cells up to the bound fit, one more does not; the room left is reckoned
// without wrapping around, whatever a count claims.
TEST(HostileWorkbooks, CellBudgetRefusesWhatPassesTheBound) {
  constexpr std::uint64_t kBound = calc_contract::kMaxCells;
  wbfile::CellBudget budget;
  EXPECT_NO_THROW(budget.checkRoom(kBound));
  SheetModel sheet;
  CellContent one;
  one.kind = CellKind::Number;
  budget.add(sheet, 1, 1, one);
  EXPECT_NO_THROW(budget.checkRoom(kBound - 1));
  for (const std::uint64_t cells : {kBound, std::uint64_t{1} << 40, ~std::uint64_t{0}})
    EXPECT_THROW(budget.checkRoom(cells), wbfile::BadWorkbook) << cells;
  EXPECT_EQ(sheet.cells.size(), 1u);
}

// A sheet of exactly the bound on cells reads and one cell more is refused;
// a cell written again counts once, also at the bound.
TEST(HostileWorkbooks, ASheetAtTheBoundOnCellsReadsAndOneMoreIsRefused) {
  ASSERT_EQ(calc_contract::kMaxCells, 1024u * 1024u);
  struct Case {
    const char* what;
    std::vector<std::pair<Long, Long>> then;  // cells written once 1024 x 1024 are
    bool refused;
  };
  const Case cases[] = {
      {"at the bound", {}, false},
      {"one more", {{1025, 1}}, true},
      {"the first written again", {{1, 1}}, false},
      {"the last written again, twice", {{1024, 1024}, {1024, 1024}}, false},
      {"one written again, then one more", {{5, 5}, {1, 1025}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wbfile::CellBudget budget;
    SheetModel sheet;
    // A few contents only: the bound on contents is not the one reached.
    auto add = [&](Long row, Long column) {
      budget.add(sheet, row, column, {CellKind::Number, static_cast<double>((row + column) % 7), "", ""});
    };
    for (Long r = 1; r <= 1024; ++r)
      for (Long col = 1; col <= 1024; ++col) add(r, col);
    bool refused = false;
    try {
      for (const auto& [row, column] : c.then) add(row, column);
    } catch (const wbfile::BadWorkbook& e) {
      refused = true;
      EXPECT_STREQ(e.what(), "it holds more than 1048576 cells, more than this program reads");
    }
    EXPECT_EQ(refused, c.refused);
    EXPECT_EQ(sheet.cells.size(), calc_contract::kMaxCells);
    EXPECT_NO_THROW(budget.checkRoom(0));
    EXPECT_THROW(budget.checkRoom(1), wbfile::BadWorkbook);
  }
}

// Refused files: one message naming the file and the fault, before the
// parser keeps ten million open elements or reads one tag anew for every
// piece of the part.
TEST(HostileWorkbooks, DeepNestingAndHugeMarkupAreRefused) {
  TempFolder dir;
  auto inlineCell = [](const std::string& inner) {
    return "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is>" + inner + "<t>x</t></is></c></row></sheetData>";
  };
  auto odsCell = [](const std::string& inner) {
    return "<table:table table:name=\"T\"><table:table-row><table:table-cell office:value-type=\"string\">"
           "<text:p>" +
           inner + "x</text:p></table:table-cell></table:table-row></table:table>";
  };
  const std::size_t deep = wbfile::kMaxXmlDepth;  // the cell's own elements come on top
  const std::string attribute(wbfile::kMaxMarkupBytes + (std::size_t{64} << 10), 'a');
  const std::string sheetPart = "the part xl/worksheets/sheet1.xml ";
  const std::string nested = "nests its elements more than 256 levels deep";
  const std::string huge = "holds a tag or other markup of more than 1 MiB, longer than any workbook writes";
  struct Case {
    const char* file;
    std::string bytes;
    std::string message;  // after "cannot read the workbook <file>: "
  };
  const Case cases[] = {
      {"nested.xlsx", ZipBytes(XlsxEntries(inlineCell(Repeated("<r>", deep) + Repeated("</r>", deep)))),
       sheetPart + nested},
      {"nested.ods",
       ZipBytes(OdsEntries(odsCell(Repeated("<text:span>", deep) + Repeated("</text:span>", deep)))),
       "the part content.xml " + nested},
      {"attribute.xlsx",
       ZipBytes(XlsxEntries("<sheetData><row r=\"1\"><c r=\"A1\" s=\"" + attribute + "\"><v>1</v></c></row>"
                            "</sheetData>")),
       sheetPart + huge},
      {"comment.ods", ZipBytes(OdsEntries(odsCell("<!--" + attribute + "-->"))), "the part content.xml " + huge},
      {"formula.xlsx",
       ZipBytes(XlsxEntries("<sheetData><row r=\"1\"><c r=\"A1\"><f>" + Repeated("1+", 16384) + "1</f><v>1</v>"
                            "</c></row></sheetData>")),
       "cell A1 of sheet S holds a formula of more than 32767 characters"},
      {"value.xlsx",
       ZipBytes(XlsxEntries("<sheetData><row r=\"1\"><c r=\"A1\"><v>" + std::string(300000, '0') + "1</v></c></row>"
                            "</sheetData>")),
       "cell A1 of sheet S holds a value of more than 32767 characters"},
  };
  for (const Case& c : cases) {
    const auto file = dir / c.file;
    WriteBytes(file, c.bytes);
    std::string message;
    try {
      LoadWorkbookFile(file);
    } catch (const WorkbookFileError& e) {
      message = e.what();
    }
    EXPECT_EQ(message, "cannot read the workbook " + file.string() + ": " + c.message) << c.file;
  }

  // Within the bounds the same files read.
  const std::string fits(wbfile::kMaxMarkupBytes / 2, 'a');
  const std::size_t depth = deep - 8;
  WriteBytes(dir / "fits.xlsx",
             ZipBytes(XlsxEntries(inlineCell(Repeated("<r>", depth) + Repeated("</r>", depth) + "<!--" + fits +
                                             "-->"))));
  EXPECT_EQ(ValueAt(LoadWorkbookFile(dir / "fits.xlsx"), 1, 1), "x");
  WriteBytes(dir / "fits.ods",
             ZipBytes(OdsEntries(odsCell(Repeated("<text:span>", depth) + Repeated("</text:span>", depth)))));
  EXPECT_EQ(ValueAt(LoadWorkbookFile(dir / "fits.ods"), 1, 1), "x");
}

// A settings part nested beyond the bound costs the saved view only, and
// says so; the tables are read.
TEST(HostileWorkbooks, DeeplyNestedSettingsCostOnlyTheSavedView) {
  TempFolder dir;
  const std::size_t depth = wbfile::kMaxXmlDepth;
  const std::string settings =
      "<office:document-settings xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\"><office:settings>"
      "<config:config-item-set config:name=\"ooo:configuration-settings\">" +
      Repeated("<config:config-item-map-entry><config:config-item config:name=\"i\" config:type=\"int\">1"
               "</config:config-item>",
               depth) +
      Repeated("</config:config-item-map-entry>", depth) +
      "</config:config-item-set></office:settings></office:document-settings>";
  const auto file = dir / "settings.ods";
  WriteBytes(file, ZipBytes(OdsEntries("<table:table table:name=\"T\"><table:table-row><table:table-cell "
                                       "office:value-type=\"float\" office:value=\"7\"/></table:table-row>"
                                       "</table:table>",
                                       settings)));
  const WorkbookModel m = LoadWorkbookFile(file);
  EXPECT_EQ(ValueAt(m, 1, 1), "7");
  ASSERT_EQ(m.warnings.size(), 1u);
  EXPECT_EQ(m.warnings[0], "the workbook " + file.string() +
                               ": its saved view is not read: the part settings.xml nests its elements more than "
                               "256 levels deep");
}

// A cell's text is collected only as far as a cell holds (32,767
// characters, not bytes), in every format; a longer one is cut to that
// and said once per read.
TEST(HostileWorkbooks, CellTextsAreCutToWhatACellHolds) {
  TempFolder dir;
  const std::size_t limit = calc_contract::kMaxCellText;
  const std::string justBeyond(limit + 1, 'a');
  const std::string far(std::size_t{1} << 20, 'b');  // far beyond what is collected
  const std::string accents = Repeated("\xC3\xA9", 20000);  // "é", two bytes each
  auto odsText = [](const std::string& text) {
    return ZipBytes(OdsEntries("<table:table table:name=\"T\"><table:table-row><table:table-cell "
                               "office:value-type=\"string\"><text:p>" +
                               text + "</text:p></table:table-cell><table:table-cell office:value-type=\"float\" "
                                      "office:value=\"5\"/></table:table-row></table:table>"));
  };
  auto sharedText = [](const std::string& text) {
    return ZipBytes(XlsxEntries("<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>5</v></c>"
                                "</row></sheetData>",
                                "<si><t>" + text + "</t></si>"));
  };
  auto inlineText = [](const std::string& text) {
    return ZipBytes(XlsxEntries("<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + text +
                                "</t></is></c><c r=\"B1\"><v>5</v></c></row></sheetData>"));
  };
  struct Case {
    const char* file;
    std::string bytes;
    Text expected;  // A1
    const char* cell;  // in the warning; nullptr: none
  };
  const Case cases[] = {
      {"shared.xlsx", sharedText(justBeyond), Text(limit, 'a'), "cell A1 of sheet S"},
      {"shared_far.xlsx", sharedText(far), Text(limit, 'b'), "cell A1 of sheet S"},
      {"inline.xlsx", inlineText(justBeyond), Text(limit, 'a'), "cell A1 of sheet S"},
      {"cell.ods", odsText(justBeyond), Text(limit, 'a'), "cell A1 of sheet T"},
      {"cell_far.ods", odsText(far), Text(limit, 'b'), "cell A1 of sheet T"},
      {"accents.ods", odsText(accents), accents, nullptr},
      {"accents.xlsx", sharedText(accents), accents, nullptr},
      // Cut after a whole character.
      {"more_accents.xlsx", sharedText(accents + accents), Repeated("\xC3\xA9", limit), "cell A1 of sheet S"},
      {"field.csv", "\"" + justBeyond + "\",5\n", Text(limit, 'a'), "cell A1"},
      {"field_far.csv", far + ",5\n", Text(limit, 'b'), "cell A1"},
      {"zeros.csv", std::string(300000, '0') + "1,5\n", Text(limit, '0'), "cell A1"},  // no number 1
  };
  for (const Case& c : cases) {
    const auto file = dir / c.file;
    WriteBytes(file, c.bytes);
    const WorkbookModel m = LoadWorkbookFile(file);
    EXPECT_TRUE(ValueAt(m, 1, 1) == c.expected) << c.file << ": " << ValueAt(m, 1, 1).size() << " characters";
    EXPECT_EQ(ValueAt(m, 1, 2), "5") << c.file;
    if (c.cell == nullptr) {
      EXPECT_TRUE(m.warnings.empty()) << c.file;
      continue;
    }
    ASSERT_EQ(m.warnings.size(), 1u) << c.file;
    EXPECT_EQ(m.warnings[0], "the workbook " + file.string() + ": the text of " + c.cell +
                                 " is cut to the 32767 characters a cell holds")
        << c.file;
  }

  // Several cut: one warning for them all.
  WriteBytes(dir / "two.csv", justBeyond + "," + justBeyond + "\n");
  const WorkbookModel two = LoadWorkbookFile(dir / "two.csv");
  ASSERT_EQ(two.warnings.size(), 1u);
  EXPECT_EQ(two.warnings[0], "the workbook " + (dir / "two.csv").string() +
                                 ": the texts of 2 cells (the first cell A1) are cut to the 32767 "
                                 "characters a cell holds");
}

// The .csv reader reads a file in pieces; a field, a quote doubled or a
// line end split between two pieces reads as in one.
TEST(HostileWorkbooks, CsvReadsAlikeInPiecesOfAnySize) {
  const std::string bytes = "\xEF\xBB\xBFQeldata,\"a \"\"quoted\"\", text\",1.5\r\nx\"y,\"open\"tail\r\r\n\"last";
  WorkbookModel whole;
  wbfile::ReadCsv(bytes, whole);
  ASSERT_EQ(whole.sheets.size(), 1u);
  EXPECT_EQ(ValueAt(whole, 1, 1), "Qeldata");
  EXPECT_EQ(ValueAt(whole, 1, 2), "a \"quoted\", text");
  EXPECT_EQ(ValueAt(whole, 1, 3), "1.5");
  EXPECT_EQ(ValueAt(whole, 2, 1), "x\"y");
  EXPECT_EQ(ValueAt(whole, 2, 2), "opentail");
  EXPECT_EQ(ValueAt(whole, 3, 1), "");
  EXPECT_EQ(ValueAt(whole, 4, 1), "last");
  for (std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}}) {
    WorkbookModel pieces;
    wbfile::CsvReader reader(pieces);
    for (std::size_t at = 0; at < bytes.size(); at += size) reader.feed(std::string_view(bytes).substr(at, size));
    reader.finish();
    ASSERT_EQ(pieces.sheets.size(), 1u);
    EXPECT_EQ(pieces.sheets[0].cells.size(), whole.sheets[0].cells.size()) << size;
    for (const auto& [place, cell] : whole.sheets[0].cells)
      EXPECT_EQ(ValueAt(pieces, place.row, place.column), CellValueText(cell, '.')) << size;
  }
}

}  // namespace
}  // namespace qel

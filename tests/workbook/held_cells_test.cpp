// Cells held once: a repeated cell, a shared text or a field written many
// times is one content of its sheet's pool, however many cells show it, and
// the cells keep row-major order whatever the order they were placed in. A
// read that stores cells repeated from one piece of markup looks at its stop
// while it stores them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "calc_contract/calc_bounds.h"
#include "workbook/bad_workbook.h"
#include "workbook/cell_budget.h"
#include "workbook/cell_rewrite.h"
#include "workbook/csv_reader.h"
#include "workbook/ods_reader.h"
#include "workbook/pending_formulas.h"
#include "workbook/read_stop.h"
#include "workbook/sheet_model.h"
#include "workbook/workbook_file.h"
#include "workbook/zip_package.h"
#include "workbook_fixtures.h"

namespace qel {
namespace {

using test::OdsEntries;

// One row of `columns` repeated cells of that text, the row repeated.
std::string RepeatedTextOds(const std::string& text, long rows, long columns) {
  return ZipBytes(OdsEntries("<table:table table:name=\"T\"><table:table-row table:number-rows-repeated=\"" +
                             std::to_string(rows) +
                             "\"><table:table-cell office:value-type=\"string\" table:number-columns-repeated=\"" +
                             std::to_string(columns) + "\"><text:p>" + text +
                             "</text:p></table:table-cell></table:table-row></table:table>"));
}

// Column A of `rows` rows showing the shared texts in turn.
std::string SharedTextsXlsx(const std::vector<std::string>& texts, int rows, const std::string& moreCells = "") {
  std::string data = "<sheetData>";
  for (int r = 1; r <= rows; ++r)
    data += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\" t=\"s\"><v>" +
            std::to_string((r - 1) % static_cast<int>(texts.size())) + "</v></c>" + (r == 1 ? moreCells : "") +
            "</row>";
  std::string items;
  for (const std::string& t : texts) items += "<si><t>" + t + "</t></si>";
  return ZipBytes(XlsxEntries(data + "</sheetData>", items));
}

// Column A of `rows` rows each of the inline text `is` (the content of <is>).
std::string InlineTextsXlsx(const std::string& is, int rows) {
  std::string data = "<sheetData>";
  for (int r = 1; r <= rows; ++r)
    data += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\" t=\"inlineStr\"><is>" + is +
            "</is></c></row>";
  return ZipBytes(XlsxEntries(data + "</sheetData>"));
}

TEST(HeldCells, RepeatedCellsAndSharedTextsAreHeldOnce) {
  const std::string euros = Repeated("\xE2\x82\xAC", 63);  // three bytes each, held as read
  const std::string longText(40000, 'y');                   // beyond what a cell holds
  struct Case {
    const char* file;
    std::string bytes;
    std::size_t cells;
    std::size_t contents;      // distinct contents held by the sheet
    std::uint64_t textBytes;   // of their texts and formulas
    Long row, column;          // a cell that shows
    Text value;
  };
  const Case cases[] = {
      // 300 x 1,000 cells of one text of 63 characters.
      {"euros.ods", RepeatedTextOds(euros, 300, 1000), 300'000, 1, 3 * 63, 300, 1000, euros},
      {"ascii.ods", RepeatedTextOds(std::string(63, 'e'), 300, 1000), 300'000, 1, 63, 17, 3, Text(63, 'e')},
      // 3 shared texts shown 3,000 times; an inline text equal to the
      // second, and a formula whose saved result is the first.
      {"shared.xlsx",
       SharedTextsXlsx({"alpha", "beta", "gamma"}, 3000,
                       "<c r=\"B1\" t=\"inlineStr\"><is><t>beta</t></is></c><c r=\"C1\" t=\"s\"><f>A1</f><v>0</v></c>"),
       3002, 4, 5 + 4 + 5 + 5 + 3, 2999, 1, "beta"},
      // A text beyond what a cell holds is held once, cut.
      {"long.xlsx", SharedTextsXlsx({longText}, 50), 50, 1, calc_contract::kMaxCellText, 50, 1,
       Text(calc_contract::kMaxCellText, 'y')},
      // The same field on 2,000 lines, and one number in each.
      {"fields.csv", Repeated("same text,7\n", 2000), 4000, 2, 9, 2000, 1, "same text"},
  };
  TempFolder dir;
  for (const Case& c : cases) {
    WriteBytes(dir / c.file, c.bytes);
    const WorkbookModel m = LoadWorkbookFile(dir / c.file);
    ASSERT_EQ(m.sheets.size(), 1u) << c.file;
    const SheetCells& cells = m.sheets[0].cells;
    EXPECT_EQ(cells.size(), c.cells) << c.file;
    EXPECT_EQ(cells.pool().size(), c.contents) << c.file;
    EXPECT_EQ(cells.pool().textBytes(), c.textBytes) << c.file;
    EXPECT_TRUE(ValueAt(m, c.row, c.column) == c.value) << c.file;
  }
}

// Each cell that shows a text cut is counted as cut, however its content is
// held; the first is named.
TEST(HeldCells, EachCellOfATextCutCountsInTheWarning) {
  const std::string longText(40000, 'y');
  struct Case {
    const char* file;
    std::string bytes;
    const char* warning;
  };
  const Case cases[] = {
      {"shared.xlsx", SharedTextsXlsx({longText}, 3, "<c r=\"B1\" t=\"s\"><f>A1</f><v>0</v></c>"),
       "the texts of 4 cells (the first cell A1 of sheet S) are cut to the 32767 characters a cell holds"},
      {"repeated.ods", RepeatedTextOds(longText, 2, 3),
       "the texts of 6 cells (the first cell A1 of sheet T) are cut to the 32767 characters a cell holds"},
      // Inline texts, whole and in runs of rich text, and a formula's saved
      // text result.
      {"inline.xlsx", InlineTextsXlsx("<t>" + longText + "</t>", 1),
       "the text of cell A1 of sheet S is cut to the 32767 characters a cell holds"},
      {"inline_runs.xlsx", InlineTextsXlsx("<r><t>" + longText + "</t></r><r><t>" + longText + "</t></r>", 2),
       "the texts of 2 cells (the first cell A1 of sheet S) are cut to the 32767 characters a cell holds"},
      {"saved_result.xlsx",
       ZipBytes(XlsxEntries("<sheetData><row r=\"3\"><c r=\"C3\" t=\"str\"><f>REPT(\"y\",40000)</f><v>" + longText +
                            "</v></c></row></sheetData>")),
       "the text of cell C3 of sheet S is cut to the 32767 characters a cell holds"},
  };
  TempFolder dir;
  for (const Case& c : cases) {
    WriteBytes(dir / c.file, c.bytes);
    const WorkbookModel m = LoadWorkbookFile(dir / c.file);
    ASSERT_EQ(m.warnings.size(), 1u) << c.file;
    EXPECT_EQ(m.warnings[0], "the workbook " + (dir / c.file).string() + ": " + c.warning) << c.file;
  }
}

// Sheets naming one part each hold their own copy of its contents, once.
TEST(HeldCells, SheetsOnOnePartEachHoldTheContentsOnce) {
  std::vector<test::ZipEntry> e = XlsxEntries(
      "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>0</v></c><c r=\"C1\"><v>4</v>"
      "</c></row></sheetData>",
      "<si><t>shown twice</t></si>");
  e[2].data =
      "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
      "<sheet name=\"S1\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"S2\" sheetId=\"2\" r:id=\"rId1\"/></sheets>"
      "</workbook>";
  const std::string bytes = ZipBytes(e);
  const WorkbookModel m = LoadWorkbookBytes(bytes.data(), bytes.size(), "two.xlsx");
  ASSERT_EQ(m.sheets.size(), 2u);
  for (const SheetModel& s : m.sheets) {
    EXPECT_EQ(s.cells.size(), 3u);
    EXPECT_EQ(s.cells.pool().size(), 2u);
    ASSERT_NE(s.find(1, 2), nullptr);
    EXPECT_EQ(s.find(1, 2)->text, "shown twice");
  }
}

// One cell written again and again, each time with a new number, would
// keep every number in its sheet's pool: beyond the bound on cells, the
// read is refused. The file reads the last number written.
TEST(HeldCells, OneCellWrittenAnewBeyondTheBoundOnCellsIsRefused) {
  std::string data = "<sheetData><row r=\"1\">";
  for (int k = 0; k < 1000; ++k) data += "<c r=\"A1\"><v>" + std::to_string(k) + "</v></c>";
  const std::string bytes = ZipBytes(XlsxEntries(data + "</row></sheetData>"));
  const WorkbookModel m = LoadWorkbookBytes(bytes.data(), bytes.size(), "anew.xlsx");
  EXPECT_EQ(ValueAt(m, 1, 1), "999");
  EXPECT_EQ(m.sheets[0].cells.size(), 1u);

  wbfile::CellBudget budget;
  SheetModel sheet;
  CellContent number;
  number.kind = CellKind::Number;
  for (std::size_t k = 0; k < calc_contract::kMaxCells; ++k) {
    number.number = static_cast<double>(k);
    budget.add(sheet, 1, 1, number);
  }
  number.number = -1;
  EXPECT_THROW(budget.add(sheet, 1, 1, number), wbfile::BadWorkbook);
  EXPECT_EQ(sheet.cells.size(), 1u);
}

// Placed in any order, replaced and removed, the cells walk in row-major
// order as a map of them would; a put of what a cell holds adds no content.
TEST(HeldCells, CellsKeepRowMajorOrderWhateverTheOrderOfPlacing) {
  enum class Order { Rising, Falling, Shuffled };
  for (const Order order : {Order::Rising, Order::Falling, Order::Shuffled}) {
    std::vector<std::pair<Long, Long>> places;
    for (Long r = 1; r <= 60; ++r)
      for (Long c = 1; c <= 70; ++c) places.emplace_back(r * 3, c * 2);
    if (order == Order::Falling) std::reverse(places.begin(), places.end());
    std::mt19937 random(7);
    if (order == Order::Shuffled) std::shuffle(places.begin(), places.end(), random);
    SheetModel sheet;
    std::map<std::pair<Long, Long>, double> expected;
    for (const auto& [r, c] : places) {
      CellContent number;
      number.kind = CellKind::Number;
      number.number = static_cast<double>((r * 7 + c) % 13);
      sheet.put(r, c, number);
      expected[{r, c}] = number.number;
    }
    // Every tenth replaced, every seventh removed.
    for (std::size_t k = 0; k < places.size(); k += 10) {
      CellContent number;
      number.kind = CellKind::Number;
      number.number = 100;
      sheet.put(places[k].first, places[k].second, number);
      expected[places[k]] = 100;
    }
    for (std::size_t k = 0; k < places.size(); k += 7) {
      sheet.put(places[k].first, places[k].second, CellContent{});
      expected.erase(places[k]);
    }
    const int name = static_cast<int>(order);
    ASSERT_EQ(sheet.cells.size(), expected.size()) << name;
    auto want = expected.begin();
    for (const auto& [place, cell] : sheet.cells) {
      ASSERT_EQ(std::make_pair(place.row, place.column), want->first) << name;
      EXPECT_EQ(cell.number, want->second) << name;
      ++want;
    }
    EXPECT_EQ(sheet.cells.pool().size(), 14u) << name;  // 13 remainders and 100
    for (const auto& [at, number] : expected) {
      ASSERT_NE(sheet.find(at.first, at.second), nullptr) << name;
      EXPECT_EQ(sheet.find(at.first, at.second)->number, number) << name;
    }
    EXPECT_EQ(sheet.find(1, 1), nullptr) << name;
    // The first cell after a place, whether a cell is there or not.
    for (const std::pair<Long, Long>& at : {std::pair<Long, Long>{0, 0}, {3, 2}, {4, 1}, {90, 141}, {180, 140}}) {
      const auto next = expected.upper_bound(at);
      const auto it = sheet.cells.after(at.first, at.second);
      if (next == expected.end()) {
        EXPECT_TRUE(it == sheet.cells.end()) << name;
      } else {
        ASSERT_FALSE(it == sheet.cells.end()) << name;
        EXPECT_EQ(std::make_pair((*it).place.row, (*it).place.column), next->first) << name;
      }
    }
  }
}

// Contents of different kinds are held apart, however alike their numbers
// and texts: a cell of 0 next to one of FALSE, or an error next to its name
// as a text, keeps its own kind.
TEST(HeldCells, ContentsOfOtherKindsAreHeldApart) {
  struct Case {
    const char* what;
    CellContent a, b;
    bool same;
  };
  const Case cases[] = {
      {"0 and FALSE", {CellKind::Number, 0, "", ""}, {CellKind::Boolean, 0, "", ""}, false},
      {"1 and TRUE", {CellKind::Number, 1, "", ""}, {CellKind::Boolean, 1, "", ""}, false},
      {"a text and an error of one name", {CellKind::Text, 0, "#N/A", ""}, {CellKind::Error, 0, "#N/A", ""}, false},
      {"0 and -0", {CellKind::Number, 0, "", ""}, {CellKind::Number, -0.0, "", ""}, false},
      {"a value with and without formula", {CellKind::Number, 2, "", ""}, {CellKind::Number, 2, "", "=1+1"}, false},
      {"two equal texts", {CellKind::Text, 0, "#N/A", ""}, {CellKind::Text, 0, "#N/A", ""}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SheetModel sheet;
    sheet.put(1, 1, c.a);
    sheet.put(2, 1, c.b);
    EXPECT_EQ(sheet.cells.pool().size(), c.same ? 1u : 2u);
    ASSERT_NE(sheet.find(2, 1), nullptr);
    EXPECT_EQ(sheet.find(1, 1)->kind, c.a.kind);
    EXPECT_EQ(sheet.find(2, 1)->kind, c.b.kind);
    EXPECT_EQ(sheet.find(2, 1)->formula, c.b.formula);
    EXPECT_EQ(std::signbit(sheet.find(2, 1)->number), std::signbit(c.b.number));
  }
  // Many names each as a text and as an error: however the pool's slots
  // crowd, no error is taken for the text of its name.
  SheetModel sheet;
  for (Long r = 1; r <= 3000; ++r) {
    sheet.put(r, 1, {CellKind::Text, 0, "#E" + std::to_string(r), ""});
    sheet.put(r, 2, {CellKind::Error, 0, "#E" + std::to_string(r), ""});
  }
  EXPECT_EQ(sheet.cells.pool().size(), 6000u);
  for (Long r = 1; r <= 3000; ++r) {
    ASSERT_EQ(sheet.find(r, 1)->kind, CellKind::Text) << r;
    ASSERT_EQ(sheet.find(r, 2)->kind, CellKind::Error) << r;
  }
}

// A run of cells emptied by clearing its cells, the last of them last, leaves
// the sheet's cells as a map of them would be, also when cells are placed
// again in the emptied rows and after all others.
TEST(HeldCells, ARunEmptiedByClearingItsLastCellLeavesItsNeighboursInOrder) {
  // Rows 1 to 3 of 256 cells each (a run of cells each, as placed in order),
  // and 10 cells in row 4.
  const std::vector<std::pair<Long, Long>> rows = {{1, 256}, {2, 256}, {3, 256}, {4, 10}};
  for (const Long cleared : {1, 2, 3, 4}) {
    SCOPED_TRACE(cleared);
    SheetModel sheet;
    std::map<std::pair<Long, Long>, double> expected;
    auto put = [&](Long r, Long c, double v) {
      sheet.put(r, c, {CellKind::Number, v, "", ""});
      expected[{r, c}] = v;
    };
    for (const auto& [r, columns] : rows)
      for (Long c = 1; c <= columns; ++c) put(r, c, r * 1000 + c);
    for (Long c = 1; c <= rows[static_cast<std::size_t>(cleared - 1)].second; ++c) {
      sheet.put(cleared, c, CellContent{});
      expected.erase({cleared, c});
    }
    put(cleared, 7, -1);
    put(9, 9, -2);
    ASSERT_EQ(sheet.cells.size(), expected.size());
    auto want = expected.begin();
    for (const auto& [place, cell] : sheet.cells) {
      ASSERT_EQ(std::make_pair(place.row, place.column), want->first);
      EXPECT_EQ(cell.number, want->second);
      ++want;
    }
    for (const Long r : {1, 2, 3, 4, 9})
      for (Long c = 1; c <= 257; ++c) {
        const auto at = expected.find({r, c});
        const CellContent* found = sheet.find(r, c);
        ASSERT_EQ(found != nullptr, at != expected.end()) << r << "," << c;
        if (found != nullptr) {
          EXPECT_EQ(found->number, at->second);
        }
      }
  }
}

// A cell given a new content after the read gives up its old one: the pool
// keeps a content while a cell holds it, and the next new content takes the
// place of one given up.
TEST(HeldCells, ACellGivenANewContentGivesUpItsOldOne) {
  const CellContent pending{CellKind::Empty, 0, "", "=A9*2"};
  const CellContent result{CellKind::Number, 14, "", "=A9*2"};
  const CellContent shared{CellKind::Text, 0, "shown twice", ""};
  struct Case {
    const char* what;
    std::function<void(CellRewrite&)> rewrite;
    std::size_t contents;   // held afterwards
    std::size_t idBound;    // places in the pool, given up ones among them
    std::uint64_t textBytes;
  };
  // Before: A1 pending, B1 and B2 shared, C1 = 1.
  const Case cases[] = {
      {"a formula given its result", [&](CellRewrite& w) { w.put(1, 1, result); }, 3, 3, 5 + 11},
      {"one cell of two given a new content", [&](CellRewrite& w) { w.put(1, 2, result); }, 4, 4, 5 + 11 + 5},
      {"both cells given it",
       [&](CellRewrite& w) {
         w.put(1, 2, result);
         w.put(2, 2, result);
       },
       3, 4, 5 + 5},
      {"a cell cleared", [&](CellRewrite& w) { w.put(1, 1, CellContent{}); }, 2, 3, 11},
      {"a cell given another's content",
       [&](CellRewrite& w) { w.place(1, 1, w.put(1, 3, {CellKind::Number, 2, "", ""})); }, 2, 3, 11},
      {"a new cell", [&](CellRewrite& w) { w.put(5, 5, result); }, 4, 4, 5 + 11 + 5},
      {"a content put anew", [&](CellRewrite& w) { w.put(1, 1, pending); }, 3, 3, 5 + 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SheetModel sheet;
    sheet.put(1, 1, pending);
    sheet.put(1, 2, shared);
    sheet.put(2, 2, shared);
    sheet.put(1, 3, {CellKind::Number, 1, "", ""});
    std::map<std::pair<Long, Long>, CellContent> expected;
    for (const auto& [place, cell] : sheet.cells) expected[{place.row, place.column}] = cell;
    {
      CellRewrite rewrite(sheet.cells);
      c.rewrite(rewrite);
    }
    EXPECT_EQ(sheet.cells.pool().size(), c.contents);
    EXPECT_EQ(sheet.cells.pool().idBound(), c.idBound);
    EXPECT_EQ(sheet.cells.pool().textBytes(), c.textBytes);
    // The cells left untouched hold what they held.
    if (const CellContent* b2 = sheet.find(2, 2); b2 != nullptr && b2->kind == CellKind::Text) {
      EXPECT_EQ(b2->text, "shown twice");
    }
    EXPECT_EQ(sheet.find(1, 3)->number, std::string(c.what) == "a cell given another's content" ? 2 : 1);
  }

  // Contents given up and taken again many times over: each cell reads what
  // it was last given, the pool holds only those.
  SheetModel sheet;
  for (Long r = 1; r <= 500; ++r) sheet.put(r, 1, {CellKind::Empty, 0, "", "=" + std::to_string(r) + "+0"});
  {
    CellRewrite rewrite(sheet.cells);
    for (int round = 1; round <= 3; ++round)
      for (Long r = round; r <= 500; r += round)
        rewrite.put(r, 1, {CellKind::Number, static_cast<double>(r * round), "", "=" + std::to_string(r) + "+0"});
  }
  std::set<std::pair<double, std::string>> held;
  for (const auto& [place, cell] : sheet.cells) {
    const double last = place.row % 3 == 0 ? 3 : place.row % 2 == 0 ? 2 : 1;
    EXPECT_EQ(cell.number, place.row * last) << place.row;
    EXPECT_EQ(cell.formula, "=" + std::to_string(place.row) + "+0");
    held.emplace(cell.number, cell.formula);
  }
  EXPECT_EQ(held.size(), 500u);
  EXPECT_EQ(sheet.cells.pool().size(), 500u);
  EXPECT_EQ(sheet.cells.pool().idBound(), 500u);
  // Each found again by its content.
  for (Long r = 1; r <= 500; ++r) {
    const CellContent& cell = *sheet.find(r, 1);
    EXPECT_EQ(&sheet.cells.pool().at(sheet.cells.pool().intern(cell)), &cell);
  }

  // Random puts, clears and shared contents over a few hundred cells: the
  // pool's slots, emptied and filled again in every order, still find each
  // content held, and hold nothing else.
  std::mt19937 random(11);
  SheetModel mixed;
  std::map<std::pair<Long, Long>, double> expected;
  CellRewrite rewrite(mixed.cells);
  for (int step = 0; step < 20'000; ++step) {
    const Long r = static_cast<Long>(random() % 40 + 1), c = static_cast<Long>(random() % 10 + 1);
    if (random() % 5 == 0) {
      rewrite.put(r, c, CellContent{});
      expected.erase({r, c});
    } else {
      const double v = static_cast<double>(random() % 150);  // many cells share a content
      rewrite.put(r, c, {CellKind::Number, v, "", "=" + std::to_string(v)});
      expected[{r, c}] = v;
    }
  }
  ASSERT_EQ(mixed.cells.size(), expected.size());
  std::set<double> distinct;
  for (const auto& [at, v] : expected) {
    distinct.insert(v);
    const CellContent* cell = mixed.find(at.first, at.second);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->number, v);
  }
  EXPECT_EQ(mixed.cells.pool().size(), distinct.size());
  for (const auto& [place, cell] : mixed.cells)
    EXPECT_EQ(&mixed.cells.pool().at(mixed.cells.pool().intern(cell)), &cell);
  EXPECT_EQ(mixed.cells.pool().size(), distinct.size());
}

// Formulas given their results, or "#VALUE!" beyond the bound on them, keep
// no second content in their sheet's pool: each distinct formula is held
// once, with its value.
TEST(HeldCells, FormulasGivenTheirResultsKeepNoOldContent) {
  auto formulas = [](int count) {
    std::string data = "<sheetData><row r=\"1\"><c r=\"B1\"><v>5</v></c></row>";
    for (int r = 2; r <= count + 1; ++r)
      data += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\"><f>B1+" +
              std::to_string(r) + "</f></c></row>";
    return ZipBytes(XlsxEntries(data + "</sheetData>"));
  };
  auto formulaBytes = [](int count) {
    std::uint64_t bytes = 0;
    for (int r = 2; r <= count + 1; ++r) bytes += 4 + std::to_string(r).size();
    return bytes;
  };
  struct Case {
    const char* file;
    std::string bytes;
    std::size_t contents;
    std::uint64_t textBytes;
    Long row;
    Text value;
  };
  const Case cases[] = {
      {"calculated.xlsx", formulas(300), 301, formulaBytes(300), 301, "306"},
      {"beyond.xlsx", formulas(10'001), 10'002, formulaBytes(10'001) + 7 * 10'001, 10'002, "#VALUE!"},
      // 100 cells repeating one formula: one content of its result.
      {"repeated.ods",
       ZipBytes(OdsEntries("<table:table table:name=\"T\"><table:table-row><table:table-cell "
                           "office:value-type=\"float\" office:value=\"1\"/></table:table-row>"
                           "<table:table-row table:number-rows-repeated=\"100\"><table:table-cell "
                           "table:formula=\"of:=[.A1]+1\"/></table:table-row></table:table>")),
       2, 5, 101, "2"},
  };
  TempFolder dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteBytes(dir / c.file, c.bytes);
    const WorkbookModel m = LoadWorkbookFile(dir / c.file);
    const CellPool& pool = m.sheets[0].cells.pool();
    EXPECT_EQ(pool.size(), c.contents);
    EXPECT_LE(pool.idBound(), c.contents + 1);
    EXPECT_EQ(pool.textBytes(), c.textBytes);
    EXPECT_EQ(ValueAt(m, c.row, 1), c.value);
  }
}

// A stop requested ends a read inside the repeated cells of one piece of
// markup: the package is not told of it here, so that only the cells' look
// can see it, and the read stores no more than one look's worth of cells.
TEST(HeldCells, AStopEndsTheStoringOfRepeatedCells) {
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t cells;  // read to its end
  };
  const Case cases[] = {
      {"repeated rows", RepeatedTextOds("x", 100'000, 1), 100'000},
      {"repeated columns", RepeatedTextOds("x", 1, 16'000), 16'000},
      {"both", RepeatedTextOds("x", 300, 1'000), 300'000},
      {"csv", Repeated("1,2,3,4,5,6,7,8,9,10\n", 2'000), 20'000},
  };
  for (const Case& c : cases) {
    ReadStop stop;
    for (const bool stopped : {false, true}) {
      if (stopped) stop.request();
      WorkbookModel m;
      wbfile::PendingFormulas pending;
      bool threw = false;
      try {
        if (std::string(c.what) == "csv") {
          wbfile::CsvReader reader(m, &stop);
          reader.feed(c.bytes);
          reader.finish();
        } else {
          wbfile::ReadOds(wbfile::ZipPackage::FromBytes(c.bytes.data(), c.bytes.size(), ".ods"), m, pending, &stop);
        }
      } catch (const wbfile::StopRequested&) {
        threw = true;
      }
      EXPECT_EQ(threw, stopped) << c.what;
      ASSERT_EQ(m.sheets.size(), 1u) << c.what;
      if (stopped)
        EXPECT_LT(m.sheets[0].cells.size(), wbfile::CellBudget::kStopLook) << c.what;
      else
        EXPECT_EQ(m.sheets[0].cells.size(), c.cells) << c.what;
    }
  }
}

}  // namespace
}  // namespace qel

// A read whose inputs (the option line, a model line's cell, a database
// value) hold a formula saved without a result that was not calculated
// names the first such formula, its cell and why in one box, logs the
// others and does no computation: no chain of boxes about their error
// values. Formulas calculated, or not calculated where the run does not
// read, leave the read as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "calc_contract/calc_limits.h"
#include "link_fixture.h"
#include "numerics/vb_text.h"
#include "workbook/calc_helper.h"
#include "workbook/formula_cells.h"
#include "workbook/pending_formulas.h"
#include "workbook/sheet_model.h"
#include "workbook/workbook_file.h"
#include "workbook/workbook_link.h"

namespace qel {
namespace {

using test::CaseSheet;
using test::LinkFixture;
using test::TempFolder;
using test::WriteXlsx;

struct PendingCell {
  Long row, column;
  Text formula;
};

// The case sheet read with some cells turned into formulas saved without a
// result, calculated as the reader does, by the helper given (none: the
// one beside the tests).
void ReadWithPending(LinkFixture& f, std::vector<PendingCell> cells, std::optional<std::filesystem::path> helper) {
  f.layer.SetFileReader([cells, helper](const std::filesystem::path& file) {
    WorkbookModel m = LoadWorkbookFile(file);
    wbfile::PendingFormulas pending;
    for (const PendingCell& c : cells) {
      CellContent formula;
      formula.formula = c.formula;
      m.sheets[m.activeSheet].put(c.row, c.column, formula);
      pending.add(m.activeSheet, c.row, c.column);
    }
    calc_contract::CalcHelperSettings calc;
    calc.helper = helper;
    wbfile::CalculateFormulas(m, pending, {}, calc, nullptr);
    return m;
  });
}

const std::string kMissing = "/nonexistent/qelombix-calc";
// The box's last sentence: how the person mends the workbook.
const std::string kMend =
    " Saving the workbook from a spreadsheet program stores every result, and the run then reads them.";

struct InputCase {
  const char* name;
  std::vector<PendingCell> cells;
  bool helperMissing;
  // The box about the formula, word for word: its words before why, why,
  // and after it.
  std::string before, why, after;
  // The log lines about the other cells, oldest first.
  std::vector<std::string> logged;
};

TEST(UncalculatedInputs, TheFirstMessageNamesTheFormulaAndWhyAndNoComputationIsDone) {
  const std::string missing = "the calculation helper " + kMissing + " is missing";
  // Each cell's own reason, as the helper gives it for that cell alone.
  const std::string waits =
      "it calls a function that makes its references as it runs, out of reach of the bound on the cells reached "
      "(INDIRECT)";
  const std::string circle = "it refers to itself through a circle of references";
  const InputCase cases[] = {
      {"option line and a model line, helper missing",
       {{2, 3, "=\"Rotation 0 90 5\""}, {4, 3, "=\"rect 2 2\""}},
       true,
       "The cell C2 of \"case.xlsx\\Case\", the option line, holds the formula =\"Rotation 0 90 5\" that was not "
       "calculated: ",
       missing,
       ". It reads #VALUE!, and so does 1 more cell the run reads (the warning log names it): no computation "
       "is done." +
           kMend,
       {"_The cell C4 of \"case.xlsx\\Case\", in a model line, holds the formula =\"rect 2 2\" that was not "
        "calculated: " +
        missing + ". It reads #VALUE!."}},
      {"a model line's number left out by the helper",
       {{5, 6, "=INDIRECT(\"A1\")"}},
       false,
       "The cell F5 of \"case.xlsx\\Case\", in a model line, holds the formula =INDIRECT(\"A1\") that was not "
       "calculated: ",
       waits,
       ". It reads #VALUE!: no computation is done." + kMend,
       {}},
      {"a database value left out by the helper",
       {{5, 15, "=INDIRECT(\"A1\")"}},
       false,
       "The cell O5 of \"case.xlsx\\Case\", in the database block, holds the formula =INDIRECT(\"A1\") that was "
       "not calculated: ",
       waits,
       ". It reads #VALUE!: no computation is done." + kMend,
       {}},
      {"the option line and a model line left out for different reasons",
       {{2, 3, "=INDIRECT(\"A1\")"}, {5, 6, "=F5*2"}},
       false,
       "The cell C2 of \"case.xlsx\\Case\", the option line, holds the formula =INDIRECT(\"A1\") that was not "
       "calculated: ",
       waits,
       ". It reads #VALUE!, and so does 1 more cell the run reads (the warning log names it): no computation "
       "is done." +
           kMend,
       {"_The cell F5 of \"case.xlsx\\Case\", in a model line, holds the formula =F5*2 that was not "
        "calculated: " +
        circle + ". It reads #VALUE!."}},
  };
  for (const InputCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const auto file = dir / "case.xlsx";
    WriteXlsx(file, {CaseSheet(3)});
    LinkFixture f(file.string());
    ReadWithPending(f, c.cells, c.helperMissing ? std::optional<std::filesystem::path>(kMissing) : std::nullopt);
    // The helper's own box when it could not run, then the one about the
    // formula; any further box fails the test.
    if (c.helperMissing) f.port.answer(MsgAnswer::OK);
    f.port.answer(MsgAnswer::OK);

    CommExcel(f.cx);

    EXPECT_EQ(f.driver.calls, 0);
    const std::vector<Text> boxes = f.port.boxTexts();
    ASSERT_EQ(boxes.size(), c.helperMissing ? 2u : 1u);
    if (c.helperMissing) {
      EXPECT_EQ(f.port.prompts[0].title, "Formulas not calculated");
    }
    const test::RecordedPrompt& box = f.port.prompts.back();
    const std::string text = FromCp1252(box.prompt);
    EXPECT_EQ(text, c.before + c.why + c.after);
    EXPECT_EQ(box.title, "Formula not calculated");
    EXPECT_EQ(box.icon, MsgIcon::Critical);
    std::vector<std::string> logged;
    for (const Text& w : f.port.warnings)
      if (w.starts_with("_The cell")) logged.push_back(FromCp1252(w));
    EXPECT_EQ(logged, c.logged);
    EXPECT_FALSE(f.host.progressVisible);
  }
}

// A cell inside both the model lines' columns and the database block is
// one cell the run reads: the box names it once and counts no other.
TEST(UncalculatedInputs, ACellTwoAreasShareIsCountedOnce) {
  test::FixtureSheet sheet("Case");
  sheet.text(2, 2, "Qeldata Solar array").text(2, 3, "Rotation 0 180 5");
  for (int r = 3; r <= 4; ++r) {
    sheet.text(r, 2, "Al").text(r, 3, "rect 1 2").text(r, 4, "- 5");
    for (int c = 5; c <= 7; ++c) sheet.number(r, c, r * 100 + c);
  }
  // The block's columns (I on) meet the model lines' (B to L) in rows 4 on.
  sheet.text(2, 9, "DatabaseQelOmbix Test base").text(4, 9, "Table      1").text(5, 9, "x");
  sheet.text(6, 9, "Table      9").text(7, 9, "a").active(2, 2);
  TempFolder dir;
  const auto file = dir / "case.xlsx";
  WriteXlsx(file, {sheet});
  LinkFixture f(file.string());
  ReadWithPending(f, {{4, 10, "=INDIRECT(\"A1\")"}}, std::nullopt);
  f.port.answer(MsgAnswer::OK);

  CommExcel(f.cx);

  EXPECT_EQ(f.driver.calls, 0);
  ASSERT_EQ(f.port.prompts.size(), 1u);
  EXPECT_EQ(FromCp1252(f.port.prompts[0].prompt),
            "The cell J4 of \"case.xlsx\\Case\", in a model line, holds the formula =INDIRECT(\"A1\") that was not "
            "calculated: it calls a function that makes its references as it runs, out of reach of the bound on the "
            "cells reached (INDIRECT). It reads #VALUE!: no computation is done." +
                kMend);
  for (const Text& w : f.port.warnings) EXPECT_FALSE(w.starts_with("_The cell")) << FromCp1252(w);
}

// A formula calculated reads its value, and one not calculated in a cell
// the run does not read is left to the log: the read goes on to its run.
TEST(UncalculatedInputs, FormulasCalculatedOrOutsideTheInputsLeaveTheReadAsItWas) {
  TempFolder dir;
  const auto file = dir / "case.xlsx";
  WriteXlsx(file, {CaseSheet(3)});
  LinkFixture f(file.string());
  // Beside the model lines (A, M: between them and the database block) and below all.
  ReadWithPending(f,
                  {{4, 5, "=2*50"},
                   {4, 1, "=INDIRECT(\"A1\")"},
                   {4, 13, "=INDIRECT(\"A1\")"},
                   {20, 1, "=INDIRECT(\"A1\")"}},
                  std::nullopt);

  CommExcel(f.cx);

  EXPECT_TRUE(f.port.prompts.empty());
  ASSERT_EQ(f.driver.calls, 1);
  EXPECT_EQ(f.driver.last.ModelTable(2, 4), "100");
}

// A read ended so leaves the watch settled: it reads the workbook again
// once the file is saved anew (mended), not at every look (a box each time).
TEST(UncalculatedInputs, TheWatchReadsAgainOnlyOnceTheFileIsSavedAnew) {
  TempFolder dir;
  const auto file = dir / "case.xlsx";
  WriteXlsx(file, {CaseSheet(3)});
  LinkFixture f(file.string());
  ReadWithPending(f, {{4, 6, "=INDIRECT(\"A1\")"}}, std::nullopt);
  f.port.answer(MsgAnswer::OK);
  CommExcel(f.cx);
  ASSERT_EQ(f.port.prompts.size(), 1u);

  WatchExcel(f.cx);
  WatchExcel(f.cx);
  EXPECT_EQ(f.port.prompts.size(), 1u);
  EXPECT_EQ(f.driver.calls, 0);

  ReadWithPending(f, {}, std::nullopt);
  WriteXlsx(file, {CaseSheet(3)});
  std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
  WatchExcel(f.cx);
  EXPECT_EQ(f.port.prompts.size(), 1u);
  EXPECT_EQ(f.driver.calls, 1);
}

// Beyond a hundred cells the log counts the rest; the box counts them all.
TEST(UncalculatedInputs, ManyCellsAreCountedAndTheLogIsBounded) {
  TempFolder dir;
  const auto file = dir / "case.xlsx";
  WriteXlsx(file, {CaseSheet(20)});
  LinkFixture f(file.string());
  std::vector<PendingCell> cells;
  // From the last cell back: the cells are named in the sheet's order all the same.
  for (Long r = 22; r >= 3; --r)
    for (Long col = 12; col >= 5; --col) cells.push_back({r, col, "=" + std::to_string(r * 100 + col)});
  ReadWithPending(f, cells, kMissing);
  f.port.answer(MsgAnswer::OK).answer(MsgAnswer::OK);

  CommExcel(f.cx);

  EXPECT_EQ(f.driver.calls, 0);
  ASSERT_EQ(f.port.prompts.size(), 2u);
  const std::string box = FromCp1252(f.port.prompts[1].prompt);
  EXPECT_TRUE(box.starts_with("The cell E3 of \"case.xlsx\\Case\", in a model line, holds the formula =305 ")) << box;
  EXPECT_TRUE(box.ends_with(", and so do 159 more cells the run reads (the warning log names them): no "
                            "computation is done." +
                            kMend))
      << box;
  std::size_t named = 0;
  for (const Text& w : f.port.warnings) named += w.starts_with("_The cell") ? 1 : 0;
  EXPECT_EQ(named, 100u);
  // Oldest first here: the count, then the cells from the last one logged
  // back to the second, so that the log, newest first, reads in the sheet's order.
  const std::string newest = FromCp1252(f.port.warnings.back());
  EXPECT_TRUE(newest.starts_with("_The cell F3 of ")) << newest;
  EXPECT_EQ(FromCp1252(f.port.warnings[f.port.warnings.size() - 101]),
            "_... and 59 more cells the run reads hold formulas not calculated.");
}

}  // namespace
}  // namespace qel

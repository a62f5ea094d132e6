// The cells a run reads that hold a formula not calculated: their error
// value would reach the run as its input and bring a box per line about
// it, none naming the formula. The read names the first formula and why it
// was not calculated, logs the others, and does no computation.
#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "calc_contract/cell_name.h"
#include "numerics/vb_text.h"
#include "workbook/error_policy.h"
#include "workbook/read_steps.h"
#include "workbook/run_areas.h"
#include "workbook/uncalculated_formulas.h"

namespace qel {

namespace {

// A formula longer than this is cut in the messages (a cell may hold 8,192
// characters of it).
constexpr std::size_t kShownFormula = 200;
// The cells after the first that get a line of their own in the log; the
// rest are counted.
constexpr std::size_t kLoggedCells = 100;

struct ReadCell {
  UncalculatedCell cell;
  const char* readAs;  // what of the run reads it
};

// What of the run reads a cell, in the message naming it.
const char* ReadAs(RunPart part) {
  switch (part) {
    case RunPart::OptionLine: return "the option line";
    case RunPart::ModelLines: return "in a model line";
    case RunPart::DatabaseBlock: return "in the database block";
  }
  return "";
}

Text Shown(const Text& formula) {
  return formula.size() <= kShownFormula ? formula : formula.substr(0, kShownFormula) + "\x85";
}

// "The cell C4 of "book.xlsx\Sheet", a model line's, holds the formula
// =... that was not calculated: why. It reads #VALUE!"
Text Sentence(const ReadCell& r, const Text& place, const Text& errorValue) {
  return "The cell " + calc_contract::CellName(r.cell.row, r.cell.column) + " of \"" + place + "\", " + r.readAs +
         ", holds the formula " + Shown(r.cell.formula) + " that was not calculated: " + ToCp1252(r.cell.why) +
         ". It reads " + errorValue;
}

}  // namespace

ReadFlow CheckUncalculatedInputs(LinkContext& cx, const ExcelWorkbook& wb) {
  const CommExcelState& s = cx.comm;
  const ExcelApplication& app = s.ExcelApp;
  std::vector<ReadCell> found;
  std::set<std::pair<Long, Long>> seen;  // a cell two areas share is named once
  for (const RunArea& a : AreasTheRunReads(s)) {
    const wbfile::CellArea& r = a.cells;
    if (r.row2 < r.row1) continue;
    std::vector<UncalculatedCell> cells;
    Statement(cx, [&] { cells = app.UncalculatedFormulas(r.row1, r.column1, r.row2, r.column2); });
    for (UncalculatedCell& c : cells)
      if (seen.emplace(c.row, c.column).second) found.push_back({std::move(c), ReadAs(a.part)});
  }
  if (found.empty()) return ReadFlow::Go;

  const Text place = s.WindowCaption + "\\" + s.SheetName;
  // What a cell reads; what a formula not calculated reads where the
  // statement fails.
  const auto valueOf = [&](const ReadCell& r) {
    Text value = kNotCalculatedValue;
    Statement(cx, [&] { value = app.Cells(r.cell.row, r.cell.column).Value(); });
    return value;
  };
  const Text errorValue = valueOf(found[0]);
  const std::size_t others = found.size() - 1;
  // The repeats go to the log before the box; the log shows the newest
  // first, so they are put in from the last, to read in the sheet's order.
  if (others > kLoggedCells)
    cx.port.prependWarning("_... and " + std::to_string(others - kLoggedCells) +
                           " more cells the run reads hold formulas not calculated.");
  for (std::size_t k = std::min(others, kLoggedCells); k >= 1; --k)
    cx.port.prependWarning("_" + Sentence(found[k], place, valueOf(found[k])) + ".");
  Text message = Sentence(found[0], place, errorValue);
  if (others > 0)
    message += ", and so " + Text(others == 1 ? "does 1 more cell" : "do " + std::to_string(others) + " more cells") +
               " the run reads (the warning log names " + (others == 1 ? "it" : "them") + ")";
  message += ": no computation is done. Saving the workbook from a spreadsheet program stores every result, and "
             "the run then reads them.";
  cx.port.messageBox(message, "Formula not calculated", MsgButtons::OK, MsgIcon::Critical);
  // The watch reads the workbook again once it changes, not before.
  NoteReadForWatch(cx, wb);
  return ReadFlow::Ended;
}

}  // namespace qel
